#pragma once

#include <cstdint>

// Millisecond ticks and waits. Deadlines (platform/deadline.h) count in
// 32-bit milliseconds with wrap-around arithmetic, so the tick count is 32
// bits too.
namespace platform {

// Monotonic milliseconds since an arbitrary start; wraps after about 49 days.
uint32_t TickCount();

// Sleeps without spinning. A wait of 0 returns at once.
void SleepMs(uint32_t ms);
// The same in microseconds, for pauses shorter than a millisecond.
void SleepUs(uint32_t us);

// The scale of protocol time-outs. Tests set it below 1 so that a silent
// camera costs milliseconds; the programs never change it. Only Deadline
// applies it.
void SetTimeoutScale(double scale);
double TimeoutScale();

}  // namespace platform
