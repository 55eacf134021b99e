#include "framework/up_down.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimerEvent>
#include <QWheelEvent>
#include <cstdlib>

#include "framework/scroll_code.h"
#include "framework/wait_loop.h"

namespace {

// How long an arrow must be held before it repeats, and how often it then
// steps, in milliseconds.
constexpr int kRepeatDelay = 500;
constexpr int kRepeatInterval = 50;

}  // namespace

CUpDown::CUpDown(QWidget* parent) : QAbstractSlider(parent) {
    setOrientation(Qt::Vertical);
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnAction(action); });
}

QSize CUpDown::sizeHint() const {
    return QSize(16, 22);
}

QRect CUpDown::ArrowRect(Arrow arrow) const {
    const int half = height() / 2;
    return arrow == Arrow::kUp ? QRect(0, 0, width(), half)
                               : QRect(0, half, width(), height() - half);
}

void CUpDown::OnAction(int action) {
    int delta = 0;
    if (action == SliderSingleStepAdd) {
        delta = 1;
    } else if (action == SliderSingleStepSub) {
        delta = -1;
    }
    if (delta != 0 && m_notify) {
        m_notify(delta);
    }
}

void CUpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (Arrow arrow : {Arrow::kUp, Arrow::kDown}) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = ArrowRect(arrow);
        button.state |= m_pressed == arrow ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption mark = button;
        mark.rect = button.rect.adjusted(2, 1, -2, -1);
        style()->drawPrimitive(
            arrow == Arrow::kUp ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
            &mark, &painter, this);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void CUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed =
        ArrowRect(Arrow::kUp).contains(event->position().toPoint()) ? Arrow::kUp : Arrow::kDown;
    const SliderAction step = m_pressed == Arrow::kUp ? SliderSingleStepAdd : SliderSingleStepSub;
    update();
    triggerAction(step);
    // Let go, or called off, while the step was taken.
    if (m_pressed == Arrow::kNone) {
        return;
    }
    setRepeatAction(step, kRepeatDelay, kRepeatInterval);
}

void CUpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setRepeatAction(SliderNoAction);
    m_pressed = Arrow::kNone;
    update();
}

// The repeat timer is the only timer the control runs.
void CUpDown::timerEvent(QTimerEvent* event) {
    if (repeatAction() != SliderNoAction) {
        if (m_pressed == Arrow::kNone) {
            setRepeatAction(SliderNoAction);
            return;
        }
        // The step before is still on the line: skipped, not queued.
        if (CWaitLoop::Busy()) {
            return;
        }
    }
    QAbstractSlider::timerEvent(event);
}

// A disabled control hears no release.
void CUpDown::changeEvent(QEvent* event) {
    QAbstractSlider::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        setRepeatAction(SliderNoAction);
        m_pressed = Arrow::kNone;
        update();
    }
}

void CUpDown::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            triggerAction(SliderSingleStepAdd);
            break;
        case Qt::Key_Down:
            triggerAction(SliderSingleStepSub);
            break;
        default:
            // Tab, Enter, Escape and the rest belong to the dialog.
            event->ignore();
    }
}

// One step per notch, whatever the desktop's line count: each step is a
// whole new value, such as the next serial number.
void CUpDown::wheelEvent(QWheelEvent* event) {
    const int notches = WheelNotches(*event, m_wheelRest);
    for (int i = 0; i < std::abs(notches); ++i) {
        triggerAction(notches > 0 ? SliderSingleStepAdd : SliderSingleStepSub);
    }
    event->accept();
}
