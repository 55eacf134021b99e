/*
 * Turns fuzz input into a queue of steps, each the bytes the camera sends when the program
 * completes one unit, and plays them back through Answer while recording everything sent.
 */
#include "reply_script.h"

#include <algorithm>
#include <array>

#include "comm/wire_format.h"

namespace {

// Head byte of a step: bits 0-3 count raw bytes (0 to 15), 0x10 appends a frame built from the
// next six bytes, 0x20 puts an ACK first, 0x40 writes the checksum in lower case, 0x80 hangs up
// after the step.
constexpr uint8_t kCountMask = 0x0F;
constexpr uint8_t kFrameBit = 0x10;
constexpr uint8_t kAckBit = 0x20;
constexpr uint8_t kLowerBit = 0x40;
constexpr uint8_t kHangUpBit = 0x80;

}  // namespace

ReplyScript::ReplyScript(std::span<const uint8_t> input) {
    size_t at = 0;
    while (at < input.size()) {
        const uint8_t head = input[at++];
        Step step;
        step.hangUp = (head & kHangUpBit) != 0;
        // Clipped to what is left, so head 0x05 with two bytes remaining takes those two.
        const size_t count = std::min<size_t>(head & kCountMask, input.size() - at);
        step.bytes.reserve(1 + count + CWireFormat::kReplyLength);
        if (head & kAckBit) {
            step.bytes.push_back(CWireFormat::ACK);
        }
        step.bytes.insert(step.bytes.end(), input.begin() + at, input.begin() + at + count);
        at += count;
        // With fewer than six bytes left the frame bit is ignored and those bytes are read as
        // further heads.
        if ((head & kFrameBit) && input.size() - at >= 6) {
            const auto frame =
                ReplyFrame(std::span<const uint8_t, 6>(input.data() + at, 6), head & kLowerBit);
            step.bytes.insert(step.bytes.end(), frame.begin(), frame.end());
            at += 6;
        }
        m_steps.push_back(std::move(step));
    }
}

std::vector<uint8_t> ReplyScript::ReplyFrame(std::span<const uint8_t, 6> data, bool lowerCase) {
    std::vector<uint8_t> frame(CWireFormat::kReplyLength);
    frame[0] = CWireFormat::STX;
    std::copy(data.begin(), data.end(), frame.begin() + 1);
    frame[7] = CWireFormat::ETX;
    // The checksum covers STX, the six data bytes and ETX.
    const uint8_t sum = CWireFormat::Checksum(std::span(frame).first(8));
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    frame[8] = static_cast<uint8_t>(digits[sum >> 4]);
    frame[9] = static_cast<uint8_t>(digits[sum & 0x0F]);
    return frame;
}

// A unit is a frame from STX to ETX plus two checksum bytes, or a lone ENQ, ACK or NAK; other
// bytes outside a frame are ignored. Frame state lasts across calls, so a frame split over writes
// counts once.
bool ReplyScript::Answer(std::span<const uint8_t> written, std::vector<uint8_t>& out) {
    for (uint8_t byte : written) {
        if (m_hungUp) {
            break;
        }
        if (m_inFrame) {
            // -1 means ETX not seen yet; after it the count runs down over the two checksum bytes.
            if (m_afterEtx < 0) {
                if (byte == CWireFormat::ETX) {
                    m_afterEtx = 2;
                }
            } else if (--m_afterEtx == 0) {
                m_inFrame = false;
                UnitDone(out);
            }
            continue;
        }
        if (byte == CWireFormat::STX) {
            m_inFrame = true;
            m_afterEtx = -1;
        } else if (byte == CWireFormat::ENQ || byte == CWireFormat::ACK ||
                   byte == CWireFormat::NAK) {
            UnitDone(out);
        }
    }
    return m_hungUp;
}

void ReplyScript::UnitDone(std::vector<uint8_t>& out) {
    // With no steps left the camera stays silent.
    if (m_steps.empty()) {
        return;
    }
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    out.insert(out.end(), step.bytes.begin(), step.bytes.end());
    m_sent.insert(m_sent.end(), step.bytes.begin(), step.bytes.end());
    // Taken from the step just played, so Answer returns true on the call that played it.
    m_hungUp = step.hangUp;
}
