#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "camera/adjust_model.h"

class CAdjustPort;

// One level measurement of the camera: it integrates the four colour phases
// of the sensor (R, GR, GB, B) over the detect area and a number of frames,
// and the program turns the four 48-bit sums into average levels.
class CLevelMeasurement {
public:
    static constexpr int kChannels = 4;
    using Averages = std::array<double, kChannels>;

    explicit CLevelMeasurement(CAdjustPort& port) : m_port(port) {}

    // Starts a measurement of frameCount frames.
    void Start(const AdjustModel& model, int frameCount);
    // How long after Start the sums are ready.
    static std::chrono::milliseconds CollectInterval(const AdjustModel& model, int frameCount);
    // Reads the four sums and turns them into averages over an area of
    // width x height pixels (as shown: twice the register values). False,
    // with the averages as they were, when any exchange of it failed: a sum
    // with a byte that was not read is no measurement.
    bool Read(int width, int height, int frameCount);

    // The average level of a sum over width x height pixels and frameCount
    // frames, four samples a pixel. An empty area averages 0.
    static double Average(uint64_t sum, int width, int height, int frameCount);
    // "%3.2f" of an average.
    static std::string Text(double average);

    const Averages& Values() const { return m_averages; }
    void Clear() { m_averages = {}; }

private:
    CAdjustPort& m_port;
    Averages m_averages{};
};
