#include "framework/scroll_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>

CScrollBar::CScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    // No page size: a small square thumb, as the forms were drawn with.
    setPageStep(0);
    // The menu's "Scroll here" would move the thumb behind the program's
    // back; every other entry is at hand on the keyboard.
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnAction(action); });
}

void CScrollBar::Report(ScrollCode code, int pos) {
    if (m_notify) {
        m_notify(code, pos);
    }
}

// Qt has already moved the slider position for the action but not yet the
// value; putting the position back leaves the thumb where it was, unless the
// receiver sets a new value while it handles the report.
void CScrollBar::OnAction(int action) {
    const std::optional<ScrollCode> code = ScrollCodeOf(action);
    const int asked = sliderPosition();
    setSliderPosition(value());
    if (!code) {
        return;
    }
    if (*code != ScrollCode::kThumbTrack) {
        Report(*code, value());
        return;
    }
    // A drag may pass the same position several times while the thumb stays
    // put; the receiver hears each position once in a row.
    if (asked == m_trackPos) {
        return;
    }
    m_trackPos = asked;
    Report(ScrollCode::kThumbTrack, asked);
}

void CScrollBar::mousePressEvent(QMouseEvent* event) {
    m_trackPos = value();
    QScrollBar::mousePressEvent(event);
    m_gesture = isSliderDown() || repeatAction() != SliderNoAction;
}

void CScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragging = isSliderDown();
    QScrollBar::mouseReleaseEvent(event);
    if (!m_gesture) {
        return;
    }
    m_gesture = false;
    if (dragging) {
        Report(ScrollCode::kThumbPosition, m_trackPos);
    }
    Report(ScrollCode::kEndScroll, value());
}

// The keys act alike on every bar and trackbar (Qt's own mapping of Left
// and Right depends on the control's kind).
void CScrollBar::keyPressEvent(QKeyEvent* event) {
    const std::optional<SliderAction> action = ScrollKeyAction(event->key());
    if (!action || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(*action);
}

void CScrollBar::keyReleaseEvent(QKeyEvent* event) {
    if (ScrollKeyAction(event->key()) && !event->isAutoRepeat()) {
        Report(ScrollCode::kEndScroll, value());
        return;
    }
    QScrollBar::keyReleaseEvent(event);
}

void CScrollBar::wheelEvent(QWheelEvent* event) {
    // A bar under a pointer that passes over it while the operator scrolls
    // the window must not write the camera: only the focused bar takes the
    // wheel, and the window scrolls on.
    if (!hasFocus()) {
        m_wheelRest = 0;
        event->ignore();
        return;
    }
    // One notch, one step: each step is a write to the camera.
    const int notches = WheelNotches(*event, m_wheelRest);
    // Turning the wheel away from the user scrolls toward the top or left.
    const SliderAction step = notches > 0 ? SliderSingleStepSub : SliderSingleStepAdd;
    for (int i = 0; i < std::abs(notches); ++i) {
        triggerAction(step);
    }
    // Each turn is a gesture of its own, as a key press is.
    if (notches != 0) {
        Report(ScrollCode::kEndScroll, value());
    }
    event->accept();
}

void CScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
