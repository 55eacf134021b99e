#include "comm/protocol.h"

#include <array>
#include <chrono>

#include "platform/deadline.h"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kEnqAck{1000};
constexpr milliseconds kFrameAck{3000};
constexpr milliseconds kWritePerByte{1000};
constexpr milliseconds kReplyFirstByte{4000};
constexpr milliseconds kReplyRestPerByte{1000};
constexpr milliseconds kReplyHunt = 4 * kReplyFirstByte;

// Whether a transfer moved all count bytes. One that fell short has its
// code in the register already (or, on a library line, the purge's before
// it), which is what the exchange then fails with.
bool MovedAll(const CResult<int>& moved, int count) {
    return moved.Ok() && moved.Value() == count;
}

}  // namespace

CResult<> CProtocol::OpenPort(int port, int baud) {
    return Opened(Open(port, baud, 8, 0, 0));
}

CResult<> CProtocol::OpenDevicePort(const std::string& path, int baud) {
    return Opened(OpenDevice(path, baud, 8, 0, 0));
}

CResult<> CProtocol::Opened(CResult<> opened) {
    // A connection the overall limit cut short (a network port that did
    // not answer in time) ends the run as any other step past the limit.
    if (!opened && m_limit && m_limit->Expired()) {
        m_stoppedAtLimit = true;
        return Record(kErrTimeout, opened.Detail());
    }
    return opened;
}

void CProtocol::SetOverallLimit(std::optional<platform::Deadline> limit) {
    m_limit = limit;
    m_stoppedAtLimit = false;
    SetConnectLimit(limit);
}

void CProtocol::StartBudget() {
    m_budget.reset();
    if (m_probing) {
        m_budget.emplace(kProbeBudget, Time());
    }
}

bool CProtocol::PastLimit() {
    // A stop request ends the exchange at its next step as well as inside
    // any wait; the code recorded is the time-out's, as for the limits.
    if (StopRequested()) {
        CutShort();
        SetError(kErrTimeout);
        return true;
    }
    if (m_budget && m_budget->Expired()) {
        SetError(kErrTimeout);
        return true;
    }
    if (!m_limit || !m_limit->Expired()) {
        return false;
    }
    m_stoppedAtLimit = true;
    SetError(kErrTimeout);
    return true;
}

CFailure CProtocol::Kept() {
    // Every way a step falls short records a code first; should one ever
    // not, the exchange still fails, as one that got no answer in time.
    if (GetError() == kErrNone) {
        return Record(kErrTimeout);
    }
    return CFailure::Error(GetError(), GetErrorDetail());
}

CResult<> CProtocol::WaitAck(std::chrono::milliseconds time) {
    uint8_t byte = 0;
    if (!MovedAll(Read(&byte, 1, time, Budget()), 1)) {
        return Kept();
    }
    if (byte != CWireFormat::ACK) {
        return Record(kErrUnexpected);
    }
    return {};
}

CResult<> CProtocol::DeliverMessage(std::string_view message) {
    StartBudget();
    return Deliver(message);
}

CResult<> CProtocol::Deliver(std::string_view message) {
    if (message.size() > static_cast<size_t>(CWireFormat::kMaxMessage)) {
        return Record(kErrMessageSize);
    }
    // Nothing starts once stopped, not even the purge: after a message cut
    // short it settles the line, which takes its time.
    if (PastLimit()) {
        return Kept();
    }
    // A stale reply or half a frame from an earlier exchange must not be taken
    // for this one's answer. On the library path there is no queue to purge:
    // the code that records stays, and a short read there fails with it.
    static_cast<void>(Purge(kPurgeTxClear | kPurgeRxClear));

    const CWireFormat::CommandFrame frame = CWireFormat::Frame(message);
    bool ready = false;
    for (int attempt = 0; attempt < Attempts() && !ready; ++attempt) {
        if (PastLimit()) {
            return Kept();
        }
        const uint8_t enq = CWireFormat::ENQ;
        ready = MovedAll(Write(&enq, 1, kWritePerByte), 1) &&
                WaitAck(m_probing ? kProbeEnqAck : kEnqAck).Ok();
    }
    if (!ready) {
        return Kept();
    }
    // The handshake is not repeated between frame attempts.
    for (int attempt = 0; attempt < Attempts(); ++attempt) {
        if (PastLimit()) {
            return Kept();
        }
        if (MovedAll(Write(frame.bytes.data(), frame.length, kWritePerByte), frame.length) &&
            WaitAck(kFrameAck).Ok()) {
            return {};
        }
    }
    return Kept();
}

CResult<> CProtocol::SendCommand(RegisterMemory memory, uint8_t command, uint8_t address,
                                 int minimum, int maximum, int value) {
    return DeliverMessage(
        CCommandMessage::Format(memory, command, address, minimum, maximum, value));
}

CResult<> CProtocol::CheckReply(std::span<const uint8_t> frame) {
    const ErrorCode fault = CWireFormat::CheckReply(frame);
    if (fault != kErrNone) {
        return Record(fault);
    }
    return {};
}

// Waits for the STX that starts a reply, discarding anything else.
//
// Each read waits up to 4 s for one byte, as the camera may take that long to
// start a reply, and a stray byte is discarded before the next read. Two
// bounds keep a bad line from holding the program for ever: a read that
// fails in any way (time-out, a line error on a serial port, a short count
// from a serial library) ends the wait for this send, and stray bytes are
// discarded for at most 16 s in all. So one wait takes at most 16 s, one
// send at most 4 x (16 s + 9 s) after its delivery, and Transact ends after
// at most four sends. While probing, the message's budget bounds the hunt.
// A stop request ends it at once: the read under way wakes for it, and a
// stream of stray bytes is never read past it.
CProtocol::ReplyWait CProtocol::WaitForStx() {
    const platform::Deadline full(kReplyHunt, Time());
    const platform::Deadline hunt = m_budget ? full.Sooner(*m_budget) : full;
    for (;;) {
        if (PastLimit()) {
            return ReplyWait::kNextSend;
        }
        if (hunt.Expired()) {
            SetError(kErrTimeout);
            return ReplyWait::kNextSend;
        }
        uint8_t byte = 0;
        if (!MovedAll(Read(&byte, 1, kReplyFirstByte, &hunt), 1)) {
            return ReplyWait::kNextSend;
        }
        if (byte == CWireFormat::STX) {
            return ReplyWait::kGot;
        }
    }
}

CResult<std::string> CProtocol::Transact(std::string_view message) {
    constexpr int kRest = CWireFormat::kReplyLength - 1;
    StartBudget();
    for (int send = 0; send < Attempts(); ++send) {
        if (CResult<> delivered = Deliver(message); !delivered) {
            return delivered.Error();
        }
        int badReplies = 0;
        while (badReplies < Attempts()) {
            if (WaitForStx() == ReplyWait::kNextSend) {
                break;
            }
            std::array<uint8_t, CWireFormat::kReplyLength> frame{};
            frame[0] = CWireFormat::STX;
            if (!MovedAll(Read(frame.data() + 1, kRest, kReplyRestPerByte, Budget()), kRest)) {
                break;
            }
            if (!CheckReply(frame).Ok()) {
                const uint8_t nak = CWireFormat::NAK;
                // The camera sends the reply again, or the wait for it
                // fails: either way the NAK's own fate changes nothing.
                static_cast<void>(Write(&nak, 1, kWritePerByte));
                ++badReplies;
                continue;
            }
            const uint8_t ack = CWireFormat::ACK;
            if (!MovedAll(Write(&ack, 1, kWritePerByte), 1)) {
                ++badReplies;
                continue;
            }
            return std::string(reinterpret_cast<const char*>(frame.data()) + 1, kReplyData);
        }
    }
    return Kept();
}

CResult<uint32_t> CProtocol::ReadValue(RegisterMemory memory, uint8_t command, uint8_t address,
                                       int minimum, int maximum) {
    const CResult<std::string> reply =
        Transact(CCommandMessage::Format(memory, command, address, minimum, maximum, 0));
    if (!reply) {
        return reply.Error();
    }
    if (reply.Value().size() != static_cast<size_t>(kReplyData)) {
        return Record(kErrReplySize);
    }
    for (char c : reply.Value()) {
        if (!CWireFormat::IsHexDigit(static_cast<uint8_t>(c))) {
            return Record(kErrNotHex);
        }
    }
    // The first pair is the least significant byte.
    const std::string_view data(reply.Value());
    const int raw = CWireFormat::LeadingHex(data.substr(0, 2)) +
                    CWireFormat::LeadingHex(data.substr(2, 2)) * 256 +
                    CWireFormat::LeadingHex(data.substr(4, 2)) * 65536;
    return static_cast<uint32_t>(CWireFormat::AdjustByteOrder(command, minimum, maximum, raw));
}
