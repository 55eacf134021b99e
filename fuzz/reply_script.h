#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

// A camera that says whatever the fuzzer chose. The input is cut into steps;
// each time the program finishes one of its own units on the line (an ENQ,
// a whole command frame, an ACK or a NAK) the next step's bytes go back.
// Once the steps run out the camera stays silent.
//
// A step starts with one byte:
//   bits 0-3  that many bytes follow and are sent as they stand
//   bit 4     then a well-formed reply frame around the next six bytes
//   bit 5     an ACK goes first
//   bit 6     the frame's checksum digits in lower case
//   bit 7     the link goes down once the step is sent
// An input that ends inside a step sends what it has of it.
class ReplyScript {
public:
    struct Step {
        std::vector<uint8_t> bytes;
        bool hangUp = false;
    };

    ReplyScript() = default;
    explicit ReplyScript(std::span<const uint8_t> input);

    // Takes bytes the program wrote and appends the answers of every unit
    // they complete to out. True once a step has taken the link down; what
    // follows is not answered.
    bool Answer(std::span<const uint8_t> written, std::vector<uint8_t>& out);

    // Every byte the camera sent so far.
    const std::vector<uint8_t>& Sent() const { return m_sent; }
    bool HungUp() const { return m_hungUp; }

    // A reply frame around six data characters, as a camera sends it.
    static std::vector<uint8_t> ReplyFrame(std::span<const uint8_t, 6> data, bool lowerCase);

private:
    void UnitDone(std::vector<uint8_t>& out);

    std::deque<Step> m_steps;
    std::vector<uint8_t> m_sent;
    bool m_hungUp = false;
    bool m_inFrame = false;
    int m_afterEtx = -1;  // checksum digits still due after ETX; -1 before ETX
};
