#pragma once

#include <chrono>

namespace bench {

// Seconds on the steady clock, for runs the benches time by hand.
inline double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace bench
