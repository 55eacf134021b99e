/*
 * Turns each run's wall time and byte count into a wire limit and sums both across runs; the means
 * divide by state.iterations(), so AddRun must be called once for every iteration.
 */
#include "wire_ratio.h"

#include <time.h>

double WireRatio::WallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void WireRatio::AddRun(double wallSeconds, long lineBytes, int baud) {
    // Ten bits per byte at baud bits per second, e.g. 960 bytes at 9600 baud gives 1.0 s; m_best
    // of 0 means no run yet.
    const double limit = static_cast<double>(lineBytes) * 10.0 / baud;
    m_wall += wallSeconds;
    m_limit += limit;
    if (m_best == 0 || wallSeconds / limit < m_best) {
        m_best = wallSeconds / limit;
    }
}

double WireRatio::MeanWall(const benchmark::State& state) const {
    return m_wall / static_cast<double>(state.iterations());
}

double WireRatio::MeanLimit(const benchmark::State& state) const {
    return m_limit / static_cast<double>(state.iterations());
}

void WireRatio::Report(benchmark::State& state) const {
    state.counters["wire_limit_s"] = MeanLimit(state);
    state.counters["wall_s"] = MeanWall(state);
    state.counters["wall_vs_wire"] = Ratio();
    state.counters["best_vs_wire"] = m_best;
}
