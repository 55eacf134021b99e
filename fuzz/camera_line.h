#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comm/wire_format.h"
#include "sim/camera_core.h"

// The simulated camera on an untimed line, driven byte for byte in the
// target's own thread: what an input check lets through is handed to the
// camera exactly as the program would frame it.
class CameraLine {
public:
    CameraLine() = default;

    // ENQ, then the framed message; true when both were acknowledged.
    bool Write(std::string_view message) {
        m_core.ClearRecord();
        return Send({CWireFormat::ENQ}) == std::string(1, CWireFormat::ACK) &&
               Send(Framed(message)) == std::string(1, CWireFormat::ACK);
    }

    // The six data characters of the reply to a read message, acknowledged,
    // or "" when the camera did not answer with one.
    std::string Read(std::string_view message) {
        m_core.ClearRecord();
        if (Send({CWireFormat::ENQ}) != std::string(1, CWireFormat::ACK)) {
            return "";
        }
        const std::string answer = Send(Framed(message));
        if (answer.size() != 1 + CWireFormat::kReplyLength || answer[0] != CWireFormat::ACK ||
            CWireFormat::CheckReply({reinterpret_cast<const uint8_t*>(answer.data()) + 1,
                                     static_cast<size_t>(CWireFormat::kReplyLength)}) != kErrNone) {
            return "";
        }
        Send({CWireFormat::ACK});
        return answer.substr(2, CWireFormat::kReplyData);
    }

    sim::CameraCore& Core() { return m_core; }

private:
    static std::vector<uint8_t> Framed(std::string_view message) {
        const CWireFormat::CommandFrame frame = CWireFormat::Frame(message);
        return {frame.bytes.begin(), frame.bytes.begin() + frame.length};
    }

    std::string Send(const std::vector<uint8_t>& bytes) {
        m_core.Receive(bytes.data(), bytes.size(), m_now);
        std::vector<uint8_t> out;
        m_core.Advance(m_now, &out);
        return std::string(out.begin(), out.end());
    }

    sim::CameraCore m_core;
    sim::SimTime m_now = sim::SimTime() + std::chrono::hours(1);
};
