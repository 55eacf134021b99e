#include "framework/slider_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cstdlib>

template <class Slider>
CSliderControl<Slider>::CSliderControl(Qt::Orientation orientation, QWidget* parent)
    : Slider(orientation, parent) {
    QObject::connect(this, &QAbstractSlider::actionTriggered, this,
                     [this](int action) { OnAction(action); });
}

template <class Slider>
void CSliderControl<Slider>::Report(ScrollCode code, int pos) {
    if (m_notify) {
        m_notify(code, pos);
    }
}

template <class Slider>
void CSliderControl<Slider>::mousePressEvent(QMouseEvent* event) {
    OnPress();
    Slider::mousePressEvent(event);
    m_gesture = this->isSliderDown() || this->repeatAction() != QAbstractSlider::SliderNoAction;
}

template <class Slider>
void CSliderControl<Slider>::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragging = this->isSliderDown();
    Slider::mouseReleaseEvent(event);
    if (!m_gesture) {
        return;
    }
    m_gesture = false;
    if (dragging) {
        Report(ScrollCode::kThumbPosition, ReleasedAt());
    }
    Report(ScrollCode::kEndScroll, this->value());
}

// The keys act alike on every bar and trackbar (Qt's own mapping of Left
// and Right depends on the control's kind).
template <class Slider>
void CSliderControl<Slider>::keyPressEvent(QKeyEvent* event) {
    const std::optional<QAbstractSlider::SliderAction> action = ScrollKeyAction(event->key());
    if (!action || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        Slider::keyPressEvent(event);
        return;
    }
    this->triggerAction(*action);
}

template <class Slider>
void CSliderControl<Slider>::keyReleaseEvent(QKeyEvent* event) {
    if (ScrollKeyAction(event->key()) && !event->isAutoRepeat()) {
        Report(ScrollCode::kEndScroll, this->value());
        return;
    }
    Slider::keyReleaseEvent(event);
}

template <class Slider>
void CSliderControl<Slider>::wheelEvent(QWheelEvent* event) {
    // A control under a pointer that passes over it while the operator
    // scrolls the window must not write the camera: only the focused one
    // takes the wheel, and the window scrolls on.
    if (!this->hasFocus()) {
        m_wheelRest = 0;
        event->ignore();
        return;
    }
    // One notch, one step: each step is a write to the camera.
    const int notches = WheelNotches(*event, m_wheelRest);
    // Turning the wheel away from the user raises the value, whichever way
    // the bar lies.
    const QAbstractSlider::SliderAction step =
        notches > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    for (int i = 0; i < std::abs(notches); ++i) {
        this->triggerAction(step);
    }
    // Each turn is a gesture of its own, as a key press is.
    if (notches != 0) {
        Report(ScrollCode::kEndScroll, this->value());
    }
    event->accept();
}

template class CSliderControl<QScrollBar>;
template class CSliderControl<QSlider>;
