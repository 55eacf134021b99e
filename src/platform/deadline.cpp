/*
 * Each Deadline keeps a pointer to its time base and an end point on that base's clock. The
 * constructor scales protocol time before adding it to Now(), while Unscaled adds real time as it
 * is. Negative times are first clamped to zero, so such a deadline is expired at once. Later
 * queries compare the end against the same time base's Now().
 */
#include "platform/deadline.h"

#include <algorithm>
#include <climits>

namespace platform {

Deadline::Deadline(std::chrono::milliseconds protocolTime, const TimeBase& time)
    : Deadline(time,
               time.Now() + time.Scaled(std::max(protocolTime, std::chrono::milliseconds(0)))) {}

Deadline Deadline::Unscaled(std::chrono::milliseconds realTime, const TimeBase& time) {
    return Deadline(time, time.Now() + std::max(realTime, std::chrono::milliseconds(0)));
}

bool Deadline::Expired() const {
    return m_time->Now() >= m_end;
}

std::chrono::milliseconds Deadline::Remaining() const {
    const Clock::duration left = m_end - m_time->Now();
    if (left <= Clock::duration::zero()) {
        return std::chrono::milliseconds(0);
    }
    // Rounding up means that 0.3 ms left gives 1 ms, not 0, so a poll on it waits instead of
    // returning at once.
    return std::chrono::ceil<std::chrono::milliseconds>(left);
}

int Deadline::PollTimeout() const {
    const auto left = Remaining().count();
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

Deadline Deadline::Sooner(const Deadline& other) const {
    // End points are compared directly only within one time base; across two, the time left
    // decides.
    if (m_time == other.m_time) {
        return m_end <= other.m_end ? *this : other;
    }
    return Remaining() <= other.Remaining() ? *this : other;
}

}  // namespace platform
