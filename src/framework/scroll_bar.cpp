#include "framework/scroll_bar.h"

#include <QPainter>

CScrollBar::CScrollBar(Qt::Orientation orientation, QWidget* parent)
    : CSliderControl<QScrollBar>(orientation, parent) {
    // No page size: a small square thumb, as the forms were drawn with.
    setPageStep(0);
    // The menu's "Scroll here" would move the thumb behind the program's
    // back; every other entry is at hand on the keyboard.
    setContextMenuPolicy(Qt::PreventContextMenu);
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
