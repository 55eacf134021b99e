#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "sim/camera_core.h"
#include "sim_test_support.h"

// The line emulation works on the times the front end passes in, so these
// tests step a made-up clock and never depend on how fast the machine is.
namespace {

using namespace std::chrono_literals;
using simtest::ACK;
using simtest::ENQ;
using simtest::Frame;

class LineTimingTest : public ::testing::Test {
protected:
    LineTimingTest() : core_(Config()) {}

    static sim::CameraConfig Config() {
        sim::CameraConfig config;
        config.baud = 9600;
        return config;
    }

    void Write(const std::string& bytes, sim::SimTime at) {
        core_.Receive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), at);
    }

    std::string Collect(sim::SimTime at) {
        std::vector<uint8_t> out;
        core_.Advance(at, &out);
        return std::string(out.begin(), out.end());
    }

    // 10 bits at 9600 baud.
    const sim::SimClock::duration byte_ = std::chrono::nanoseconds(1041667);
    const sim::SimTime t0_ = sim::SimTime() + 1h;
    sim::CameraCore core_;
};

TEST_F(LineTimingTest, CameraActsOnlyOnBytesThatHaveArrived) {
    Write(std::string(1, ENQ), t0_);
    EXPECT_EQ(core_.NextEvent(), t0_ + byte_);
    EXPECT_EQ(Collect(t0_ + byte_ - 1ns), "");
    EXPECT_EQ(Collect(t0_ + byte_), "") << "the ACK is on its way";
    EXPECT_EQ(core_.NextEvent(), t0_ + 2 * byte_);
    EXPECT_EQ(Collect(t0_ + 2 * byte_), std::string(1, ACK));
    EXPECT_FALSE(core_.NextEvent().has_value());
}

TEST_F(LineTimingTest, ReplyLeavesOneByteTimeApartAfterTheFrameArrived) {
    core_.SetRaw(1, 0x01, 0x17, {0x80, 0, 0});
    const std::string frame = Frame("01FF8117000000");
    Write(frame, t0_);
    // A late wake-up loses nothing: every byte is due at its own time.
    const sim::SimTime frameIn = t0_ + 18 * byte_;
    EXPECT_EQ(Collect(frameIn + byte_ + 5 * byte_ + byte_ / 2).size(), 6u);
    EXPECT_EQ(Collect(frameIn + 11 * byte_).size(), 5u);

    std::vector<sim::SimTime> sent;
    for (const sim::WireByte& byte : core_.WireLog()) {
        if (byte.fromCamera) {
            sent.push_back(byte.at);
        }
    }
    ASSERT_EQ(sent.size(), 11u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i], frameIn + static_cast<int>(i + 1) * byte_) << i;
    }
}

TEST_F(LineTimingTest, BytesWrittenLateArriveFromTheirWriteTime) {
    Write(std::string(1, ENQ), t0_);
    Write(std::string(1, ENQ), t0_ + 10ms);
    const std::vector<sim::WireByte> log = core_.WireLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].at, t0_ + byte_);
    EXPECT_EQ(log[1].at, t0_ + 10ms + byte_);
    // Two bytes written together arrive back to back.
    core_.ClearRecord();
    Write(std::string(2, ENQ), t0_ + 20ms);
    EXPECT_EQ(core_.WireLog()[1].at, t0_ + 20ms + 2 * byte_);
}

TEST(LineTimingUntimedTest, WithoutBaudEverythingIsImmediate) {
    sim::CameraCore core;
    const sim::SimTime now = sim::SimTime() + 1h;
    const uint8_t enq = ENQ;
    core.Receive(&enq, 1, now);
    EXPECT_EQ(core.NextEvent(), now);
    std::vector<uint8_t> out;
    core.Advance(now, &out);
    EXPECT_EQ(out, std::vector<uint8_t>{ACK});
}

}  // namespace
