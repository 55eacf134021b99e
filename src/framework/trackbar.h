#pragma once

#include <QSlider>
#include <functional>

#include "framework/scroll_code.h"

// A trackbar moves its own thumb, as the operator expects of a slider; it
// reports each movement with its code once the new position holds, so the
// receiver reads the position it shows. As on a scroll bar, the "up" codes
// and keys (Up, PageUp, Home, Left) move toward the minimum, and so does the
// wheel turned away from the user, a line a notch while it has the focus. A
// drag ends with thumb position and end scroll, a click or key with end
// scroll.
class CTrackbar : public QSlider {
public:
    using Notify = std::function<void(ScrollCode code, int pos)>;

    explicit CTrackbar(QWidget* parent);

    void SetNotify(Notify notify) { m_notify = std::move(notify); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnAction(int action);
    void Report(ScrollCode code);

    Notify m_notify;
    bool m_gesture = false;
    int m_wheelRest = 0;
};
