// A stop request wakes the waits of a serial device at once, and a write
// gives way to it only before its first byte.
#include "platform/stop_request.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/serial_device.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The bound every wait below must keep once a stop is asked for. Each would
// otherwise last its full 20 s; only a wait that missed the request can
// break it, however busy the machine.
constexpr milliseconds kWokeUp{2000};
constexpr milliseconds kLong{20000};

// Asks for a stop after a while, from another thread, as a person or a
// signal does.
class LaterStop {
public:
    LaterStop(platform::StopRequest& stop, milliseconds after)
        : m_thread([&stop, after, this] {
              std::this_thread::sleep_for(after);
              m_asked = Clock::now();
              stop.Request();
          }) {}
    ~LaterStop() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    // From the request to now.
    milliseconds Since() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return std::chrono::duration_cast<milliseconds>(Clock::now() - m_asked);
    }

private:
    Clock::time_point m_asked;
    std::thread m_thread;
};

// A pseudo-terminal whose far side nobody reads or writes: a silent line
// that takes no more once its buffers are full.
class QuietPty {
public:
    QuietPty() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        grantpt(m_master);
        unlockpt(m_master);
        termios tio{};
        tcgetattr(m_master, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_master, TCSANOW, &tio);
        m_path = ptsname(m_master);
    }
    ~QuietPty() { close(m_master); }
    const std::string& Path() const { return m_path; }
    // The far side takes in what waits for it, once.
    void Drain() {
        std::vector<char> in(65536);
        [[maybe_unused]] const ssize_t n = read(m_master, in.data(), in.size());
    }

private:
    int m_master = -1;
    std::string m_path;
};

TEST(StopRequest, StaysUntilClearedAndEndsAWaitForIt) {
    platform::StopRequest stop;
    EXPECT_FALSE(stop.Requested());
    EXPECT_FALSE(stop.WaitFor(milliseconds(1)));
    stop.Request();
    stop.Request();
    EXPECT_TRUE(stop.Requested());
    EXPECT_TRUE(stop.WaitFor(kLong)) << "asked for before the wait";
    stop.Clear();
    EXPECT_FALSE(stop.Requested()) << "one Clear takes back every request";

    const auto start = Clock::now();
    LaterStop later(stop, milliseconds(50));
    EXPECT_TRUE(stop.WaitFor(kLong));
    EXPECT_LT(later.Since(), kWokeUp);
    EXPECT_GE(Clock::now() - start, milliseconds(50));
}

TEST(StopRequest, WakesAWaitForBytesOnASerialDevice) {
    QuietPty pty;
    platform::SerialDevice device;
    ASSERT_TRUE(device.Open(pty.Path()));
    ASSERT_TRUE(device.Configure({}));
    platform::StopRequest stop;
    const platform::Deadline deadline(kLong);
    LaterStop later(stop, milliseconds(50));
    EXPECT_EQ(device.WaitReadable(deadline, &stop), platform::SerialDevice::Wait::kStopped);
    EXPECT_LT(later.Since(), kWokeUp);
    EXPECT_EQ(device.TakeErrorFlags(), 0u) << "a stop is no line failure";
}

TEST(StopRequest, EndsAWriteOnlyBeforeItsFirstByte) {
    QuietPty pty;
    platform::SerialDevice device;
    ASSERT_TRUE(device.Open(pty.Path()));
    ASSERT_TRUE(device.Configure({}));
    // Fills the line until it has taken nothing for a while.
    const std::vector<uint8_t> block(4096, 'x');
    auto fill = [&] {
        while (device
                   .Write(block.data(), static_cast<int>(block.size()),
                          platform::Deadline(milliseconds(100)))
                   .ValueOr(0) > 0) {
        }
    };
    fill();
    platform::StopRequest stop;
    {
        const uint8_t frame[10] = {};
        LaterStop later(stop, milliseconds(50));
        EXPECT_EQ(device.Write(frame, sizeof frame, platform::Deadline(kLong), &stop),
                  platform::SerialDevice::Fault::kStopped);
        EXPECT_LT(later.Since(), kWokeUp);
    }
    // With the stop still asked for, a write that cannot start does not.
    fill();
    EXPECT_EQ(device.Write(block.data(), 1, platform::Deadline(milliseconds(100)), &stop),
              platform::SerialDevice::Fault::kStopped);
    // One whose first bytes went out goes on for the rest until its own
    // deadline, whatever is asked: no frame goes out in part for a stop.
    // (The terminal takes a moment to make room once its far side read.)
    const std::vector<uint8_t> more(65536, 'y');
    auto start = Clock::now();
    platform::SerialDevice::Moved written = platform::SerialDevice::Fault::kStopped;
    for (int i = 0; i < 50 && written == platform::SerialDevice::Fault::kStopped; ++i) {
        pty.Drain();
        std::this_thread::sleep_for(milliseconds(20));
        start = Clock::now();
        written = device.Write(more.data(), static_cast<int>(more.size()),
                               platform::Deadline(milliseconds(300)), &stop);
    }
    ASSERT_TRUE(written);
    EXPECT_GT(written.Value(), 0);
    EXPECT_LT(written.Value(), static_cast<int>(more.size()));
    EXPECT_GE(Clock::now() - start, milliseconds(300));
}

}  // namespace
