/*
 * Formats the texts beside the bars: plain numbers, decibels at a fixed step, and exposure times
 * whose steps map onto decades of microseconds.
 */
#include "panel/value_text.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kStepsPerDecade = kExposureStepsPerDecade;
// Decade 4 starts at 10^5 us, one tenth of a second; decade 5 starts at one second.
constexpr int kTenthOfSecond = 4 * kStepsPerDecade;
constexpr int kOneSecond = 5 * kStepsPerDecade;
constexpr double kMicroseconds = 1000000.0;

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

}  // namespace

std::string NumberText(int value) {
    return Format(" %d ", value);
}

std::string DecibelText(int value) {
    return Format("%2.4f dB", value * kDecibelsPerStep);
}

double ExposureMicroseconds(int value) {
    const int decade = value / kStepsPerDecade;
    const int step = value % kStepsPerDecade;
    // Example: 384 is decade 1, step 128, so (1 + 4.5) * 100 = 550 us; 0 gives 10 us.
    return (1.0 + 9.0 * step / kStepsPerDecade) * std::pow(10.0, static_cast<double>(decade + 1));
}

std::string ExposureText(int value) {
    const double micros = ExposureMicroseconds(value);
    if (value < kTenthOfSecond) {
        return Format("1/%.2f sec", kMicroseconds / micros);
    }
    if (value < kOneSecond) {
        return Format("1/%.3f sec", kMicroseconds / micros);
    }
    return Format("%.2f sec", micros / kMicroseconds);
}
