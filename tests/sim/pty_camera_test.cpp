/*
 * Runs the camera simulator behind a pseudo-terminal and talks to it through the slave device with
 * a raw client, as a program would. The tests check whole write and read exchanges, including a
 * NAKed reply being sent again, both untimed and at 38400 baud. They check that dropping the link,
 * or a drop-after fault, hangs up the terminal. They also check that the device can be reopened,
 * and that a configuration with an unknown fault text opens nothing.
 */
#include "sim/pty_camera.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "raw_client.h"
#include "sim_test_support.h"

namespace {

using simtest::ACK;
using simtest::ENQ;
using simtest::Frame;
using simtest::NAK;
using simtest::RawClient;
using simtest::Reply;

const std::string kEnq(1, ENQ);
const std::string kAck(1, ACK);

sim::CameraConfig WithBaud(int baud, const char* faults = "") {
    sim::CameraConfig config;
    config.baud = baud;
    config.faults = faults;
    return config;
}

class PtyCameraTest : public ::testing::TestWithParam<int> {};

TEST_P(PtyCameraTest, ServesWholeExchangesOverTheTerminal) {
    // Runs once untimed (baud 0) and once at 38400, so the same exchange must pass whether bytes
    // are paced or not.
    sim::PtyCamera cam(WithBaud(GetParam()));
    ASSERT_TRUE(cam.IsOpen()) << cam.Error();
    struct stat info {};
    // The slave path must name an existing character device, as a serial port would.
    ASSERT_EQ(stat(cam.SlavePath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    RawClient client(cam.SlavePath());
    ASSERT_TRUE(client.IsOpen());
    ASSERT_TRUE(client.Send(kEnq));
    EXPECT_EQ(client.Receive(1), kAck);
    // A write exchange: ENQ, ACK, then the framed message, answered by a single ACK.
    ASSERT_TRUE(client.Send(Frame("01FF0123010000")));
    EXPECT_EQ(client.Receive(1), kAck);

    ASSERT_TRUE(client.Send(kEnq));
    EXPECT_EQ(client.Receive(1), kAck);
    ASSERT_TRUE(client.Send(Frame("01FF8123000000")));
    // A read: the ACK and the 10-byte reply frame with its six data characters, 11 bytes in all.
    EXPECT_EQ(client.Receive(11), kAck + Reply("010000"));
    // A NAK makes the camera send the same reply frame again, this time with no ACK before it.
    ASSERT_TRUE(client.Send(std::string(1, NAK)));
    EXPECT_EQ(client.Receive(10), Reply("010000"));
    ASSERT_TRUE(client.Send(kAck));
    // Nothing is echoed and nothing else follows.
    EXPECT_EQ(client.Receive(1, 50), "");

    // Only the two framed messages are recorded, not the ENQs or handshake bytes, and the data the
    // write carried is what the read returned.
    const auto frames = cam.Core().Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].message, "01FF0123010000");
    EXPECT_EQ(frames[1].message, "01FF8123000000");
    EXPECT_EQ(cam.Core().GetHex(0, 0x01, 0x23), "010000");
}

INSTANTIATE_TEST_SUITE_P(Baud, PtyCameraTest, ::testing::Values(0, 38400));

TEST(PtyCameraLinkTest, DropLinkHangsUpTheTerminal) {
    sim::PtyCamera cam;
    ASSERT_TRUE(cam.IsOpen());
    RawClient client(cam.SlavePath());
    ASSERT_TRUE(client.Send(kEnq));
    ASSERT_EQ(client.Receive(1), kAck);
    cam.DropLink();
    // Dropping the link must show on the client's side as a hang-up, not as mere silence.
    EXPECT_TRUE(client.HungUp());
}

TEST(PtyCameraLinkTest, DropAfterFaultClosesOnceTheLastAnswerIsOut) {
    sim::PtyCamera cam(WithBaud(0, "drop-after=1"));
    ASSERT_TRUE(cam.IsOpen());
    RawClient client(cam.SlavePath());
    // ENQ and frame go in one write, and the camera answers both: two ACKs and the reply, 1 + 1 +
    // 10 = 12 bytes, before drop-after=1 hangs it up.
    ASSERT_TRUE(client.Send(kEnq + Frame("01FF8117000000")));
    EXPECT_EQ(client.Receive(12), kAck + kAck + Reply("800000"));
    EXPECT_TRUE(client.HungUp());
}

TEST(PtyCameraLinkTest, ReopeningTheDeviceFindsTheSameCamera) {
    sim::PtyCamera cam;
    {
        RawClient first(cam.SlavePath());
        ASSERT_TRUE(first.Send(kEnq));
        ASSERT_EQ(first.Receive(1), kAck);
    }
    // The first client has closed the device by now, and a new open must still be answered.
    RawClient second(cam.SlavePath());
    ASSERT_TRUE(second.Send(kEnq));
    EXPECT_EQ(second.Receive(1), kAck);
}

TEST(PtyCameraLinkTest, UnusableConfigurationOpensNothing) {
    sim::CameraConfig config;
    // An unknown fault text makes the camera fail to open, with an error that names the text and
    // no slave path.
    config.faults = "loud";
    sim::PtyCamera cam(config);
    EXPECT_FALSE(cam.IsOpen());
    EXPECT_NE(cam.Error().find("loud"), std::string::npos);
    EXPECT_TRUE(cam.SlavePath().empty());
}

}  // namespace
