#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sim/camera_core.h"

namespace simtest {

inline constexpr char ENQ = 0x05;
inline constexpr char ACK = 0x06;
inline constexpr char NAK = 0x15;
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;

inline std::string Hex2(unsigned value) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", value & 0xFFu);
    return digits;
}

inline unsigned ChecksumOf(std::string_view bytes) {
    unsigned sum = 0;
    for (char c : bytes) {
        sum += static_cast<uint8_t>(c);
    }
    return 255u - (sum & 0xFFu);
}

// STX, the message, ETX and the two checksum digits, as the program frames it.
inline std::string Frame(std::string_view message) {
    std::string frame(1, STX);
    frame += message;
    frame += ETX;
    frame += Hex2(ChecksumOf(frame));
    return frame;
}

// The reply frame a camera sends for six data characters.
inline std::string Reply(std::string_view data) {
    return Frame(data);
}

// Drives a core at a fixed moment on an untimed line: every byte is acted on
// at once and the answer comes back from Send.
class Line {
public:
    explicit Line(sim::CameraCore& core) : m_core(core) {}

    std::string Send(std::string_view bytes) {
        m_core.Receive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), m_now);
        std::vector<uint8_t> out;
        m_core.Advance(m_now, &out);
        return std::string(out.begin(), out.end());
    }

    // A whole write exchange as the program runs it; true when both the ENQ
    // and the frame were acknowledged.
    bool Write(std::string_view message) {
        return Send(std::string(1, ENQ)) == std::string(1, ACK) &&
               Send(Frame(message)) == std::string(1, ACK);
    }

    // A whole read exchange: the six data characters of a good reply, which
    // is then acknowledged, or "" when the camera did not answer properly.
    std::string Read(std::string_view message) {
        if (Send(std::string(1, ENQ)) != std::string(1, ACK)) {
            return "";
        }
        const std::string answer = Send(Frame(message));
        if (answer.size() != 11 || answer[0] != ACK ||
            answer.substr(1) != Reply(answer.substr(2, 6))) {
            return "";
        }
        Send(std::string(1, ACK));
        return answer.substr(2, 6);
    }

    void Wait(sim::SimClock::duration d) { m_now += d; }
    sim::SimTime Now() const { return m_now; }

private:
    sim::CameraCore& m_core;
    sim::SimTime m_now = sim::SimTime() + std::chrono::hours(1);
};

}  // namespace simtest
