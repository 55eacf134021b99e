#pragma once

#include <cstdint>

namespace platform {

// A time limit counted from the moment it is made; every wait of the
// transport and the protocol measures its time with one. The test time scale
// (SetTimeoutScale) is applied here and nowhere else, so callers always speak
// in the camera protocol's own milliseconds.
//
// Elapsed time is a difference of 32-bit tick counts, so a tick count that
// wraps during a wait does not end it early.
class Deadline {
public:
    // Ends ms protocol milliseconds from now, scaled for tests.
    explicit Deadline(uint32_t ms);
    // Ends ms real milliseconds from now, never scaled: for pauses that are
    // not protocol time-outs.
    static Deadline Unscaled(uint32_t ms);

    bool Expired() const;
    // Real milliseconds left; 0 once expired.
    uint32_t Remaining() const;
    // Remaining() as a poll() time-out.
    int PollTimeout() const;
    // Whichever of the two ends first.
    Deadline Sooner(const Deadline& other) const;

private:
    Deadline(uint32_t start, uint32_t budget) : m_start(start), m_budget(budget) {}

    uint32_t m_start;
    uint32_t m_budget;  // real milliseconds from m_start
};

}  // namespace platform
