// The protocol against the simulated camera, over both paths: what goes on
// the wire, and which error code each kind of camera fault leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim_link.h"

namespace {

class ProtocolWire : public ::testing::TestWithParam<LinkKind> {
protected:
    // Opens a camera with the given faults; a fresh CCamera each time.
    void Start(const std::string& faults = "", int model = 730) {
        sim::CameraConfig config;
        config.faults = faults;
        config.model = model;
        m_camera.reset();
        m_link = SimLink::Make(GetParam(), config);
        m_camera = std::make_unique<CCamera>();
        m_camera->SetTimeBase(TestTime());
        ASSERT_TRUE(m_link->Open(*m_camera).Ok());
    }

    std::vector<std::string> Messages() { return ::Messages(m_link->Core()); }

    // Bytes the program sent, in order, once the camera has taken in at
    // least `atLeast` of them (its thread may still be reading the last ones).
    std::string SentBytes(size_t atLeast = 0) {
        for (int i = 0; i < 200 && SentOnce().size() < atLeast; ++i) {
            platform::SleepMs(5);
        }
        return SentOnce();
    }

    std::string SentOnce() {
        std::string out;
        for (const auto& b : m_link->Core().WireLog()) {
            if (!b.fromCamera) {
                out += static_cast<char>(b.value);
            }
        }
        return out;
    }

    int CountSent(uint8_t value) {
        int n = 0;
        for (char c : SentBytes()) {
            n += static_cast<uint8_t>(c) == value;
        }
        return n;
    }

    std::unique_ptr<SimLink> m_link;
    std::unique_ptr<CCamera> m_camera;
};

TEST_P(ProtocolWire, WriteIsEnqFrameAndNothingElse) {
    Start();
    ASSERT_EQ(m_camera->DeliverMessage("01FF0123010000").Kind(), ResultKind::kOk);
    EXPECT_EQ(SentBytes(),
              "\x05\x02"
              "01FF0123010000"
              "\x03"
              "26");
    EXPECT_EQ(m_link->Core().GetHex(1, 0x01, 0x23), "010000");
}

TEST_P(ProtocolWire, ReadIsAcknowledgedAndReturnsTheDataCharacters) {
    Start();
    m_link->Core().SetRaw(0, 0x02, 0x1A, {0x3F, 0x00, 0x00});
    const CResult<std::string> reply = m_camera->Transact("00FF821A000000");
    ASSERT_TRUE(reply.Ok());
    EXPECT_EQ(reply.Value(), "3F0000");
    const std::string expected =
        "\x05\x02"
        "00FF821A000000"
        "\x03"
        "12"
        "\x06";
    EXPECT_EQ(SentBytes(expected.size()), expected);
}

TEST_P(ProtocolWire, LongestMessageIsSentAndALongerOneIsNot) {
    Start();
    const std::string longest(22, 'A');
    // The camera refuses its shape with NAK, so all four frame attempts go out.
    EXPECT_EQ(m_camera->DeliverMessage(longest).Code(), kErrUnexpected);
    EXPECT_EQ(Messages(), std::vector<std::string>(4, longest));
    m_link->Core().ClearRecord();
    EXPECT_EQ(m_camera->DeliverMessage(longest + "A").Code(), kErrMessageSize);
    EXPECT_TRUE(m_link->Core().WireLog().empty());
}

TEST_P(ProtocolWire, ReadValueUndoesTheByteOrder) {
    Start();
    m_link->Core().SetRaw(1, 0x01, 0x1F, {0x04, 0x00, 0x00});
    m_link->Core().SetRaw(1, 0x10, 0x05, {0x34, 0x12, 0x00});
    const CResult<uint32_t> low = m_camera->ReadValue(RegisterMemory::kStored, 0x81, 0x1F, 1, 1024);
    ASSERT_TRUE(low.Ok());
    EXPECT_EQ(low.Value(), 1024u);
    const CResult<uint32_t> wide =
        m_camera->ReadValue(RegisterMemory::kStored, 0x90, 0x05, 0, 0xFFFF);
    ASSERT_TRUE(wide.Ok());
    EXPECT_EQ(wide.Value(), 0x1234u);
}

TEST_P(ProtocolWire, RecoverableFaultsAreRetried) {
    struct Case {
        const char* faults;
        int enqs;    // ENQ bytes the program sent
        int naks;    // NAK bytes the program sent
        int frames;  // frames the camera received
    };
    const Case cases[] = {
        {"bad-ack=1", 2, 0, 1},       // the handshake is tried again
        {"bad-checksum=1", 1, 1, 1},  // NAK, and the camera repeats its reply
        {"bad-checksum=3", 1, 3, 1},
        {"noise=5", 1, 0, 1},  // stray bytes before the reply are skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        Start(c.faults);
        const CResult<std::string> reply = m_camera->Transact("01FF8104000000");
        ASSERT_TRUE(reply.Ok());
        EXPECT_EQ(reply.Value(), "000000");
        EXPECT_EQ(CountSent(0x05), c.enqs);
        EXPECT_EQ(CountSent(0x15), c.naks);
        EXPECT_EQ(static_cast<int>(Messages().size()), c.frames);
    }
}

TEST_P(ProtocolWire, FaultsEndWithTheirErrorCode) {
    const bool pty = GetParam() == LinkKind::kPty;
    struct Case {
        const char* faults;
        ErrorCode code;
    };
    // The library path has no queue to purge, so every message starts with
    // the purge's code 3, and a camera that does not answer leaves that code.
    const Case cases[] = {
        {"silent", pty ? kErrTimeout : kErrPortNotOpen},
        {"garbage", kErrUnexpected},
        {"bad-ack=4", kErrUnexpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        Start(c.faults);
        EXPECT_EQ(m_camera->Transact("01FF8104000000").Code(), c.code);
    }
    Start("silent");
    static_cast<void>(m_camera->DeliverMessage("01FF8104000000"));
    EXPECT_EQ(CountSent(0x05), 4) << "four handshake attempts";
}

TEST_P(ProtocolWire, EveryReplyCorruptedFailsAfterFourNaksASend) {
    Start("bad-checksum=1000");
    // What the program writes, before any purge can drop it on the way.
    std::string written;
    m_camera->SetTraceSink([&](CComm::TraceDirection direction, const uint8_t* data, int count) {
        if (direction == CComm::TraceDirection::kSent) {
            written.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
        }
    });
    const ErrorCode result = m_camera->Transact("01FF8104000000").Code();
    m_camera->SetTraceSink(nullptr);
    // The camera repeats its reply after the fourth NAK as after any other.
    // If that repetition arrives after the next message's purge, it meets
    // the next handshake (code 20); otherwise every send fails on the
    // checksum (code 25).
    EXPECT_TRUE(result == kErrChecksum || result == kErrUnexpected) << result;
    const size_t secondEnq = written.find('\x05', 1);
    ASSERT_NE(secondEnq, std::string::npos);
    EXPECT_EQ(std::count(written.begin(), written.begin() + static_cast<long>(secondEnq), '\x15'),
              4);
}

TEST_P(ProtocolWire, AReplyNobodyWaitedForDoesNotAnswerTheNextMessage) {
    // A read command only delivered, as the manual command window's "Send"
    // does: the camera's reply stays on the line unread.
    Start();
    ASSERT_EQ(m_camera->DeliverMessage("01FF8104000000").Kind(), ResultKind::kOk);
    platform::SleepMs(20);
    EXPECT_EQ(m_camera->DeliverMessage("01FF0123010000").Kind(), ResultKind::kOk);
    const CResult<std::string> reply = m_camera->Transact("01FF8123000000");
    ASSERT_TRUE(reply.Ok());
    EXPECT_EQ(reply.Value(), "010000");
}

TEST_P(ProtocolWire, DroppedLinkIsReportedAndDoesNotHang) {
    Start();
    ASSERT_EQ(m_camera->DeliverMessage("01FF0123010000").Kind(), ResultKind::kOk);
    m_link->DropLink();
    const CResult<std::string> reply = m_camera->Transact("01FF8123000000");
    // A serial device that hangs up is an I/O error; a library just stops
    // delivering bytes.
    EXPECT_EQ(reply.Code(), GetParam() == LinkKind::kPty ? kErrIo : kErrPortNotOpen);
}

TEST_P(ProtocolWire, EndlessNoiseEndsTheTransaction) {
    // A camera that acknowledges but then only chatters must not keep the
    // reply wait going for ever.
    sim::CameraConfig config;
    config.faults = "noise=1000000";  // about four minutes of noise at this speed
    config.baud = 38400;
    m_link = SimLink::Make(GetParam(), config);
    m_camera = std::make_unique<CCamera>();
    m_camera->SetTimeBase(TestTime());
    ASSERT_TRUE(m_link->Open(*m_camera).Ok());
    EXPECT_FALSE(m_camera->Transact("01FF8104000000").Ok());
    EXPECT_GT(CountSent(0x05), 1) << "the first send gave up waiting for the reply";
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ProtocolWire,
                         ::testing::Values(LinkKind::kPty, LinkKind::kLibrary),
                         [](const auto& info) { return LinkName(info.param); });

}  // namespace
