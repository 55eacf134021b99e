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
// and how often it looks.
constexpr auto kDrainLimit = std::chrono::seconds(2);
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

}  // namespace

PtyCamera::PtyCamera(const CameraConfig& config) : core_(std::make_unique<CameraCore>(config)) {
    if (!CameraCore::CheckConfig(config, &error_)) {
        return;
    }
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) {
        error_ = SystemError("posix_openpt");
        return;
    }
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name, sizeof name) != 0) {
        error_ = SystemError("pseudo-terminal set-up");
        CloseLink();
        return;
    }
    slavePath_ = name;
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0 || !MakeRaw(slave_) || !MakeRaw(master_)) {
        error_ = SystemError("raw mode");
        CloseLink();
        return;
    }
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) {
        error_ = SystemError("eventfd");
        CloseLink();
        return;
    }
    thread_ = std::thread([this] { Serve(); });
}

PtyCamera::~PtyCamera() {
    if (thread_.joinable()) {
        stop_ = true;
        Wake();
        thread_.join();
    }
    CloseLink();
    if (wake_ >= 0) {
        close(wake_);
    }
}

void PtyCamera::DropLink() {
    core_->DropLink();
    if (!thread_.joinable()) {
        return;
    }
    dropRequested_ = true;
    Wake();
    // The thread closes the terminal; wait for it so the caller can rely on
    // the hang-up being there.
    std::unique_lock lock(closedMutex_);
    closedChanged_.wait(lock, [this] { return linkClosed_; });
}

void PtyCamera::Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
}

void PtyCamera::CloseLink() {
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
    if (slave_ >= 0) {
        close(slave_);
        slave_ = -1;
    }
    std::lock_guard lock(closedMutex_);
    linkClosed_ = true;
    closedChanged_.notify_all();
}

void PtyCamera::Serve() {
    // Bytes are due every millisecond or so at 9600 baud; the default timer
    // slack of 50 us a wake-up would add up over a long exchange.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    while (!stop_) {
        bool drainRetry = false;
        if (master_ >= 0) {
            SendDue();
            drainRetry = CloseIfDropped();
        }
        if (!WaitAndReceive(drainRetry)) {
            break;
        }
    }
}

void PtyCamera::SendDue() {
    core_->Advance(SimClock::now(), &pending_);
    while (!pending_.empty()) {
        const ssize_t n = write(master_, pending_.data(), pending_.size());
        if (n <= 0) {
            break;  // the terminal is full; poll tells when it drains
        }
        pending_.erase(pending_.begin(), pending_.begin() + n);
    }
}

bool PtyCamera::CloseIfDropped() {
    if (dropRequested_) {
        pending_.clear();
        CloseLink();
        return false;
    }
    if (!pending_.empty() || !core_->LinkDropped()) {
        return false;
    }
    // Closing the master throws away what the program has not read yet, so
    // the last answer before a drop would never arrive. Give the program a
    // moment to take it. The terminal hands bytes on to the program's side a
    // little later, so an empty queue counts only after one check.
    const SimTime now = SimClock::now();
    if (drainStart_ == SimTime::max()) {
        drainStart_ = now;
    }
    int unread = 0;
    ioctl(slave_, FIONREAD, &unread);
    const bool settled = unread == 0 && now - drainStart_ >= kDrainCheck;
    if (settled || now - drainStart_ >= kDrainLimit) {
        CloseLink();
        return false;
    }
    return true;
}

bool PtyCamera::WaitAndReceive(bool drainRetry) {
    pollfd fds[2] = {{wake_, POLLIN, 0}, {master_, POLLIN, 0}};
    if (!pending_.empty()) {
        fds[1].events |= POLLOUT;
    }
    const nfds_t count = master_ >= 0 ? 2 : 1;

    timespec timeout{};
    timespec* wait = nullptr;  // no event ahead: sleep until bytes come in
    const std::optional<SimTime> next = master_ >= 0 ? core_->NextEvent() : std::nullopt;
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
        [[maybe_unused]] const ssize_t n = read(wake_, &drained, sizeof drained);
    }
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
        uint8_t buffer[512];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n > 0) {
            core_->Receive(buffer, static_cast<size_t>(n), SimClock::now());
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            CloseLink();  // the terminal failed; do not poll it again
        }
    }
    return true;
}

}  // namespace sim
