/*
 * Drives the camera's level detection through the adjustment port. Start sets the measurement up
 * and starts it, and CollectInterval says how long the caller must wait. Read then fetches one
 * byte-wise sum per colour phase and turns each into an average, which Values returns.
 */
#include "adjust/level_measurement.h"

#include <chrono>
#include <cstdio>

#include "adjust/adjust_port.h"
#include "camera/register_map.h"

void CLevelMeasurement::Start(const AdjustModel& model, int frameCount) {
    m_port.WriteRegister(CAdjustPort::kWorking, reg::kDetectMode, 0);
    m_port.WriteRegister(CAdjustPort::kWorking, reg::kChannelSelect, 4);
    // The register takes one less than the frame count, so a frameCount of 10 is written as 9.
    m_port.WriteRegister(CAdjustPort::kWorking, reg::kFrameCount, frameCount - 1);
    // The start register is set to 0 before the 1 below, with the model's pause, if there is one,
    // between the two writes.
    m_port.WriteRegister(CAdjustPort::kWorking, reg::kMeasureStart, 0);
    if (model.pauseBeforeStart > std::chrono::milliseconds(0)) {
        m_port.Pause(model.pauseBeforeStart);
    }
    m_port.WriteRegister(CAdjustPort::kWorking, reg::kMeasureStart, 1);
}

// For 10 frames at 30 frames per second this is 10 * 1000 / 30 = 333 ms, plus collectMargin.
std::chrono::milliseconds CLevelMeasurement::CollectInterval(const AdjustModel& model,
                                                             int frameCount) {
    // Whole milliseconds of the frames, rounded down, then the margin.
    return std::chrono::milliseconds(frameCount * 1000 / model.framesPerSecond) +
           model.collectMargin;
}

bool CLevelMeasurement::Read(int width, int height, int frameCount) {
    Averages averages{};
    for (int k = 0; k < kChannels; ++k) {
        // Without the channel selected the sums are another channel's.
        if (!m_port.WriteRegister(CAdjustPort::kWorking, reg::kChannelSelect, 4 + k)) {
            return false;
        }
        uint64_t sum = 0;
        for (int i = 0; i < reg::kSumBytes; ++i) {
            const std::optional<int> byte = m_port.ReadRegister(reg::kSumFirst + i);
            if (!byte) {
                return false;
            }
            // Bytes come most significant first: bytes 0x01 then 0x02 give 0x0102 = 258.
            sum = sum * 256 + static_cast<uint64_t>(*byte & 0xFF);
        }
        averages[k] = Average(sum, width, height, frameCount);
    }
    m_averages = averages;
    return true;
}

double CLevelMeasurement::Average(uint64_t sum, int width, int height, int frameCount) {
    // Taken in 64 bits, so no area or frame count can overflow it.
    const int64_t samples = static_cast<int64_t>(height) * frameCount * width;
    if (samples <= 0) {
        return 0.0;
    }
    // A sum of 4,000,000 over 100 x 100 pixels and 10 frames is 4,000,000 / 100,000 * 0.25 = 10.0.
    return static_cast<double>(sum) / static_cast<double>(samples) * 0.25;
}

std::string CLevelMeasurement::Text(double average) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.2f", average);
    return text;
}
