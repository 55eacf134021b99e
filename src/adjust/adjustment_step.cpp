#include "adjust/adjustment_step.h"

#include <algorithm>
#include <cmath>

#include "adjust/adjust_port.h"
#include "camera/pixel_gain.h"
#include "camera/register_map.h"

namespace {

// Beyond this distance from the target the sensitivity is scaled; closer
// it creeps by the distance plus one.
constexpr double kProportionalBand = 0.1;

}  // namespace

int CAdjustmentStep::NextSensitivity(double gr, int target, double tolerance, int gainLeft) {
    const double wanted = target;
    const double difference = std::fabs(gr - wanted);
    if (difference < tolerance) {
        return -1;
    }
    const double ratio = gr / wanted;
    double next = 0;
    if (std::fabs(1 - ratio) > kProportionalBand) {
        // No level at all (ratio 0) is as dark as it gets: full sensitivity.
        // A target of 0 makes the ratio infinite and asks for none.
        next = ratio > 0 ? std::trunc(gainLeft / ratio) : kMaxSensitivity;
    } else if (gr > wanted) {
        next = gainLeft - std::trunc(difference) - 1;
    } else {
        next = gainLeft + std::trunc(difference) + 1;
    }
    if (std::isnan(next)) {
        next = 0;
    }
    return static_cast<int>(std::clamp(next, 0.0, static_cast<double>(kMaxSensitivity)));
}

bool CAdjustmentStep::IsBalanced(const CLevelMeasurement::Averages& averages, double tolerance) {
    for (double average : averages) {
        if (!(std::fabs(average - averages[1]) <= tolerance)) {
            return false;
        }
    }
    return true;
}

AdjustmentState::Gains CAdjustmentStep::ComputePixelGains(
    const CLevelMeasurement::Averages& averages, const AdjustmentState::Gains& cameraGains) {
    AdjustmentState::Gains gains = cameraGains;
    // A GR of 0 would scale every other channel to 0, which then measures
    // 0 and is never corrected again.
    if (!(averages[1] > 0)) {
        return gains;
    }
    for (int k = 0; k < AdjustmentState::kChannels; ++k) {
        // A channel that measured nothing gives no ratio: its gain stays.
        if (!(averages[k] > 0)) {
            continue;
        }
        const double gain = std::trunc(averages[1] / averages[k] * cameraGains[k]);
        gains[k] =
            static_cast<int>(std::clamp(gain, 0.0, static_cast<double>(CPixelGain::kMaximum[k])));
    }
    return gains;
}

bool CAdjustmentStep::AdjustSensitivity(AdjustmentState& state) {
    const int next =
        NextSensitivity(state.averages[1], state.targetLevel, state.levelTolerance, state.gainLeft);
    if (next < 0) {
        return true;
    }
    state.gainLeft = next;
    m_port.WriteSensitivity(next);
    return false;
}

bool CAdjustmentStep::ReadPixelGains(AdjustmentState& state) {
    AdjustmentState::Gains gains{};
    for (int k = 0; k < AdjustmentState::kChannels; ++k) {
        const std::optional<int> high = m_port.ReadRegister(reg::PixelGain(k).high);
        const std::optional<int> low =
            high ? m_port.ReadRegister(reg::PixelGain(k).low) : std::nullopt;
        if (!low) {
            return false;
        }
        gains[k] = CPixelGain::Join(*high, *low);
    }
    state.pixelGains = gains;
    state.cameraPixelGains = gains;
    return true;
}

void CAdjustmentStep::WritePixelGain(int channel, int gain) {
    // Both bytes go out whatever became of the first: the camera's own
    // refusal is reported by the port.
    m_port.WriteRegister(CAdjustPort::kStored, reg::PixelGain(channel).high,
                         CPixelGain::HighByte(gain));
    m_port.WriteRegister(CAdjustPort::kStored, reg::PixelGain(channel).low,
                         CPixelGain::LowByte(gain));
}

void CAdjustmentStep::WritePixelGains(const AdjustmentState& state) {
    for (int k = 0; k < AdjustmentState::kChannels; ++k) {
        WritePixelGain(k, state.pixelGains[k]);
    }
}

// The balance is asked only once the level is accepted.
bool CAdjustmentStep::Accepts(AdjustmentState& state) {
    return AdjustSensitivity(state) && IsBalanced(state.averages, state.balanceTolerance);
}

bool CAdjustmentStep::Decide(AdjustmentState& state) {
    if (state.autoAdjust) {
        if (Accepts(state)) {
            // The measurement that ends the correction is the first of
            // those that confirm it.
            state.autoAdjust = false;
            state.confirming = true;
        } else {
            if (ReadPixelGains(state)) {
                state.pixelGains = ComputePixelGains(state.averages, state.cameraPixelGains);
                WritePixelGains(state);
            }
            state.autoAdjust = true;
        }
    }
    if (state.confirming) {
        ++state.confirmCount;
        if (!Accepts(state)) {
            state.confirming = false;
            state.autoAdjust = true;
            state.confirmCount = 0;
        } else if (state.confirmCount == state.confirmNeeded) {
            return true;
        }
    }
    return false;
}
