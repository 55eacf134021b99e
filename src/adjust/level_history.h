#pragma once

#include <deque>

#include "adjust/level_measurement.h"

// The measurements of one run of the level detection, as the adjustment
// window's chart shows them: the four channel averages and the target level
// of each measurement, so the engineer sees the adjustment converge. A new
// run starts empty.
class CLevelHistory {
public:
    // A run that only measures goes on until the engineer stops it; the
    // chart keeps its latest measurements.
    static constexpr int kMaxPoints = 120;

    struct Point {
        int number;  // 1 for the first measurement of the run
        CLevelMeasurement::Averages averages;
        int target;
    };

    // The level axis: from low to high with a grid line every step.
    struct Scale {
        double low;
        double high;
        double step;
    };

    void Clear();
    void Add(const CLevelMeasurement::Averages& averages, int target);

    const std::deque<Point>& Points() const { return m_points; }
    // Measurements of the run, also those no longer kept.
    int Count() const { return m_count; }

    // A level axis that holds every kept average and target with some room
    // around them, from and to whole steps, never below 0; the target's
    // range 0..255 while there are no points.
    Scale LevelScale() const;
    // The round step (1, 2 or 5 times a power of ten) nearest to span cut
    // into the given number of parts.
    static double RoundStep(double span, int parts);

private:
    std::deque<Point> m_points;
    int m_count = 0;
};
