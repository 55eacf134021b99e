#include "platform/serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/device_diagnosis.h"
#include "platform/room_wait.h"

namespace platform {

namespace {

bool BaudToSpeed(int baud, speed_t& speed) {
    struct Entry {
        int baud;
        speed_t speed;
    };
    static constexpr Entry kRates[] = {
        {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
        {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
        {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const Entry& e : kRates) {
        if (e.baud == baud) {
            speed = e.speed;
            return true;
        }
    }
    return false;
}

}  // namespace

SerialDevice::~SerialDevice() {
    Close();
}

OpenFailure SerialDevice::Refuse(const std::string& path, int error, bool notTerminal,
                                 bool locked) {
    const DeviceDiagnosis diagnosis =
        DeviceDiagnosis::AfterFailedOpen(path, error, notTerminal, locked);
    return {diagnosis.GetState() == DeviceDiagnosis::State::kBusy ? OpenFailure::Kind::kBusy
                                                                  : OpenFailure::Kind::kRefused,
            diagnosis.Sentence()};
}

CResultOf<void, OpenFailure> SerialDevice::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Refuse(path, errno, false, false);
    }
    if (!isatty(fd)) {
        ::close(fd);
        return Refuse(path, 0, true, false);
    }
    // No sharing: a second program on the same port would steal the replies.
    // The exclusive-use flag does not bind root, so a lock on the device
    // keeps any two programs of ours apart as well.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return Refuse(path, error == EWOULDBLOCK ? 0 : error, false, error == EWOULDBLOCK);
    }
    if (ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
        const int error = errno;
        ::close(fd);
        return Refuse(path, error, false, false);
    }
    m_fd = fd;
    m_pendingFlags = 0;
    m_haveCounters = ReadCounters(m_counters);
    return {};
}

void SerialDevice::Close() {
    if (m_fd >= 0) {
        ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
    m_pendingFlags = 0;
    m_haveCounters = false;
}

void SerialDevice::Abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_pendingFlags = 0;
    m_haveCounters = false;
}

bool SerialDevice::Configure(const LineSettings& s) {
    if (m_fd < 0) {
        return false;
    }
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0) {
        return false;
    }
    speed_t speed;
    if (!BaudToSpeed(s.baud, speed)) {
        return false;
    }
    cfmakeraw(&tio);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);

    tio.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    switch (s.byteSize) {
        case 5:
            tio.c_cflag |= CS5;
            break;
        case 6:
            tio.c_cflag |= CS6;
            break;
        case 7:
            tio.c_cflag |= CS7;
            break;
        case 8:
            tio.c_cflag |= CS8;
            break;
        default:
            return false;
    }
    // termios has no one-and-a-half stop bits; the nearest is two.
    if (s.stopBits != 0) {
        tio.c_cflag |= CSTOPB;
    }
    switch (s.parity) {
        case 0:
            break;
        case 1:
            tio.c_cflag |= PARENB | PARODD;
            break;
        case 2:
            tio.c_cflag |= PARENB;
            break;
        case 3:
            tio.c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case 4:
            tio.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            return false;
    }
    // Parity checking on exactly when a parity is chosen; errors are counted
    // by the driver, never replaced by characters in the data.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | PARMRK | IGNPAR | INPCK | ISTRIP);
    if (s.parity != 0) {
        tio.c_iflag |= INPCK;
    }
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        return false;
    }
    // DTR and RTS held on. A pseudo-terminal refuses modem control; that is
    // not an error for us.
    int bits = TIOCM_DTR | TIOCM_RTS;
    ioctl(m_fd, TIOCMBIS, &bits);
    return true;
}

bool SerialDevice::Purge(bool receive, bool transmit) {
    if (m_fd < 0) {
        return false;
    }
    int which;
    if (receive && transmit) {
        which = TCIOFLUSH;
    } else if (receive) {
        which = TCIFLUSH;
    } else if (transmit) {
        which = TCOFLUSH;
    } else {
        return true;
    }
    return tcflush(m_fd, which) == 0;
}

int SerialDevice::Write(const uint8_t* data, int length, const Deadline& deadline,
                        const StopRequest* stop) {
    if (m_fd < 0) {
        return -1;
    }
    int written = 0;
    while (written < length) {
        const ssize_t n = ::write(m_fd, data + written, static_cast<size_t>(length - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A terminal never takes nothing without saying why; a write of 0
        // would only repeat, so it counts as a failed device.
        if (n == 0 || errno != EAGAIN) {
            m_pendingFlags |= kCeIoe;
            return -1;
        }
        if (deadline.Expired()) {
            break;
        }
        // Before the first byte a stop may end the wait for room; after
        // it, the frame is finished whatever is asked.
        const RoomWait wait = WaitForRoom(m_fd, deadline, written == 0 ? stop : nullptr);
        if (wait == RoomWait::kFailed || wait == RoomWait::kHungUp) {
            m_pendingFlags |= kCeIoe;
            return -1;
        }
        if (wait == RoomWait::kStopped) {
            return kWriteStopped;
        }
    }
    return written;
}

int SerialDevice::ReadAvailable(uint8_t* data, int length) {
    if (m_fd < 0) {
        return -1;
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, data, static_cast<size_t>(length));
        if (n >= 0) {
            return static_cast<int>(n);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN) {
            return 0;
        }
        m_pendingFlags |= kCeIoe;
        return -1;
    }
}

SerialDevice::Wait SerialDevice::WaitReadable(const Deadline& deadline, const StopRequest* stop) {
    if (m_fd < 0) {
        return Wait::kFailed;
    }
    // A negative descriptor is left out by poll().
    pollfd p[2] = {{m_fd, POLLIN, 0}, {stop != nullptr ? stop->Fd() : -1, POLLIN, 0}};
    const int r = poll(p, 2, deadline.PollTimeout());
    if (r == 0) {
        return Wait::kTimedOut;
    }
    if (r < 0) {
        if (errno == EINTR) {
            return Wait::kReady;
        }
        m_pendingFlags |= kCeIoe;
        return Wait::kFailed;
    }
    // A device that hung up (an adapter unplugged, the far end of a
    // pseudo-terminal closed) reports POLLHUP from now on and reads as
    // empty: waiting on it again would return at once, every time.
    if ((p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        m_pendingFlags |= kCeIoe;
        return Wait::kFailed;
    }
    if ((p[1].revents & POLLIN) != 0) {
        return Wait::kStopped;
    }
    return Wait::kReady;
}

bool SerialDevice::ReadCounters(Counters& out) const {
    serial_icounter_struct ic{};
    if (m_fd < 0 || ioctl(m_fd, TIOCGICOUNT, &ic) != 0) {
        return false;
    }
    out.frame = static_cast<uint32_t>(ic.frame);
    out.overrun = static_cast<uint32_t>(ic.overrun);
    out.parity = static_cast<uint32_t>(ic.parity);
    out.brk = static_cast<uint32_t>(ic.brk);
    out.bufOverrun = static_cast<uint32_t>(ic.buf_overrun);
    return true;
}

uint32_t SerialDevice::TakeErrorFlags() {
    uint32_t flags = m_pendingFlags;
    m_pendingFlags = 0;
    Counters now;
    if (m_haveCounters && ReadCounters(now)) {
        if (now.brk != m_counters.brk)
            flags |= kCeBreak;
        if (now.frame != m_counters.frame)
            flags |= kCeFrame;
        if (now.overrun != m_counters.overrun)
            flags |= kCeOverrun;
        if (now.bufOverrun != m_counters.bufOverrun)
            flags |= kCeRxOver;
        if (now.parity != m_counters.parity)
            flags |= kCeRxParity;
        m_counters = now;
    }
    return flags;
}

}  // namespace platform
