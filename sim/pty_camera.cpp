#include "sim/pty_camera.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <vector>

namespace sim {

namespace {

// How long a dropping link waits for the program to read the last answer,
// how long an empty queue must have had to fill before it counts as read,
// and how often it looks.
constexpr auto kDrainLimit = std::chrono::seconds(2);
constexpr auto kDrainSettle = std::chrono::milliseconds(20);
constexpr auto kDrainCheck = std::chrono::nanoseconds(std::chrono::milliseconds(1));

bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    cfmakeraw(&settings);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

std::string SystemError(const char* what) {
    return std::string(what) + ": " + strerror(errno);
}

int BaudOf(speed_t speed) {
    struct Entry {
        speed_t speed;
        int baud;
    };
    static constexpr Entry kSpeeds[] = {
        {B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},
        {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
    };
    for (const Entry& e : kSpeeds) {
        if (e.speed == speed) {
            return e.baud;
        }
    }
    return 0;
}

}  // namespace

PtyCamera::PtyCamera(const CameraConfig& config)
    : m_core(std::make_unique<CameraCore>(config)), m_speedMustMatch(config.speedMustMatch) {
    if (!CameraCore::CheckConfig(config, &m_error)) {
        return;
    }
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0) {
        m_error = SystemError("posix_openpt");
        return;
    }
    char name[128];
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = SystemError("pseudo-terminal set-up");
        CloseLink();
        return;
    }
    m_slavePath = name;
    m_slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0 || !MakeRaw(m_slave) || !MakeRaw(m_master)) {
        m_error = SystemError("raw mode");
        CloseLink();
        return;
    }
    m_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wake < 0) {
        m_error = SystemError("eventfd");
        CloseLink();
        return;
    }
    m_thread = std::thread([this] { Serve(); });
}

PtyCamera::~PtyCamera() {
    if (m_thread.joinable()) {
        m_stop = true;
        Wake();
        m_thread.join();
    }
    CloseLink();
    if (m_wake >= 0) {
        close(m_wake);
    }
}

void PtyCamera::DropLink() {
    m_core->DropLink();
    if (!m_thread.joinable()) {
        return;
    }
    m_dropRequested = true;
    Wake();
    // The thread closes the terminal; wait for it so the caller can rely on
    // the hang-up being there.
    std::unique_lock lock(m_closedMutex);
    m_closedChanged.wait(lock, [this] { return m_linkClosed; });
}

void PtyCamera::Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_wake, &one, sizeof one);
}

void PtyCamera::CloseLink() {
    if (m_master >= 0) {
        close(m_master);
        m_master = -1;
    }
    if (m_slave >= 0) {
        close(m_slave);
        m_slave = -1;
    }
    std::lock_guard lock(m_closedMutex);
    m_linkClosed = true;
    m_closedChanged.notify_all();
}

void PtyCamera::Serve() {
    // Bytes are due every millisecond or so at 9600 baud; the default timer
    // slack of 50 us a wake-up would add up over a long exchange.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    while (!m_stop) {
        bool drainRetry = false;
        if (m_master >= 0) {
            SendDue();
            drainRetry = CloseIfDropped();
        }
        if (!WaitAndReceive(drainRetry)) {
            break;
        }
    }
}

void PtyCamera::SendDue() {
    m_core->Advance(SimClock::now(), &m_pending);
    while (!m_pending.empty()) {
        const ssize_t n = write(m_master, m_pending.data(), m_pending.size());
        if (n <= 0) {
            break;  // the terminal is full; poll tells when it drains
        }
        m_pending.erase(m_pending.begin(), m_pending.begin() + n);
    }
}

bool PtyCamera::CloseIfDropped() {
    if (m_dropRequested) {
        m_pending.clear();
        CloseLink();
        return false;
    }
    if (!m_pending.empty() || !m_core->LinkDropped()) {
        return false;
    }
    // Closing the master throws away what the program has not read yet, so
    // the last answer before a drop would never arrive. Give the program a
    // moment to take it. The kernel hands bytes on to the program's side a
    // little later, on a busy machine after more than a millisecond, so an
    // empty queue counts only once that hand-over has had time.
    const SimTime now = SimClock::now();
    if (m_drainStart == SimTime::max()) {
        m_drainStart = now;
    }
    int unread = 0;
    ioctl(m_slave, FIONREAD, &unread);
    const bool settled = unread == 0 && now - m_drainStart >= kDrainSettle;
    if (settled || now - m_drainStart >= kDrainLimit) {
        CloseLink();
        return false;
    }
    return true;
}

bool PtyCamera::SpeedMatches() const {
    if (!m_speedMustMatch || m_core->Baud() == 0) {
        return true;
    }
    // Both ends of a pseudo-terminal share the line settings the program
    // chose for its side.
    termios settings{};
    return tcgetattr(m_slave, &settings) == 0 && BaudOf(cfgetospeed(&settings)) == m_core->Baud();
}

bool PtyCamera::WaitAndReceive(bool drainRetry) {
    pollfd fds[2] = {{m_wake, POLLIN, 0}, {m_master, POLLIN, 0}};
    if (!m_pending.empty()) {
        fds[1].events |= POLLOUT;
    }
    const nfds_t count = m_master >= 0 ? 2 : 1;

    timespec timeout{};
    timespec* wait = nullptr;  // no event ahead: sleep until bytes come in
    const std::optional<SimTime> next = m_master >= 0 ? m_core->NextEvent() : std::nullopt;
    if (drainRetry) {
        timeout.tv_nsec = kDrainCheck.count();
        wait = &timeout;
    } else if (next) {
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(*next - SimClock::now()).count();
        if (ns > 0) {
            timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
            timeout.tv_nsec = static_cast<long>(ns % 1000000000);
        }
        wait = &timeout;
    }
    if (ppoll(fds, count, wait, nullptr) < 0 && errno != EINTR) {
        return false;
    }
    if (fds[0].revents & POLLIN) {
        uint64_t drained = 0;
        [[maybe_unused]] const ssize_t n = read(m_wake, &drained, sizeof drained);
    }
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
        uint8_t buffer[512];
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            // Bytes sent at another speed are noise to the camera.
            if (SpeedMatches()) {
                m_core->Receive(buffer, static_cast<size_t>(n), SimClock::now());
            }
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            CloseLink();  // the terminal failed; do not poll it again
        }
    }
    return true;
}

}  // namespace sim
