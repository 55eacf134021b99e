#pragma once

#include <chrono>

#include "platform/time_base.h"

namespace platform {

// A time limit counted from the moment it is made; every wait of the
// transport and the protocol measures its time with one. The time base's
// scale is applied here and nowhere else, so callers always speak in the
// camera protocol's own milliseconds.
//
// The end is a point of the steady clock, which does not wrap, so a wait is
// never ended early by a counter running over.
class Deadline {
public:
    using Clock = TimeBase::Clock;

    // Ends protocolTime from now, scaled by the time base.
    explicit Deadline(std::chrono::milliseconds protocolTime,
                      const TimeBase& time = TimeBase::Real());
    // Ends realTime from now, never scaled: for pauses that are not
    // protocol time-outs, and for limits a person sets.
    static Deadline Unscaled(std::chrono::milliseconds realTime,
                             const TimeBase& time = TimeBase::Real());

    bool Expired() const;
    // Time left, rounded up to whole milliseconds so that a wait for it
    // never spins; 0 once expired.
    std::chrono::milliseconds Remaining() const;
    // Remaining() as a poll() time-out.
    int PollTimeout() const;
    // Whichever of the two ends first.
    Deadline Sooner(const Deadline& other) const;

private:
    Deadline(const TimeBase& time, Clock::time_point end) : m_time(&time), m_end(end) {}

    const TimeBase* m_time;
    Clock::time_point m_end;
};

}  // namespace platform
