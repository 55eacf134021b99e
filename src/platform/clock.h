#pragma once

#include <cstdint>

// Millisecond ticks and waits. The protocol counts its deadlines in 32-bit
// milliseconds with wrap-around arithmetic, so the tick count is 32 bits too.
namespace platform {

// Monotonic milliseconds since an arbitrary start; wraps after about 49 days.
uint32_t TickCount();

// Sleeps without spinning. A wait of 0 returns at once.
void SleepMs(uint32_t ms);

// Protocol time-outs pass through ScaleTimeout. Tests set the scale below 1 so
// that a silent camera costs milliseconds; the programs never change it.
void SetTimeoutScale(double scale);
double TimeoutScale();
uint32_t ScaleTimeout(uint32_t ms);

}  // namespace platform
