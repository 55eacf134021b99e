/*
 * Runs a pseudo-terminal whose master side is served by a background thread. The thread writes a
 * fixed byte in 64-byte bursts whenever the terminal will take them, and throws away anything
 * read. The constructor opens the master and slave, makes both raw, creates the wake eventfd, and
 * starts the thread only if every step succeeded. The destructor sets the stop flag, signals the
 * eventfd, joins, then closes all three descriptors.
 */
#include "sim/byte_stream_port.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <array>

namespace sim {

namespace {

bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    // Raw mode passes bytes through unchanged, with no echo or line buffering on either side.
    cfmakeraw(&settings);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

ByteStreamPort::ByteStreamPort(uint8_t value) : m_value(value) {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128];
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = std::string("pseudo-terminal set-up: ") + strerror(errno);
        Close();
        return;
    }
    m_slavePath = name;
    m_slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_slave < 0 || m_wake < 0 || !MakeRaw(m_slave) || !MakeRaw(m_master)) {
        m_error = std::string("raw mode: ") + strerror(errno);
        Close();
        return;
    }
    m_thread = std::thread([this] { Serve(); });
}

ByteStreamPort::~ByteStreamPort() {
    if (m_thread.joinable()) {
        m_stop = true;
        const uint64_t one = 1;
        // This write ends the blocking poll in Serve, so join does not wait for master activity.
        [[maybe_unused]] const ssize_t woken = write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    Close();
}

void ByteStreamPort::Close() {
    // Each descriptor is reset to -1, so calling this again after a failed constructor closes
    // nothing twice.
    for (int* fd : {&m_master, &m_slave, &m_wake}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

void ByteStreamPort::Serve() {
    std::array<uint8_t, 64> out;
    out.fill(m_value);
    std::array<uint8_t, 256> in{};
    while (!m_stop) {
        pollfd fds[] = {{m_master, POLLIN | POLLOUT, 0}, {m_wake, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            [[maybe_unused]] const ssize_t dropped = read(m_master, in.data(), in.size());
        }
        if ((fds[0].revents & POLLOUT) != 0) {
            [[maybe_unused]] const ssize_t sent = write(m_master, out.data(), out.size());
        }
        // A hang-up comes while no program holds the device; the stream
        // waits for the next one rather than spin.
        if ((fds[0].revents & POLLHUP) != 0) {
            // This waits only on the eventfd for up to 10 ms, so stopping still wakes it.
            poll(&fds[1], 1, 10);
        }
    }
}

}  // namespace sim
