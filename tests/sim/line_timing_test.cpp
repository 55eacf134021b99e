/*
 * Checks the camera core's serial-line emulation against a clock the tests step themselves. With a
 * baud rate set, each byte written with Receive arrives one byte time after its write, or after
 * the byte before it. The camera acts only on bytes that have arrived, and each reply byte leaves
 * one byte time after the one before. Advance hands out the bytes whose time has come, and
 * NextEvent tells when the next one is due. Without a baud rate, both happen at once.
 */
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
    LineTimingTest() : m_core(Config()) {}

    static sim::CameraConfig Config() {
        sim::CameraConfig config;
        config.baud = 9600;
        return config;
    }

    void Write(const std::string& bytes, sim::SimTime at) {
        m_core.Receive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), at);
    }

    std::string Collect(sim::SimTime at) {
        std::vector<uint8_t> out;
        m_core.Advance(at, &out);
        return std::string(out.begin(), out.end());
    }

    // 10 bits at 9600 baud.
    const sim::SimClock::duration m_byte = std::chrono::nanoseconds(1041667);
    const sim::SimTime m_t0 = sim::SimTime() + 1h;
    sim::CameraCore m_core;
};

TEST_F(LineTimingTest, CameraActsOnlyOnBytesThatHaveArrived) {
    Write(std::string(1, ENQ), m_t0);
    EXPECT_EQ(m_core.NextEvent(), m_t0 + m_byte);
    // One nanosecond before the ENQ has fully arrived, the camera must not have acted on it.
    EXPECT_EQ(Collect(m_t0 + m_byte - 1ns), "");
    // At arrival the ACK only starts out, and it takes a byte time of its own, so it is due at
    // twice m_byte.
    EXPECT_EQ(Collect(m_t0 + m_byte), "") << "the ACK is on its way";
    EXPECT_EQ(m_core.NextEvent(), m_t0 + 2 * m_byte);
    EXPECT_EQ(Collect(m_t0 + 2 * m_byte), std::string(1, ACK));
    EXPECT_FALSE(m_core.NextEvent().has_value());
}

TEST_F(LineTimingTest, ReplyLeavesOneByteTimeApartAfterTheFrameArrived) {
    // Gives the register named by the read frame below a value to answer with.
    m_core.SetRaw(1, 0x01, 0x17, {0x80, 0, 0});
    const std::string frame = Frame("01FF8117000000");
    Write(frame, m_t0);
    // A late wake-up loses nothing: every byte is due at its own time.
    const sim::SimTime frameIn = m_t0 + 18 * m_byte;
    // At 6.5 byte times after the frame, the bytes due at 1 to 6 are out (the ACK and five reply
    // bytes), while the seventh, due at 7, is held back.
    EXPECT_EQ(Collect(frameIn + m_byte + 5 * m_byte + m_byte / 2).size(), 6u);
    // The answer is an ACK plus a 10-byte reply frame, 11 bytes in all, so the last is due at 11
    // byte times.
    EXPECT_EQ(Collect(frameIn + 11 * m_byte).size(), 5u);

    std::vector<sim::SimTime> sent;
    for (const sim::WireByte& byte : m_core.WireLog()) {
        if (byte.fromCamera) {
            sent.push_back(byte.at);
        }
    }
    ASSERT_EQ(sent.size(), 11u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i], frameIn + static_cast<int>(i + 1) * m_byte) << i;
    }
}

TEST_F(LineTimingTest, BytesWrittenLateArriveFromTheirWriteTime) {
    Write(std::string(1, ENQ), m_t0);
    // The second ENQ comes long after the first has arrived, so it is timed from its own write and
    // not queued behind the first.
    Write(std::string(1, ENQ), m_t0 + 10ms);
    const std::vector<sim::WireByte> log = m_core.WireLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].at, m_t0 + m_byte);
    EXPECT_EQ(log[1].at, m_t0 + 10ms + m_byte);
    // Two bytes written together arrive back to back.
    m_core.ClearRecord();
    // The second of the pair waits for the first to finish: 20 ms plus two byte times.
    Write(std::string(2, ENQ), m_t0 + 20ms);
    EXPECT_EQ(m_core.WireLog()[1].at, m_t0 + 20ms + 2 * m_byte);
}

TEST(LineTimingUntimedTest, WithoutBaudEverythingIsImmediate) {
    // The default configuration is untimed, so the ACK is due at the very instant the ENQ is
    // written.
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
