#include "framework/slider_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWheelEvent>
#include <cstdlib>

#include "framework/wait_loop.h"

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
    if (m_button != Qt::NoButton) {
        // Another button while one is down: Qt's slider ignores it.
        Slider::mousePressEvent(event);
        return;
    }
    OnPress();
    m_button = event->button();
    m_inPress = true;
    Slider::mousePressEvent(event);
    m_inPress = false;
    if (m_button != Qt::NoButton) {
        m_gesture = this->isSliderDown() || this->repeatAction() != QAbstractSlider::SliderNoAction;
        if (!m_gesture) {
            m_button = Qt::NoButton;
        }
        return;
    }
    // Let go, or called off, while the press's own step was on the line.
    // Qt's slider sets its repeat or its drag after that step (QSlider, and
    // a click that jumps the thumb): it hears the end once more, now.
    QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                        event->globalPosition(), event->button(), Qt::NoButton, event->modifiers());
    Slider::mouseReleaseEvent(&release);
    this->setRepeatAction(QAbstractSlider::SliderNoAction);
    if (!CWaitLoop::Busy()) {
        ReportEnd();
    }
}

template <class Slider>
void CSliderControl<Slider>::mouseMoveEvent(QMouseEvent* event) {
    Slider::mouseMoveEvent(event);
    // A drag's step can be on the line when the button comes up.
    if (!CWaitLoop::Busy()) {
        ReportEnd();
    }
}

template <class Slider>
void CSliderControl<Slider>::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != m_button) {
        Slider::mouseReleaseEvent(event);
        return;
    }
    const bool dragging = this->isSliderDown();
    Slider::mouseReleaseEvent(event);
    this->setRepeatAction(QAbstractSlider::SliderNoAction);
    const bool reports = m_gesture || m_inPress;
    m_button = Qt::NoButton;
    m_gesture = false;
    if (reports) {
        EndGesture(dragging);
    }
}

template <class Slider>
void CSliderControl<Slider>::EndGesture(bool dragging) {
    End end;
    // A gesture called off ends where the program last put the thumb.
    if (dragging && !CWaitLoop::CallingOff()) {
        end.letGo = ReleasedAt();
    }
    end.callOffs = CWaitLoop::CallOffCount();
    m_end = end;
    if (!CWaitLoop::Busy()) {
        ReportEnd();
        return;
    }
    // Reported by the handler whose step is on the line, once it is done;
    // or, when the step was another's, once that operation is over.
    CWaitLoop::AfterOperation(this, [this] { ReportEnd(); });
}

template <class Slider>
void CSliderControl<Slider>::ReportEnd() {
    if (!m_end) {
        return;
    }
    const End end = *m_end;
    m_end.reset();
    // An operation that failed or was stopped since takes no more steps.
    if (end.letGo && end.callOffs == CWaitLoop::CallOffCount()) {
        Report(ScrollCode::kThumbPosition, *end.letGo);
    }
    Report(ScrollCode::kEndScroll, this->value());
}

// Qt's repeat timer is the only timer a slider runs.
template <class Slider>
void CSliderControl<Slider>::timerEvent(QTimerEvent* event) {
    if (this->repeatAction() != QAbstractSlider::SliderNoAction) {
        if (m_button == Qt::NoButton) {
            this->setRepeatAction(QAbstractSlider::SliderNoAction);
            return;
        }
        // The step before is still on the line: this one is skipped, not
        // queued, so a held arrow goes no faster than the camera takes it.
        if (CWaitLoop::Busy()) {
            return;
        }
    }
    Slider::timerEvent(event);
    if (!CWaitLoop::Busy()) {
        ReportEnd();
    }
}

// A disabled control hears no release: its gesture ends here (Qt's slider
// stops its own repeat).
template <class Slider>
void CSliderControl<Slider>::changeEvent(QEvent* event) {
    Slider::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !this->isEnabled()) {
        m_button = Qt::NoButton;
        m_gesture = false;
        this->setRepeatAction(QAbstractSlider::SliderNoAction);
    }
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
