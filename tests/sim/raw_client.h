#pragma once

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "sim/camera_core.h"

namespace simtest {

// The program's end of a pseudo-terminal, as plain file-descriptor calls.
class RawClient {
public:
    explicit RawClient(const std::string& path) {
        m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios settings{};
        if (m_fd >= 0 && tcgetattr(m_fd, &settings) == 0) {
            cfmakeraw(&settings);
            tcsetattr(m_fd, TCSANOW, &settings);
        }
    }
    ~RawClient() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    bool Send(const std::string& bytes) {
        return write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    // Up to count bytes, waiting at most timeoutMs for the next one each time.
    // The generous default is a safety net against a hang, not a deadline.
    std::string Receive(size_t count, int timeoutMs = 5000) {
        std::string got;
        while (got.size() < count) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0 || (p.revents & POLLIN) == 0) {
                break;
            }
            char buffer[64];
            const ssize_t n = read(m_fd, buffer, std::min(sizeof buffer, count - got.size()));
            if (n <= 0) {
                break;
            }
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }

    // True once the far side has gone: the terminal reports a hang-up.
    bool HungUp(int timeoutMs = 5000) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) {
            return false;
        }
        if (p.revents & POLLHUP) {
            return true;
        }
        char byte;
        return read(m_fd, &byte, 1) <= 0;
    }

private:
    int m_fd = -1;
};

}  // namespace simtest
