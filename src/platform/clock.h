#pragma once

#include <cstdint>

// Millisecond ticks and waits. Deadlines (platform/deadline.h) count on the
// steady clock of their time base; the tick count is for time stamps.
namespace platform {

// Monotonic milliseconds since an arbitrary start; wraps after about 49 days.
uint32_t TickCount();

// Sleeps without spinning. A wait of 0 returns at once.
void SleepMs(uint32_t ms);
// The same in microseconds, for pauses shorter than a millisecond.
void SleepUs(uint32_t us);

// The kernel lets a sleep of this thread run on by up to 50 us so that
// wake-ups can be batched; a line polled every few hundred microseconds
// loses that at every poll. Asks for sleeps that end on time, once per
// thread; the next calls cost nothing.
void KeepShortSleepsShort();

}  // namespace platform
