/*
 * Scales protocol time-outs by the time base's factor and provides the shared real-time base.
 */
#include "platform/time_base.h"

#include <cmath>
#include <utility>

namespace platform {

const TimeBase& TimeBase::Real() {
    static const TimeBase real(1.0);
    return real;
}

TimeBase::TimeBase(double scale, ClockRead now)
    : m_scale(scale > 0 ? scale : 1.0), m_now(std::move(now)) {}

std::chrono::milliseconds TimeBase::Scaled(std::chrono::milliseconds protocolTime) const {
    if (m_scale == 1.0 || protocolTime.count() <= 0) {
        return protocolTime;
    }
    // At scale 0.01, 1500 ms becomes ceil(15.0) = 15 ms and 30 ms becomes ceil(0.3) = 1 ms.
    const double scaled = std::ceil(static_cast<double>(protocolTime.count()) * m_scale);
    return std::chrono::milliseconds(
        scaled < 1 ? 1 : static_cast<std::chrono::milliseconds::rep>(scaled));
}

}  // namespace platform
