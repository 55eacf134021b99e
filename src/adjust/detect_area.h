#pragma once

#include <array>

#include "camera/adjust_model.h"
#include "adjust/adjust_port.h"
#include "camera/register_map.h"

// The detect area of a level measurement, as the camera holds it and as
// the adjustment window shows it. Rows are START X, WIDTH, START Y, HEIGHT
// (reg::kStartX ...). START X and START Y are register values less the
// model's offsets, so the first pixel of the picture shows as 0; WIDTH and
// HEIGHT count register units of two pixels.
class CDetectArea {
public:
    using Values = std::array<int, reg::kDetectAreaRows>;
    struct Range {
        int minimum;
        int maximum;
    };

    // Register units of the area the window sets when it opens.
    static constexpr int kDefaultSize = 30;

    static int Shown(const AdjustModel& model, int row, int registerValue);
    static int RegisterValue(const AdjustModel& model, int row, int shown);
    static Values Shown(const AdjustModel& model, const Values& registers);

    // The register values a row's slider runs over.
    static Range SliderRange(const AdjustModel& model, int row);
    // The area the window starts from: a small one in the middle of the
    // picture.
    static Values Default(const AdjustModel& model);

    // A row's register value as its two writes, high byte first.
    static std::array<RegisterWrite, 2> Writes(int row, int registerValue);
    // A row's register value from its two bytes.
    static int Join(int high, int low) { return high * 256 + low; }
};
