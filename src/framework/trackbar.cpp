#include "framework/trackbar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cstdlib>

CTrackbar::CTrackbar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnAction(action); });
}

void CTrackbar::Report(ScrollCode code) {
    if (m_notify) {
        m_notify(code, value());
    }
}

// Qt reports the action before the value follows the slider position; the
// value is taken over first so that the receiver reads the new one.
void CTrackbar::OnAction(int action) {
    const std::optional<ScrollCode> code = ScrollCodeOf(action);
    setValue(sliderPosition());
    if (code) {
        Report(*code);
    }
}

void CTrackbar::mousePressEvent(QMouseEvent* event) {
    QSlider::mousePressEvent(event);
    m_gesture = isSliderDown() || repeatAction() != SliderNoAction;
}

void CTrackbar::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragging = isSliderDown();
    QSlider::mouseReleaseEvent(event);
    if (!m_gesture) {
        return;
    }
    m_gesture = false;
    if (dragging) {
        Report(ScrollCode::kThumbPosition);
    }
    Report(ScrollCode::kEndScroll);
}

// The keys act alike on every bar and trackbar (Qt's own mapping of Left
// and Right depends on the control's kind).
void CTrackbar::keyPressEvent(QKeyEvent* event) {
    const std::optional<SliderAction> action = ScrollKeyAction(event->key());
    if (!action || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QSlider::keyPressEvent(event);
        return;
    }
    triggerAction(*action);
}

void CTrackbar::keyReleaseEvent(QKeyEvent* event) {
    if (ScrollKeyAction(event->key()) && !event->isAutoRepeat()) {
        Report(ScrollCode::kEndScroll);
        return;
    }
    QSlider::keyReleaseEvent(event);
}

void CTrackbar::wheelEvent(QWheelEvent* event) {
    // As on a scroll bar: only the focused trackbar takes the wheel, a
    // line a notch; otherwise the window under it scrolls.
    if (!hasFocus()) {
        m_wheelRest = 0;
        event->ignore();
        return;
    }
    const int notches = WheelNotches(*event, m_wheelRest);
    const SliderAction step = notches > 0 ? SliderSingleStepSub : SliderSingleStepAdd;
    for (int i = 0; i < std::abs(notches); ++i) {
        triggerAction(step);
    }
    // Each turn is a gesture of its own, as a key press is.
    if (notches != 0) {
        Report(ScrollCode::kEndScroll);
    }
    event->accept();
}
