#pragma once

#include "framework/slider_control.h"

// A scroll bar whose thumb stays where the program last put it. Arrows,
// trough clicks, drags, keys and the wheel only report what they ask for;
// the receiver decides, writes the camera, and moves the thumb (the control
// set's SetScrollPos) when the write succeeded, so a refused value never
// shows.
//
// Each report carries a code and a position: for the thumb codes the
// position asked for, for all others the thumb's present position. A drag
// reports thumb track for each new position, then thumb position where it
// was let go, then end scroll; a click or key ends with end scroll too. The
// wheel reports one line a notch (line down, toward the maximum, when
// turned away from the user), then end scroll, and only while the bar has
// the focus; otherwise the wheel goes on to the window that scrolls the
// bar's form.
class CScrollBar : public CSliderControl<QScrollBar> {
public:
    CScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void OnAction(int action) override;
    int ReleasedAt() const override { return m_trackPos; }
    void OnPress() override { m_trackPos = value(); }
    // The styles draw no focus on a scroll bar; a keyboard user must see
    // which bar the keys and the wheel move.
    void paintEvent(QPaintEvent* event) override;

private:
    int m_trackPos = 0;  // the last position a drag asked for
};
