#pragma once

#include <array>

#include "adjust/level_measurement.h"
#include "camera/pixel_gain.h"

class CAdjustPort;

// Where the automatic adjustment stands: its targets and tolerances, the
// sensitivity and pixel gains it works on, and its progress.
struct AdjustmentState {
    static constexpr int kChannels = CLevelMeasurement::kChannels;
    using Gains = std::array<int, kChannels>;  // R, R-G, B-G, B

    int targetLevel = 100;        // wanted GR average, 0..255
    double levelTolerance = 1;    // GR may miss the target by less than this
    double balanceTolerance = 5;  // each channel may miss GR by this much
    int gainLeft = 0;             // standard sensitivity (ADJUST GAIN LEFT)
    Gains pixelGains{};           // shown and written
    Gains cameraPixelGains{};     // as last read from the camera
    CLevelMeasurement::Averages averages{};
    bool autoAdjust = true;   // correct after each measurement
    bool confirming = false;  // counting accepted measurements
    int confirmCount = 0;
    int confirmNeeded = 3;
};

// One step of the automatic adjustment after a measurement: move the
// sensitivity until the GR average meets the target, scale the pixel gains
// until every channel matches GR, and finish after enough accepted
// measurements in a row.
class CAdjustmentStep {
public:
    static constexpr int kMaxSensitivity = 1023;

    explicit CAdjustmentStep(CAdjustPort& port) : m_port(port) {}

    // The sensitivity that brings gr towards target from gainLeft, or -1
    // when gr is already within tolerance of it (accepted).
    static int NextSensitivity(double gr, int target, double tolerance, int gainLeft);
    static bool IsBalanced(const CLevelMeasurement::Averages& averages, double tolerance);
    // The pixel gains that bring every channel to the GR average. Without
    // a GR level there is nothing to match: the gains stay as they are.
    static AdjustmentState::Gains ComputePixelGains(const CLevelMeasurement::Averages& averages,
                                                    const AdjustmentState::Gains& cameraGains);

    // Accepts, or sends the corrected sensitivity and does not accept.
    bool AdjustSensitivity(AdjustmentState& state);
    // The camera's four pixel gains into pixelGains and cameraPixelGains;
    // false, with both as they were, when a byte of them was not read.
    bool ReadPixelGains(AdjustmentState& state);
    // One channel's gain into the stored registers, high byte first.
    void WritePixelGain(int channel, int gain);
    void WritePixelGains(const AdjustmentState& state);

    // Decides on the measurement in state.averages: corrects while
    // adjusting, counts while confirming. True when the adjustment is done.
    // Pixel gains that could not be read are not corrected: nothing is
    // written that was computed from them.
    bool Decide(AdjustmentState& state);

private:
    bool Accepts(AdjustmentState& state);

    CAdjustPort& m_port;
};
