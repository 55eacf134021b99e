/*
 * Opens a pseudo-terminal pair, makes both ends raw and starts a thread that feeds whatever the
 * program writes on its side to the shared ReplyScript and writes the script's answer back on the
 * master end. The destructor wakes the thread through the eventfd, joins it, then closes each
 * descriptor still open. Because the thread updates the script, the caller reads the script's
 * record only after the peer is destroyed.
 */
#include "pty_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    cfmakeraw(&settings);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

PtyPeer::PtyPeer(ReplyScript& script) : m_script(script) {
    // The master is non-blocking so that Send can retry a full buffer after a short poll instead
    // of blocking the thread.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128];
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0) {
        return;
    }
    m_path = name;
    m_slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // On this failure only the master is reset, which is what IsOpen reports; the destructor still
    // closes the slave and the eventfd if they were opened.
    if (m_slave < 0 || m_wake < 0 || !MakeRaw(m_slave) || !MakeRaw(m_master)) {
        close(m_master);
        m_master = -1;
        return;
    }
    // The thread starts last, once every descriptor it polls is set.
    m_thread = std::thread([this] { Serve(); });
}

PtyPeer::~PtyPeer() {
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        // Makes the eventfd readable, so Serve leaves its poll and returns.
        [[maybe_unused]] const ssize_t n = write(m_wake, &one, sizeof one);
        m_thread.join();
    }
    for (int fd : {m_master, m_slave, m_wake}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void PtyPeer::Serve() {
    std::vector<uint8_t> answer;
    for (;;) {
        pollfd fds[2] = {{m_wake, POLLIN, 0}, {m_master, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        // The wake-up is checked before the master, so shutdown wins even when bytes are waiting.
        if (fds[0].revents & POLLIN) {
            return;
        }
        if ((fds[1].revents & POLLIN) == 0) {
            // Nobody holds the program's side at the moment; look again
            // shortly rather than spin on the hang-up it reports.
            poll(fds, 1, 1);
            continue;
        }
        uint8_t buffer[256];
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        // A non-blocking read can fail with nothing to take; the loop simply polls again.
        if (n <= 0) {
            continue;
        }
        answer.clear();
        const bool hangUp = m_script.Answer({buffer, static_cast<size_t>(n)}, answer);
        Send(answer.data(), answer.size());
        if (hangUp) {
            // Gone as an unplugged adapter goes: both our ends close, so the
            // program's side reports the hang-up.
            close(m_master);
            close(m_slave);
            // Marked closed so the destructor does not close them a second time.
            m_master = m_slave = -1;
            return;
        }
    }
}

void PtyPeer::Send(const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(m_master, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        // Any other write error drops the rest of the answer.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        pollfd out{m_master, POLLOUT, 0};
        // Waits up to 10 ms for room in the terminal, then tries again.
        poll(&out, 1, 10);
    }
}
