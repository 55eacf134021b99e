#include "platform/deadline.h"

#include <climits>
#include <cmath>

#include "platform/clock.h"

namespace platform {

namespace {

uint32_t Scaled(uint32_t ms) {
    const double scale = TimeoutScale();
    if (scale == 1.0 || ms == 0) {
        return ms;
    }
    // A scaled time-out never rounds down to nothing.
    const double scaled = std::ceil(ms * scale);
    return scaled < 1 ? 1 : static_cast<uint32_t>(scaled);
}

}  // namespace

Deadline::Deadline(uint32_t ms) : m_start(TickCount()), m_budget(Scaled(ms)) {}

Deadline Deadline::Unscaled(uint32_t ms) {
    return Deadline(TickCount(), ms);
}

bool Deadline::Expired() const {
    return TickCount() - m_start >= m_budget;
}

uint32_t Deadline::Remaining() const {
    const uint32_t elapsed = TickCount() - m_start;
    return elapsed >= m_budget ? 0 : m_budget - elapsed;
}

int Deadline::PollTimeout() const {
    const uint32_t left = Remaining();
    return left > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(left);
}

Deadline Deadline::Sooner(const Deadline& other) const {
    return Remaining() <= other.Remaining() ? *this : other;
}

}  // namespace platform
