#pragma once

#include <QScrollBar>
#include <QSlider>
#include <functional>
#include <optional>

#include "framework/scroll_code.h"

// What a form's scroll bars and trackbars share: the same keys whatever
// their orientation, a wheel that only the focused control takes, one line
// a notch, and reports of each gesture with its end. Slider is QScrollBar
// or QSlider; the two differ only in who moves the thumb, which the derived
// classes decide in OnAction.
//
// A drag ends with thumb position, then end scroll; a click, a key or a
// wheel turn ends with end scroll.
//
// A press on an arrow or the trough takes its step at once, and each step
// is a write to the camera; a quick tap's release comes while that write is
// still on the line (the wait loop lets it through). So the control holds
// to one rule: it repeats only while its button is down on it, and never
// while a step is still on the line; a release that comes during the step
// ends the gesture as soon as the step is done, so one tap is one step. An
// operation that fails or is stopped ends the gesture (the wait loop calls
// it off), and its end then carries no position. The end of a gesture that
// comes while an operation runs is reported once it is over.
template <class Slider>
class CSliderControl : public Slider {
public:
    using Notify = std::function<void(ScrollCode code, int pos)>;

    void SetNotify(Notify notify) { m_notify = std::move(notify); }

protected:
    CSliderControl(Qt::Orientation orientation, QWidget* parent);

    // Qt's slider action, before the value follows the slider position.
    virtual void OnAction(int action) = 0;
    // Where a drag that ends reports the thumb to have been let go.
    virtual int ReleasedAt() const { return this->value(); }
    // A mouse press begins; called before Qt handles it.
    virtual void OnPress() {}

    void Report(ScrollCode code, int pos);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The end of a mouse gesture, waiting for the step on the line.
    struct End {
        std::optional<int> letGo;  // a drag's last position
        int callOffs = 0;          // CWaitLoop::CallOffCount() when it came
    };

    void EndGesture(bool dragging);
    void ReportEnd();

    Notify m_notify;
    Qt::MouseButton m_button = Qt::NoButton;  // down on this control
    bool m_gesture = false;                   // a mouse press that reports its end
    bool m_inPress = false;                   // inside the press's own step
    std::optional<End> m_end;
    int m_wheelRest = 0;  // eighths of a degree short of a notch
};

extern template class CSliderControl<QScrollBar>;
extern template class CSliderControl<QSlider>;
