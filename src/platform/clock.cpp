#include "platform/clock.h"

#include <poll.h>
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>

#include "platform/deadline.h"

namespace platform {

uint32_t TickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000;
    return static_cast<uint32_t>(ms);
}

void SleepMs(uint32_t ms) {
    const Deadline pause = Deadline::Unscaled(std::chrono::milliseconds(ms));
    // poll() may return early on a signal; keep waiting for the rest.
    while (!pause.Expired()) {
        poll(nullptr, 0, pause.PollTimeout());
    }
}

void KeepShortSleepsShort() {
    // 1 ns: the least the kernel takes (0 would mean "the default").
    static thread_local const bool kept = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)kept;
}

void SleepUs(uint32_t us) {
    timespec left{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    // Interrupted by a signal: sleep on for what is left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
