#include "platform/serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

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

bool SerialDevice::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    if (!isatty(fd)) {
        ::close(fd);
        return false;
    }
    // No sharing: a second program on the same port would steal the replies.
    if (ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    pendingFlags_ = 0;
    haveCounters_ = ReadCounters(counters_);
    return true;
}

void SerialDevice::Close() {
    if (fd_ >= 0) {
        ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
    pendingFlags_ = 0;
    haveCounters_ = false;
}

bool SerialDevice::Configure(const LineSettings& s) {
    if (fd_ < 0) {
        return false;
    }
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) {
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
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
        return false;
    }
    // DTR and RTS held on. A pseudo-terminal refuses modem control; that is
    // not an error for us.
    int bits = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIS, &bits);
    return true;
}

bool SerialDevice::Purge(bool receive, bool transmit) {
    if (fd_ < 0) {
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
    return tcflush(fd_, which) == 0;
}

int SerialDevice::Write(const uint8_t* data, int length, const Deadline& deadline) {
    if (fd_ < 0) {
        return -1;
    }
    int written = 0;
    while (written < length) {
        const ssize_t n = ::write(fd_, data + written, static_cast<size_t>(length - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            pendingFlags_ |= kCeIoe;
            return -1;
        }
        if (deadline.Expired()) {
            break;
        }
        pollfd p{fd_, POLLOUT, 0};
        poll(&p, 1, deadline.PollTimeout());
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            pendingFlags_ |= kCeIoe;
            return -1;
        }
    }
    return written;
}

int SerialDevice::ReadAvailable(uint8_t* data, int length) {
    if (fd_ < 0) {
        return -1;
    }
    for (;;) {
        const ssize_t n = ::read(fd_, data, static_cast<size_t>(length));
        if (n >= 0) {
            return static_cast<int>(n);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN) {
            return 0;
        }
        pendingFlags_ |= kCeIoe;
        return -1;
    }
}

bool SerialDevice::WaitReadable(const Deadline& deadline) {
    if (fd_ < 0) {
        return true;
    }
    pollfd p{fd_, POLLIN, 0};
    for (;;) {
        const int r = poll(&p, 1, deadline.PollTimeout());
        if (r > 0) {
            return true;
        }
        if (r == 0) {
            return false;
        }
        if (errno != EINTR) {
            return true;
        }
    }
}

bool SerialDevice::ReadCounters(Counters& out) const {
    serial_icounter_struct ic{};
    if (fd_ < 0 || ioctl(fd_, TIOCGICOUNT, &ic) != 0) {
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
    uint32_t flags = pendingFlags_;
    pendingFlags_ = 0;
    Counters now;
    if (haveCounters_ && ReadCounters(now)) {
        if (now.brk != counters_.brk)
            flags |= kCeBreak;
        if (now.frame != counters_.frame)
            flags |= kCeFrame;
        if (now.overrun != counters_.overrun)
            flags |= kCeOverrun;
        if (now.bufOverrun != counters_.bufOverrun)
            flags |= kCeRxOver;
        if (now.parity != counters_.parity)
            flags |= kCeRxParity;
        counters_ = now;
    }
    return flags;
}

}  // namespace platform
