/*
 * Tests a simulated camera's protocol engine by pushing bytes through a Line helper and checking
 * the replies, the register memories and the record the core keeps. An ENQ is answered with ACK, a
 * frame of STX, message, ETX and two checksum digits is taken with ACK or refused with NAK, and a
 * read's reply is sent again on each NAK until an ACK, a new ENQ or a long silence ends the
 * exchange. Registers are looked up by memory (0 or 1), code and address through GetHex and
 * SetRaw. Parameterised suites cover malformed frames, factory defaults per model, configuration
 * checks and how many reads the white balance stays busy.
 */
#include "sim/camera_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "sim_test_support.h"

namespace {

using simtest::ACK;
using simtest::ENQ;
using simtest::ETX;
using simtest::Frame;
using simtest::Line;
using simtest::NAK;
using simtest::Reply;
using simtest::STX;

// One-byte strings, so that replies can be compared and concatenated as text.
const std::string kAck(1, ACK);
const std::string kNak(1, NAK);

// m_line is declared after m_core because members are built in declaration order; swapped, Line
// would be handed a core not yet constructed.
class CameraCoreTest : public ::testing::Test {
protected:
    sim::CameraCore m_core;
    Line m_line{m_core};
};

// Each ENQ byte gets an ACK of its own, so two in one send come back as two.
TEST_F(CameraCoreTest, EnqIsAcknowledgedAlone) {
    EXPECT_EQ(m_line.Send(std::string(1, ENQ)), kAck);
    EXPECT_EQ(m_line.Send(std::string(2, ENQ)), kAck + kAck);
}

TEST_F(CameraCoreTest, ChecksumExamplesOfTheWireFormat) {
    // A frame with the digits the protocol documents is taken; the reply
    // for data 040000 ends in D6.
    m_core.SetRaw(0, 0x02, 0x10, {0x04, 0x00, 0x00});
    const std::string frame = std::string(1, STX) + "00FF8210000000" + ETX + "23";
    EXPECT_EQ(frame, Frame("00FF8210000000"));
    EXPECT_EQ(m_line.Send(frame), kAck + STX + "040000" + ETX + "D6");

    // The empty message checks out (FA) but is no command: NAK.
    EXPECT_EQ(m_line.Send(std::string(1, STX) + ETX + "FA"), kNak);
    // The empty message is logged as a frame with a good checksum, so Frames shows what arrived,
    // not only what was taken; index 1 because the first frame is index 0.
    const auto frames = m_core.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].message, "");
    EXPECT_TRUE(frames[1].checksumGood);
}

TEST_F(CameraCoreTest, ChecksumDigitsMayBeLowerCase) {
    // 01FF0117800000 frames with checksum digits that contain letters.
    std::string frame = Frame("01FF0117800000");
    // At least one checksum character must be a letter; with two digits, lowering them would
    // change nothing and the test would prove nothing.
    ASSERT_TRUE(std::any_of(frame.end() - 2, frame.end(), [](char c) { return std::isalpha(c); }));
    std::transform(frame.end() - 2, frame.end(), frame.end() - 2,
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(m_line.Send(frame), kAck);
}

// A label for gtest's output, paired with the raw bytes sent as they are.
struct BadFrame {
    const char* what;
    std::string frame;
};

// By name: gtest would otherwise print the object's raw bytes, the unused
// ones of the string's buffer included.
void PrintTo(const BadFrame& bad, std::ostream* out) {
    *out << bad.what;
}

class BadFrameTest : public ::testing::TestWithParam<BadFrame> {};

TEST_P(BadFrameTest, IsRefusedWithNakAndChangesNothing) {
    sim::CameraCore core;
    Line line(core);
    // The target register is compared in both memories against the same value, so a refused frame
    // that still wrote to either one shows up.
    const std::string before = core.GetHex(1, 0x01, 0x23);
    EXPECT_EQ(line.Send(GetParam().frame), kNak) << GetParam().what;
    EXPECT_EQ(core.GetHex(1, 0x01, 0x23), before);
    EXPECT_EQ(core.GetHex(0, 0x01, 0x23), before);
    // The program sends the frame again without a new ENQ; a good one is
    // taken at once.
    EXPECT_EQ(line.Send(Frame("01FF0123010000")), kAck);
    EXPECT_EQ(core.GetHex(1, 0x01, 0x23), "010000");
}

// Lets a test choose the checksum digits, where Frame would compute correct ones, so wrong or
// non-hex sums can be sent.
std::string WithSum(const std::string& message, const std::string& digits) {
    return std::string(1, STX) + message + ETX + digits;
}

// Cases are named by index, because the labels contain spaces that gtest does not allow in test
// names.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BadFrameTest,
    ::testing::Values(BadFrame{"wrong checksum", WithSum("01FF0123010000", "00")},
                      BadFrame{"checksum not hex", WithSum("01FF0123010000", "G1")},
                      BadFrame{"memory byte 02", Frame("02FF0123010000")},
                      BadFrame{"fixed byte FE", Frame("01FE0123010000")},
                      BadFrame{"unknown write code 06", Frame("01FF0623010000")},
                      BadFrame{"unknown read code 91", Frame("01FF9123000000")},
                      BadFrame{"lower-case digits", Frame("01ff0123010000")},
                      BadFrame{"13 digits", Frame("01FF012301000")},
                      BadFrame{"15 digits", Frame("01FF01230100000")},
                      BadFrame{"not hex", Frame("01FF01230100G0")},
                      BadFrame{"longer than 22 characters",
                               std::string(1, STX) + std::string(23, '0')}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(CameraCoreTest, WritesKeepRawBytesAndReadsAnswerThemInOrder) {
    EXPECT_TRUE(m_line.Write("01FF0120080200"));  // 2050, two bytes, most significant first
    EXPECT_EQ(m_line.Read("01FF8120000000"), "080200");
    EXPECT_EQ(m_line.Read("01FF9008000000"), "575800");  // "WX", low byte first
    EXPECT_TRUE(m_line.Write("00FF0410ABCD00"));
    EXPECT_EQ(m_line.Read("00FF8410000000"), "ABCD00");
    // The register written through code 04 is also found by GetHex under read code 84.
    EXPECT_EQ(m_core.GetHex(0, 0x84, 0x10), "ABCD00");
}

// A write with memory byte 01 lands in both memories; one with 00 lands only in memory 0, so
// memory 1 still answers the older 55.
TEST_F(CameraCoreTest, StoredWritesReachWorkingMemoryButNotTheOtherWayRound) {
    EXPECT_TRUE(m_line.Write("01FF0224550000"));
    EXPECT_EQ(m_core.GetHex(1, 0x02, 0x24), "550000");
    EXPECT_EQ(m_core.GetHex(0, 0x02, 0x24), "550000");
    EXPECT_TRUE(m_line.Write("00FF0224660000"));
    EXPECT_EQ(m_line.Read("00FF8224000000"), "660000");
    EXPECT_EQ(m_line.Read("01FF8224000000"), "550000");
}

TEST_F(CameraCoreTest, ReplyIsRepeatedAfterNakUntilAcknowledged) {
    m_core.SetRaw(1, 0x01, 0x17, {0x80, 0, 0});
    ASSERT_EQ(m_line.Send(std::string(1, ENQ)), kAck);
    const std::string reply = Reply("800000");
    EXPECT_EQ(m_line.Send(Frame("01FF8117000000")), kAck + reply);
    // Each NAK brings back the same reply, byte for byte, and never counts as a new command.
    EXPECT_EQ(m_line.Send(kNak), reply);
    EXPECT_EQ(m_line.Send(kNak), reply);
    EXPECT_EQ(m_line.Send(kAck), "");
    EXPECT_EQ(m_line.Send(kNak), "") << "the exchange ended with the ACK";
}

TEST_F(CameraCoreTest, AnythingElseOrSilenceEndsTheReplyExchange) {
    ASSERT_EQ(m_line.Send(std::string(1, ENQ)), kAck);
    // 11 bytes: ACK, STX, six data digits, ETX and two checksum digits (1+1+6+1+2).
    ASSERT_EQ(m_line.Send(Frame("01FF8117000000")).size(), 11u);
    // An ENQ instead of ACK/NAK starts the next exchange and is answered.
    EXPECT_EQ(m_line.Send(std::string(1, ENQ)), kAck);
    EXPECT_EQ(m_line.Send(kNak), "");

    ASSERT_EQ(m_line.Send(Frame("01FF8117000000")).size(), 11u);
    // Four seconds without ACK or NAK close the exchange as an ACK would.
    m_line.Wait(std::chrono::seconds(4));
    EXPECT_EQ(m_line.Send(kNak), "") << "a NAK long after the reply repeats nothing";
}

TEST_F(CameraCoreTest, EnqInTheMiddleOfAFrameIsAnsweredAndTheFrameDropped) {
    // A frame without its ETX gets no answer yet.
    EXPECT_EQ(m_line.Send(std::string(1, STX) + "01FF01"), "");
    EXPECT_EQ(m_line.Send(std::string(1, ENQ)), kAck);
    EXPECT_EQ(m_line.Send(std::string(1, ETX) + "00"), "") << "no frame is open any more";
    EXPECT_EQ(m_line.Send(std::string(1, STX) + "0123" + Frame("01FF0123010000")), kAck)
        << "a new STX starts the frame again";
    EXPECT_EQ(m_core.GetHex(1, 0x01, 0x23), "010000");
}

TEST_F(CameraCoreTest, FactoryAccessCommandOpensWorkingCommon60) {
    EXPECT_EQ(m_core.GetHex(0, 0x01, 0x60), "000000");
    EXPECT_TRUE(m_line.Write("33BE64219E7B14"));
    EXPECT_EQ(m_core.GetHex(0, 0x01, 0x60), "5A3C00");
    // The command sets working memory only; stored memory stays zero.
    EXPECT_EQ(m_core.GetHex(1, 0x01, 0x60), "000000");
    // Only the exact text is special; any other message of that kind is not.
    EXPECT_EQ(m_line.Send(Frame("33BE64219E7B15")), kNak);
}

TEST_F(CameraCoreTest, InformationBlockIsWriteProtectedWithoutAccessCode) {
    const std::string serial = m_core.GetHex(1, 0x10, 0x10);
    ASSERT_EQ(m_line.Send(std::string(1, ENQ)), kAck);
    // Without the code in register 60, a write to the 10 block is refused and the serial register
    // keeps its value.
    EXPECT_EQ(m_line.Send(Frame("01FF1010393900")), kNak);
    EXPECT_EQ(m_core.GetHex(1, 0x10, 0x10), serial);

    // Setting 75 carries the same code as an ordinary Common write.
    EXPECT_TRUE(m_line.Write("01FF01605A3C00"));
    EXPECT_TRUE(m_line.Write("01FF1010393900"));
    EXPECT_EQ(m_core.GetHex(1, 0x10, 0x10), "393900");
    EXPECT_EQ(m_core.GetHex(0, 0x10, 0x10), "393900");

    // Clearing the code closes the block again.
    EXPECT_TRUE(m_line.Write("00FF0160000000"));
    ASSERT_EQ(m_line.Send(std::string(1, ENQ)), kAck);
    EXPECT_EQ(m_line.Send(Frame("01FF1010313100")), kNak);
    EXPECT_EQ(m_core.GetHex(1, 0x10, 0x10), "393900");
}

struct ModelDefaults {
    int model;
    // Expected hex text of each register, in the form GetHex returns.
    const char* shutter;       // Common 11, setting 9
    const char* partialWidth;  // Common 20, setting 19
    const char* startXHigh;    // Common 64
    const char* startXLow;     // Common 65
    const char* nameRegister;  // information 0B: characters 7 and 8 of the name
};

// By model, not as raw bytes, which include the padding after model.
void PrintTo(const ModelDefaults& defaults, std::ostream* out) {
    *out << "WX-LM" << defaults.model;
}

class ModelDefaultsTest : public ::testing::TestWithParam<ModelDefaults> {};

TEST_P(ModelDefaultsTest, FactoryStateMatchesTheSettingEncoding) {
    const ModelDefaults& m = GetParam();
    sim::CameraConfig config;
    config.model = m.model;
    sim::CameraCore core(config);
    // Factory state is the same in working and stored memory, so every register is checked in
    // both.
    for (int memory : {0, 1}) {
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x11), m.shutter);
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x20), m.partialWidth);
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x64), m.startXHigh);
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x65), m.startXLow);
        EXPECT_EQ(core.GetHex(memory, 0x10, 0x0B), m.nameRegister);
        // Common values of 8-bit ranges take one byte, wider ones two.
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x02), "010000");  // HD RESET 1
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x17), "800000");  // BLACK LEVEL 128
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x1F), "000100");  // partial start 1 of 1..1024
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x29), "020000");  // white balance mode 2
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x77), "A70000");  // VSUB 167
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x60), "000000");
        EXPECT_EQ(core.GetHex(memory, 0x01, 0x67), "1E0000");  // detect width 30
        EXPECT_EQ(core.GetHex(memory, 0x02, 0x10), "040000");  // pixel gain R 1024
        EXPECT_EQ(core.GetHex(memory, 0x02, 0x11), "000000");
        EXPECT_EQ(core.GetHex(memory, 0x10, 0x00), "434F00");  // "CO"
        EXPECT_EQ(core.GetHex(memory, 0x10, 0x08), "575800");  // "WX"
        EXPECT_EQ(core.GetHex(memory, 0x10, 0x13), "370000");  // "7" of 1234567
        EXPECT_EQ(core.GetHex(memory, 0x10, 0x14), "313100");  // "11" of 1107
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, ModelDefaultsTest,
    ::testing::Values(ModelDefaults{730, "03D000", "080200", "030000", "7A0000", "333000"},
                      ModelDefaults{410, "034200", "04C400", "030000", "F20000", "313000"},
                      ModelDefaults{260, "034200", "040000", "030000", "FA0000", "363000"}),
    [](const auto& info) { return "WX_LM" + std::to_string(info.param.model); });

TEST(CameraCoreConfigTest, InformationTextsAreConfigurable) {
    sim::CameraConfig config;
    config.model = 410;
    config.modelName = "WX-LM410SCL-S2";
    config.serialNumber = "12X34567";
    sim::CameraCore core(config);
    EXPECT_EQ(core.GetHex(1, 0x10, 0x0E), "533200");  // "S2"
    EXPECT_EQ(core.GetHex(1, 0x10, 0x0F), "000000");
    EXPECT_EQ(core.GetHex(1, 0x10, 0x13), "363700");  // "67"
}

TEST(CameraCoreConfigTest, UnusableConfigurationsAreExplained) {
    std::string error;
    sim::CameraConfig config;
    // A default configuration passes; each later case starts from {} again, so only the one
    // changed field can be the reason it is refused.
    EXPECT_TRUE(sim::CameraCore::CheckConfig(config, &error));
    config.model = 520;
    EXPECT_FALSE(sim::CameraCore::CheckConfig(config, &error));
    // For a bad model or an unknown fault, the error text names the offending value.
    EXPECT_NE(error.find("520"), std::string::npos);
    config = {};
    config.serialNumber = "123456";
    EXPECT_FALSE(sim::CameraCore::CheckConfig(config, &error));
    config = {};
    config.faults = "noisy=1";
    EXPECT_FALSE(sim::CameraCore::CheckConfig(config, &error));
    EXPECT_NE(error.find("noisy"), std::string::npos);
    config = {};
    config.baud = -9600;
    EXPECT_FALSE(sim::CameraCore::CheckConfig(config, &error));
}

class WhiteBalanceTest : public ::testing::TestWithParam<int> {};

TEST_P(WhiteBalanceTest, ReadsBusyForTheConfiguredReadsThenDone) {
    sim::CameraConfig config;
    config.whiteBalanceBusyReads = GetParam();
    sim::CameraCore core(config);
    Line line(core);
    // Writing mode 3 starts the balance; with a parameter of 3, reads 0 to 2 answer 030000 and the
    // fourth answers 010000, and with 0 the first read is already done.
    ASSERT_TRUE(line.Write("01FF0129030000"));
    for (int i = 0; i < GetParam(); ++i) {
        EXPECT_EQ(line.Read("01FF8129000000"), "030000") << "read " << i;
    }
    EXPECT_EQ(line.Read("01FF8129000000"), "010000");
    EXPECT_EQ(line.Read("01FF8129000000"), "010000");
    // When it is done, working memory itself holds mode 1, not just the reply.
    EXPECT_EQ(core.GetHex(0, 0x01, 0x29), "010000");
}

INSTANTIATE_TEST_SUITE_P(BusyReads, WhiteBalanceTest, ::testing::Values(0, 1, 3));

TEST_F(CameraCoreTest, WhiteBalanceRepeatedReplyDoesNotCountAsARead) {
    ASSERT_TRUE(m_line.Write("01FF0129030000"));
    ASSERT_EQ(m_line.Send(std::string(1, ENQ)), kAck);
    EXPECT_EQ(m_line.Send(Frame("01FF8129000000")), kAck + Reply("030000"));
    // With the read at 974 counted, 977 and 978 are the second and third busy answers and 979 is
    // done; had the NAK repeat counted as a read, 978 would already say done.
    EXPECT_EQ(m_line.Send(kNak), Reply("030000"));
    EXPECT_EQ(m_line.Send(kAck), "");
    EXPECT_EQ(m_line.Read("01FF8129000000"), "030000");
    EXPECT_EQ(m_line.Read("01FF8129000000"), "030000");
    EXPECT_EQ(m_line.Read("01FF8129000000"), "010000");
}

TEST_F(CameraCoreTest, WritingAnotherModeStopsTheBalance) {
    ASSERT_TRUE(m_line.Write("01FF0129030000"));
    // Mode 0 written during the balance ends it, so no read turns it into mode 1.
    ASSERT_TRUE(m_line.Write("01FF0129000000"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_line.Read("01FF8129000000"), "000000");
    }
}

TEST_F(CameraCoreTest, RecordKeepsBytesAndFramesUntilCleared) {
    ASSERT_TRUE(m_line.Write("01FF0123010000"));
    EXPECT_EQ(m_line.Send(WithSum("01FF0123010000", "00")), kNak);
    const auto frames = m_core.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].message, "01FF0123010000");
    EXPECT_TRUE(frames[0].checksumGood);
    EXPECT_FALSE(frames[1].checksumGood);

    std::string received, sent;
    // WireLog keeps each byte in both directions with a flag, split here into what the camera
    // received and what it sent.
    for (const sim::WireByte& byte : m_core.WireLog()) {
        (byte.fromCamera ? sent : received).push_back(static_cast<char>(byte.value));
    }
    // Write sends its own ENQ before the frame, while the badly summed frame goes out bare and is
    // still answered.
    EXPECT_EQ(received, ENQ + Frame("01FF0123010000") + WithSum("01FF0123010000", "00"));
    // One ACK for the ENQ, one for the good frame and a NAK for the bad checksum.
    EXPECT_EQ(sent, kAck + kAck + kNak);

    m_core.ClearRecord();
    EXPECT_TRUE(m_core.Frames().empty());
    EXPECT_TRUE(m_core.WireLog().empty());
}

}  // namespace
