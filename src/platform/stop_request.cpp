#include "platform/stop_request.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/time_base.h"

namespace platform {

StopRequest::StopRequest() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // Without its descriptor no wait could be stopped; a program that
    // cannot make one has run out of descriptors before it began.
    if (m_fd < 0) {
        std::abort();
    }
}

StopRequest::~StopRequest() {
    ::close(m_fd);
}

void StopRequest::Request() {
    const uint64_t one = 1;
    // Only a counter at its maximum refuses, and that is a request too.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
}

void StopRequest::Clear() {
    uint64_t count = 0;
    while (::read(m_fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

bool StopRequest::Requested() const {
    pollfd p{m_fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

bool StopRequest::WaitFor(std::chrono::microseconds time) const {
    const auto end = TimeBase::Clock::now() + time;
    for (;;) {
        const auto left = end - TimeBase::Clock::now();
        if (left <= TimeBase::Clock::duration::zero()) {
            return Requested();
        }
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec timeout{static_cast<time_t>(ns / 1000000000),
                               static_cast<long>(ns % 1000000000)};
        pollfd p{m_fd, POLLIN, 0};
        const int r = ppoll(&p, 1, &timeout, nullptr);
        if (r > 0) {
            return true;
        }
        // A signal cuts the wait short; the time left is waited on.
        if (r < 0 && errno != EINTR) {
            return Requested();
        }
    }
}

}  // namespace platform
