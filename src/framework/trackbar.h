#pragma once

#include "framework/slider_control.h"

// A trackbar moves its own thumb, as the operator expects of a slider; it
// reports each movement with its code once the new position holds, so the
// receiver reads the position it shows. As on a scroll bar, the "up" codes
// and keys (Up, PageUp, Home, Left) move toward the minimum; the wheel turned
// away from the user raises the value, a line a notch while it has the
// focus. A drag ends with thumb position and end scroll, a click or key with
// end scroll.
class CTrackbar : public CSliderControl<QSlider> {
public:
    explicit CTrackbar(QWidget* parent);

protected:
    void OnAction(int action) override;
};
