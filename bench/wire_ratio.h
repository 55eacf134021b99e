#pragma once

// A read's wall time against the time its bytes take on the line: every
// byte in both directions, 10 bits each, at the line speed. The camera
// answers at once, so nothing can be faster than this wire limit; the ratio
// says how much the way to it adds.
//
// Another program on the machine can only add time, so the best run shows
// what the program itself costs; the mean is reported beside it.

#include <benchmark/benchmark.h>

class WireRatio {
public:
    // Now, on the monotonic clock.
    static double WallSeconds();

    // One run: its wall time and the bytes it put on the line at baud.
    void AddRun(double wallSeconds, long lineBytes, int baud);

    bool Empty() const { return m_limit <= 0; }
    // Means of the runs so far, and the best run's ratio.
    double MeanWall(const benchmark::State& state) const;
    double MeanLimit(const benchmark::State& state) const;
    double Ratio() const { return m_wall / m_limit; }
    double Best() const { return m_best; }
    // The whole wall time of the runs so far.
    double Wall() const { return m_wall; }

    // The counters wire_limit_s, wall_s, wall_vs_wire and best_vs_wire.
    void Report(benchmark::State& state) const;

private:
    double m_wall = 0;
    double m_limit = 0;
    double m_best = 0;
};
