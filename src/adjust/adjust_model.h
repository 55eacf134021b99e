#pragma once

// What the adjustment window does differently per camera model, one row a
// model so the three can be read side by side.
struct AdjustModel {
    int model;  // the program's model code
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
    int collectMarginMs;
    int pauseBeforeStartMs;  // the sensor needs a rest before it starts
    bool gainRight;          // a second sensor half with its own sensitivity

    // The row of a model code; an unknown code gets the WX-LM260's row.
    static const AdjustModel& For(int model);
};
