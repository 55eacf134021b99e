/*
 * Checks the fault plan that makes the simulated camera misbehave. It covers parsing of the
 * comma-separated fault text into counts and flags, then each fault's effect on exchanges through
 * a Line wrapped around a CameraCore. Send returns the raw bytes the camera answers, while Write
 * and Read run whole exchanges and give success or the reply data. GetHex, Frames and LinkDropped
 * inspect the core afterwards. SetFaults replaces the plan at run time, and only when the whole
 * text parses.
 */
#include <gtest/gtest.h>

#include "sim/camera_core.h"
#include "sim/fault_plan.h"
#include "sim_test_support.h"

namespace {

using simtest::ACK;
using simtest::ENQ;
using simtest::Frame;
using simtest::Line;
using simtest::NAK;
using simtest::Reply;
using simtest::STX;

const std::string kEnq(1, ENQ);
const std::string kAck(1, ACK);

struct ParseCase {
    const char* text;
    // Whether Parse must accept the text.
    bool ok;
    const char* errorMentions;  // for a refused text
};

// By its text, not as raw bytes, which include the padding.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class FaultParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FaultParseTest, AcceptsTheGrammarAndExplainsRefusals) {
    sim::FaultPlan plan;
    std::string error;
    // Parse reports acceptance as its result and, on refusal, a message that should name the
    // offending item or show the expected form.
    EXPECT_EQ(sim::FaultPlan::Parse(GetParam().text, &plan, &error), GetParam().ok)
        << GetParam().text;
    if (!GetParam().ok) {
        EXPECT_NE(error.find(GetParam().errorMentions), std::string::npos) << error;
    }
}

// An empty text is accepted, and items may carry spaces around them. Flags such as silent and
// garbage take no value, while counts need a non-negative whole number; an overlarge one such as
// 99999999 is refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, FaultParseTest,
    ::testing::Values(ParseCase{"", true, ""}, ParseCase{"silent", true, ""},
                      ParseCase{"noise=3,bad-checksum=1, bad-ack=2 ,drop-after=0", true, ""},
                      ParseCase{"garbage", true, ""}, ParseCase{"hang-up=0,cut-reply=3", true, ""},
                      ParseCase{"lose-reply=2,lose-replies=4", true, ""},
                      ParseCase{"lose-reply", false, "lose-reply=3"},
                      ParseCase{"sleepy", false, "unknown fault 'sleepy'"},
                      ParseCase{"noise", false, "noise=3"}, ParseCase{"noise=", false, "noise"},
                      ParseCase{"noise=-1", false, "noise"}, ParseCase{"noise=2x", false, "noise"},
                      ParseCase{"bad-ack=99999999", false, "bad-ack"},
                      ParseCase{"silent=1", false, "takes no value"},
                      ParseCase{"silent,,garbage", false, "empty item"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FaultParseTest, FieldsTakeTheirValues) {
    sim::FaultPlan plan;
    std::string error;
    ASSERT_TRUE(sim::FaultPlan::Parse(
        "noise=3,bad-checksum=1,bad-ack=2,drop-after=7,hang-up=4,cut-reply=5,silent,garbage", &plan,
        &error));
    EXPECT_EQ(plan.noise, 3);
    EXPECT_EQ(plan.badChecksum, 1);
    EXPECT_EQ(plan.badAck, 2);
    EXPECT_EQ(plan.dropAfter, 7);
    EXPECT_EQ(plan.hangUp, 4);
    EXPECT_EQ(plan.cutReply, 5);
    EXPECT_TRUE(plan.silent);
    EXPECT_TRUE(plan.garbage);
    // A refused text leaves the plan as it was.
    EXPECT_FALSE(sim::FaultPlan::Parse("noise=1,bogus", &plan, &error));
    EXPECT_EQ(plan.noise, 3);
}

class FaultTest : public ::testing::Test {
protected:
    void Faults(const char* text) {
        std::string error;
        ASSERT_TRUE(m_core.SetFaults(text, &error)) << error;
    }

    sim::CameraCore m_core;
    // Declared after m_core, so the core already exists when the line binds to it; members are
    // built in declaration order.
    Line m_line{m_core};
};

TEST_F(FaultTest, SilentCameraAnswersNothingAndDoesNothing) {
    Faults("silent");
    EXPECT_EQ(m_line.Send(kEnq), "");
    EXPECT_EQ(m_line.Send(Frame("01FF0123010000")), "");
    EXPECT_EQ(m_line.Send(Frame("01FF8123000000")), "");
    // The write frame was recorded but not executed, so the register keeps its initial 000000.
    EXPECT_EQ(m_core.GetHex(1, 0x01, 0x23), "000000");
    EXPECT_EQ(m_core.Frames().size(), 2u) << "what arrives is still recorded";
}

TEST_F(FaultTest, NoiseComesBeforeEveryReplyFrameAndIsNeverStx) {
    Faults("noise=5");
    ASSERT_EQ(m_line.Send(kEnq), kAck);
    const std::string first = m_line.Send(Frame("01FF8117000000"));
    // 16 = 1 ACK + 5 noise bytes + 10-byte reply, with the noise between the ACK and the reply.
    ASSERT_EQ(first.size(), 1u + 5u + 10u);
    EXPECT_EQ(first[0], ACK);
    EXPECT_EQ(first.substr(1, 5).find(STX), std::string::npos);
    EXPECT_EQ(first.substr(6), Reply("800000"));
    // A NAK asks for the reply again, and the repeat carries its own 5 noise bytes: 5 + 10 = 15.
    const std::string again = m_line.Send(std::string(1, NAK));
    ASSERT_EQ(again.size(), 15u);
    EXPECT_EQ(again.substr(0, 5).find(STX), std::string::npos);
    EXPECT_EQ(again.substr(5), Reply("800000"));
    EXPECT_EQ(m_line.Send(kEnq), kAck) << "no noise around ACK";
}

TEST_F(FaultTest, BadChecksumSpoilsTheNextRepliesOnly) {
    Faults("bad-checksum=2");
    const std::string good = Reply("800000");
    ASSERT_EQ(m_line.Send(kEnq), kAck);
    const std::string first = m_line.Send(Frame("01FF8117000000"));
    ASSERT_EQ(first.size(), 11u);
    // Bytes 1 to 8 match the good reply's first eight; only the last two bytes differ.
    EXPECT_EQ(first.substr(1, 8), good.substr(0, 8));
    EXPECT_NE(first.substr(9), good.substr(8));
    // The resend that the NAK asks for counts as the second spoiled reply, and the third copy is
    // good, so resends use up the count too.
    const std::string second = m_line.Send(std::string(1, NAK));
    EXPECT_NE(second, good);
    EXPECT_EQ(second.substr(0, 8), good.substr(0, 8));
    EXPECT_EQ(m_line.Send(std::string(1, NAK)), good);
}

TEST_F(FaultTest, BadAckReplacesAcknowledgementsAndTheFrameIsNotTaken) {
    Faults("bad-ack=2");
    // The count also covers ENQ acknowledgements. The ENQ takes the first '?', the frame takes the
    // second, and a frame answered with '?' is not executed.
    EXPECT_EQ(m_line.Send(kEnq), "?");
    EXPECT_EQ(m_line.Send(Frame("01FF0123010000")), "?");
    EXPECT_EQ(m_core.GetHex(1, 0x01, 0x23), "000000");
    EXPECT_EQ(m_line.Send(Frame("01FF0123010000")), kAck);
    EXPECT_EQ(m_core.GetHex(1, 0x01, 0x23), "010000");
}

TEST_F(FaultTest, BadFramesStillGetNakUnderBadAck) {
    Faults("bad-ack=1");
    // A frame the camera refuses is still answered with NAK, and that NAK does not use up the
    // bad-ack count, as the following ENQ shows.
    EXPECT_EQ(m_line.Send(Frame("01FF0923010000")), std::string(1, NAK));
    EXPECT_EQ(m_line.Send(kEnq), "?");
}

TEST_F(FaultTest, DropAfterEndsTheLinkAfterThatManyExecutedFrames) {
    Faults("drop-after=2");
    // Write and Read each run a full exchange, so this is the first executed frame.
    EXPECT_TRUE(m_line.Write("01FF0123010000"));
    EXPECT_FALSE(m_core.LinkDropped());
    EXPECT_EQ(m_line.Read("01FF8123000000"), "010000") << "the second frame is answered in full";
    EXPECT_TRUE(m_core.LinkDropped());
    EXPECT_EQ(m_line.Send(kEnq), "");
    EXPECT_EQ(m_line.Send(Frame("01FF0123000000")), "");
    // The frame sent after the drop got no answer, so the register keeps the value of the first
    // write.
    EXPECT_EQ(m_core.GetHex(1, 0x01, 0x23), "010000");
}

TEST_F(FaultTest, DropAfterZeroDropsAtOnce) {
    Faults("drop-after=0");
    // With zero, the link is down straight after SetFaults, before any exchange.
    EXPECT_TRUE(m_core.LinkDropped());
    EXPECT_EQ(m_line.Send(kEnq), "");
}

TEST_F(FaultTest, HangUpTakesTheLinkDownAtTheEnqAfterThatManyAnswered) {
    Faults("hang-up=1");
    // One whole write exchange is answered, which uses up the count of one.
    EXPECT_TRUE(m_line.Write("01FF0123010000"));
    EXPECT_FALSE(m_core.LinkDropped());
    EXPECT_EQ(m_line.Send(kEnq), "") << "the second ENQ meets a line that is down";
    EXPECT_TRUE(m_core.LinkDropped());
    EXPECT_EQ(m_line.Send(kEnq), "");
}

TEST_F(FaultTest, CutReplyBreaksAReplyOffHalfWayAndTakesTheLinkDown) {
    Faults("cut-reply=1");
    EXPECT_EQ(m_line.Read("01FF8117000000"), "800000") << "the first reply comes whole";
    ASSERT_EQ(m_line.Send(kEnq), kAck);
    // The second reply stops after its first five bytes, right after the frame's ACK.
    EXPECT_EQ(m_line.Send(Frame("01FF8117000000")), kAck + Reply("800000").substr(0, 5));
    EXPECT_TRUE(m_core.LinkDropped());
    EXPECT_EQ(m_line.Send(kEnq), "");
}

TEST_F(FaultTest, LoseReplyLosesRepliesButKeepsTheLinkUp) {
    // One reply lost after one whole one; the read itself is done.
    Faults("lose-reply=1");
    EXPECT_EQ(m_line.Read("01FF8117000000"), "800000");
    ASSERT_EQ(m_line.Send(kEnq), kAck);
    EXPECT_EQ(m_line.Send(Frame("01FF8117000000")), kAck) << "no reply follows";
    EXPECT_FALSE(m_core.LinkDropped());
    EXPECT_EQ(m_line.Read("01FF8117000000"), "800000") << "asked again, it answers";
    // Two in a row, then the camera answers again.
    Faults("lose-reply=0,lose-replies=2");
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(m_line.Send(kEnq), kAck);
        EXPECT_EQ(m_line.Send(Frame("01FF8117000000")), kAck) << i;
    }
    EXPECT_EQ(m_line.Read("01FF8117000000"), "800000");
}

TEST_F(FaultTest, GarbageAnswersEverythingWithOneJunkByte) {
    Faults("garbage");
    const std::string enq = m_line.Send(kEnq);
    ASSERT_EQ(enq.size(), 1u);
    // The junk byte is never ACK, and for a frame never STX, so a client cannot take it for an
    // acknowledgement or the start of a reply.
    EXPECT_NE(enq[0], ACK);
    const std::string frame = m_line.Send(Frame("01FF8123000000"));
    ASSERT_EQ(frame.size(), 1u) << "no reply follows";
    EXPECT_NE(frame[0], ACK);
    EXPECT_NE(frame[0], STX);
    EXPECT_EQ(m_line.Send(Frame("01FF0123010000")).size(), 1u);
    // The write frame answered with junk is not executed.
    EXPECT_EQ(m_core.GetHex(1, 0x01, 0x23), "000000");
}

TEST_F(FaultTest, FaultsChangeAtRunTimeAndUnknownOnesAreRefused) {
    Faults("silent");
    EXPECT_EQ(m_line.Send(kEnq), "");
    std::string error;
    // One unknown item refuses the whole text, and the message names it.
    EXPECT_FALSE(m_core.SetFaults("silent,loud", &error));
    EXPECT_NE(error.find("unknown fault 'loud'"), std::string::npos);
    EXPECT_EQ(m_line.Send(kEnq), "") << "a refused text changes nothing";
    // An empty text clears every fault.
    Faults("");
    EXPECT_EQ(m_line.Send(kEnq), kAck);
}

TEST(FaultConfigTest, FaultsApplyFromTheStart) {
    sim::CameraConfig config;
    // Faults in CameraConfig are parsed at construction, so the first ENQ already meets bad-ack.
    config.faults = "bad-ack=1";
    sim::CameraCore core(config);
    Line line(core);
    EXPECT_EQ(line.Send(kEnq), "?");
    EXPECT_EQ(line.Send(kEnq), kAck);
}

}  // namespace
