#pragma once

#include <chrono>

// What the adjustment window does differently for a camera model: its part
// of the model's row (see CameraModel).
struct AdjustModel {
    // The camera's START X / START Y register values minus these are the
    // values shown; the sliders run from the offset over the span.
    int xOffset;
    int yOffset;
    int startXSpan;
    int startYSpan;
    int widthMax;  // WIDTH and HEIGHT sliders run from 1
    int heightMax;
    int defaultStartX;  // register values of the detect area the window sets
    int defaultStartY;
    int frameCount;  // frames integrated per measurement
    // The measurement takes frameCount frames at this rate plus a margin.
    int framesPerSecond;
    std::chrono::milliseconds collectMargin;
    // The sensor needs a rest before it starts.
    std::chrono::milliseconds pauseBeforeStart;
    bool gainRight;  // a second sensor half with its own sensitivity
};
