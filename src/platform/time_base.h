#pragma once

#include <chrono>
#include <functional>

namespace platform {

// Where deadlines read the time, and how long a protocol time-out lasts.
//
// The programs use Real(): the steady clock, time-outs as the protocol gives
// them. A test makes its own: a scale below 1 so that a silent camera costs
// milliseconds instead of seconds, or a clock of its own to step time by
// hand. Whoever hands a time base to a connection keeps it alive as long as
// the connection and its deadlines.
class TimeBase {
public:
    using Clock = std::chrono::steady_clock;
    using ClockRead = std::function<Clock::time_point()>;

    // The steady clock at protocol speed.
    static const TimeBase& Real();

    // Protocol time-outs scaled by scale (1 when not above 0); the steady
    // clock unless now reads another.
    explicit TimeBase(double scale, ClockRead now = {});

    Clock::time_point Now() const { return m_now ? m_now() : Clock::now(); }
    double Scale() const { return m_scale; }
    // A protocol time-out as this base counts it: scaled and rounded up to
    // whole milliseconds, never down to nothing.
    std::chrono::milliseconds Scaled(std::chrono::milliseconds protocolTime) const;

private:
    double m_scale;
    ClockRead m_now;
};

}  // namespace platform
