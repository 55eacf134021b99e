#include "platform/clock.h"

#include <poll.h>
#include <time.h>

#include <atomic>
#include <cmath>

namespace platform {

namespace {
std::atomic<double> g_timeoutScale{1.0};
}

uint32_t TickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000;
    return static_cast<uint32_t>(ms);
}

void SleepMs(uint32_t ms) {
    const uint32_t start = TickCount();
    uint32_t elapsed = 0;
    // poll() may return early on a signal; keep waiting for the rest.
    while (elapsed < ms) {
        poll(nullptr, 0, static_cast<int>(ms - elapsed));
        elapsed = TickCount() - start;
    }
}

void SetTimeoutScale(double scale) {
    g_timeoutScale = scale > 0 ? scale : 1.0;
}

double TimeoutScale() {
    return g_timeoutScale;
}

uint32_t ScaleTimeout(uint32_t ms) {
    const double scale = g_timeoutScale;
    if (scale == 1.0 || ms == 0) {
        return ms;
    }
    const double scaled = std::ceil(ms * scale);
    return scaled < 1 ? 1 : static_cast<uint32_t>(scaled);
}

}  // namespace platform
