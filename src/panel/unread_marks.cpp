#include "panel/unread_marks.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

// Strong enough to see at a glance, light enough that the captions under
// the hatch stay readable.
constexpr int kHatchAlpha = 120;
constexpr int kHatchSpacing = 7;

// Diagonal lines across area, each a dark and a light one side by side:
// whatever the control's own colour (a face, a highlight, a groove), one
// of the two stands out from it.
void Hatch(QPainter& painter, const QRect& area, QColor ink, QColor paper) {
    ink.setAlpha(kHatchAlpha);
    paper.setAlpha(kHatchAlpha);
    painter.save();
    painter.setClipRect(area);
    for (int d = -area.height(); d < area.width(); d += kHatchSpacing) {
        const QPoint from(area.left() + d, area.bottom());
        const QPoint to(area.left() + d + area.height(), area.top());
        painter.setPen(QPen(paper, 1));
        painter.drawLine(from + QPoint(1, 0), to + QPoint(1, 0));
        painter.setPen(QPen(ink, 1));
        painter.drawLine(from, to);
    }
    painter.restore();
}

}  // namespace

CUnreadMarks::CUnreadMarks(QWidget* form) : QWidget(form) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(form->rect());
    form->installEventFilter(this);
    hide();
}

void CUnreadMarks::SetMarked(const std::vector<QWidget*>& controls) {
    const bool wasVisible = isVisible();
    m_controls.assign(controls.begin(), controls.end());
    setVisible(!m_controls.empty());
    if (!m_controls.empty() && !wasVisible) {
        raise();
    }
    update();
}

bool CUnreadMarks::IsMarked(const QWidget* control) const {
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [control](const QPointer<QWidget>& c) { return c == control; });
}

void CUnreadMarks::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The form's own text and background colours: a pair that is sure to
    // stand apart on any desktop.
    const QPalette& palette = parentWidget()->palette();
    const QColor ink = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor paper = palette.color(QPalette::Active, QPalette::Window);
    for (const QPointer<QWidget>& control : m_controls) {
        if (control == nullptr || !control->isVisible()) {
            continue;
        }
        const QRect area(control->mapTo(parentWidget(), QPoint(0, 0)), control->size());
        Hatch(painter, area, ink, paper);
        // A dashed frame over a plain one of the other colour, so that its
        // dashes show on any face.
        const QRect edge = area.adjusted(0, 0, -1, -1);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(paper, 1));
        painter.drawRect(edge);
        painter.setPen(QPen(ink, 1, Qt::DashLine));
        painter.drawRect(edge);
    }
}

bool CUnreadMarks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}
