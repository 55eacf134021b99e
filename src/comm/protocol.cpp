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

// A step's transfer that moved all count bytes, or its failure, which
// becomes the message's last. A short count with no code of its own (a
// serial library's short read) fails with last, the failure the message
// met last: at the least its purge's.
CResult<> MovedAll(const CResult<int>& moved, int count, CFailure& last) {
    if (!moved) {
        last = moved.Error();
        return last;
    }
    if (moved.Value() != count) {
        return last;
    }
    return {};
}

// What a message fails with before any step of it has failed: no answer
// in time. Every way a step falls short leaves a failure of its own first,
// so this is only the floor.
CFailure NoAnswer() {
    return CFailure::Error(kErrTimeout);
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
        return CFailure::Error(kErrTimeout, opened.Detail());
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

bool CProtocol::PastLimit(CFailure& last) {
    // A stop request ends the exchange at its next step as well as inside
    // any wait; the step fails with the time-out code, as for the limits.
    if (StopRequested()) {
        CutShort();
    } else if (!m_budget || !m_budget->Expired()) {
        // A message's budget passing first is the probe's business, not
        // the overall limit's.
        if (!m_limit || !m_limit->Expired()) {
            return false;
        }
        m_stoppedAtLimit = true;
    }
    last = CFailure::Error(kErrTimeout);
    return true;
}

CResult<> CProtocol::WaitAck(std::chrono::milliseconds time, CFailure& last) {
    uint8_t byte = 0;
    if (CResult<> read = MovedAll(Read(&byte, 1, time, Budget()), 1, last); !read) {
        return read;
    }
    if (byte != CWireFormat::ACK) {
        last = CFailure::Error(kErrUnexpected);
        return last;
    }
    return {};
}

CResult<> CProtocol::DeliverMessage(std::string_view message) {
    StartBudget();
    CFailure last = NoAnswer();
    return Deliver(message, last);
}

CResult<> CProtocol::Deliver(std::string_view message, CFailure& last) {
    if (message.size() > static_cast<size_t>(CWireFormat::kMaxMessage)) {
        return CFailure::Error(kErrMessageSize);
    }
    // Nothing starts once stopped, not even the purge: after a message cut
    // short it settles the line, which takes its time.
    if (PastLimit(last)) {
        return last;
    }
    // A stale reply or half a frame from an earlier exchange must not be taken
    // for this one's answer. On the library path there is no queue to purge:
    // its code 3 is the message's last failure until a later step fails, and
    // a short read there fails with it.
    if (CResult<> purged = Purge(kPurgeTxClear | kPurgeRxClear); !purged) {
        last = purged.Error();
    }

    const CWireFormat::CommandFrame frame = CWireFormat::Frame(message);
    bool ready = false;
    for (int attempt = 0; attempt < Attempts() && !ready; ++attempt) {
        if (PastLimit(last)) {
            return last;
        }
        const uint8_t enq = CWireFormat::ENQ;
        ready = MovedAll(Write(&enq, 1, kWritePerByte), 1, last).Ok() &&
                WaitAck(m_probing ? kProbeEnqAck : kEnqAck, last).Ok();
    }
    if (!ready) {
        return last;
    }
    // The handshake is not repeated between frame attempts.
    for (int attempt = 0; attempt < Attempts(); ++attempt) {
        if (PastLimit(last)) {
            return last;
        }
        if (MovedAll(Write(frame.bytes.data(), frame.length, kWritePerByte), frame.length, last)
                .Ok() &&
            WaitAck(kFrameAck, last).Ok()) {
            return {};
        }
    }
    return last;
}

CResult<> CProtocol::SendCommand(RegisterMemory memory, uint8_t command, uint8_t address,
                                 int minimum, int maximum, int value) {
    return DeliverMessage(
        CCommandMessage::Format(memory, command, address, minimum, maximum, value));
}

CResult<> CProtocol::CheckReply(std::span<const uint8_t> frame) {
    const ErrorCode fault = CWireFormat::CheckReply(frame);
    if (fault != kErrNone) {
        return CFailure::Error(fault);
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
CProtocol::ReplyWait CProtocol::WaitForStx(CFailure& last) {
    const platform::Deadline full(kReplyHunt, Time());
    const platform::Deadline hunt = m_budget ? full.Sooner(*m_budget) : full;
    for (;;) {
        if (PastLimit(last)) {
            return ReplyWait::kNextSend;
        }
        if (hunt.Expired()) {
            last = CFailure::Error(kErrTimeout);
            return ReplyWait::kNextSend;
        }
        uint8_t byte = 0;
        if (!MovedAll(Read(&byte, 1, kReplyFirstByte, &hunt), 1, last).Ok()) {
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
    CFailure last = NoAnswer();
    for (int send = 0; send < Attempts(); ++send) {
        if (CResult<> delivered = Deliver(message, last); !delivered) {
            return delivered.Error();
        }
        int badReplies = 0;
        while (badReplies < Attempts()) {
            if (WaitForStx(last) == ReplyWait::kNextSend) {
                break;
            }
            std::array<uint8_t, CWireFormat::kReplyLength> frame{};
            frame[0] = CWireFormat::STX;
            if (!MovedAll(Read(frame.data() + 1, kRest, kReplyRestPerByte, Budget()), kRest, last)
                     .Ok()) {
                break;
            }
            if (CResult<> checked = CheckReply(frame); !checked) {
                last = checked.Error();
                const uint8_t nak = CWireFormat::NAK;
                // The camera sends the reply again, or the wait for it
                // fails: either way the NAK's own fate changes nothing but
                // the failure the send ends with, should it fail.
                static_cast<void>(MovedAll(Write(&nak, 1, kWritePerByte), 1, last));
                ++badReplies;
                continue;
            }
            const uint8_t ack = CWireFormat::ACK;
            if (!MovedAll(Write(&ack, 1, kWritePerByte), 1, last).Ok()) {
                ++badReplies;
                continue;
            }
            return std::string(reinterpret_cast<const char*>(frame.data()) + 1, kReplyData);
        }
    }
    return last;
}

CResult<uint32_t> CProtocol::ReadValue(RegisterMemory memory, uint8_t command, uint8_t address,
                                       int minimum, int maximum) {
    const CResult<std::string> reply =
        Transact(CCommandMessage::Format(memory, command, address, minimum, maximum, 0));
    if (!reply) {
        return reply.Error();
    }
    if (reply.Value().size() != static_cast<size_t>(kReplyData)) {
        return CFailure::Error(kErrReplySize);
    }
    for (char c : reply.Value()) {
        if (!CWireFormat::IsHexDigit(static_cast<uint8_t>(c))) {
            return CFailure::Error(kErrNotHex);
        }
    }
    // The first pair is the least significant byte.
    const std::string_view data(reply.Value());
    const int raw = CWireFormat::LeadingHex(data.substr(0, 2)) +
                    CWireFormat::LeadingHex(data.substr(2, 2)) * 256 +
                    CWireFormat::LeadingHex(data.substr(4, 2)) * 65536;
    return static_cast<uint32_t>(CWireFormat::AdjustByteOrder(command, minimum, maximum, raw));
}
