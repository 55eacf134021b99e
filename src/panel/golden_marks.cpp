#include "panel/golden_marks.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

namespace {

// An amber that stands out from the light, dark and high-contrast palettes'
// own colours, and is not the red of an error.
const QColor kMarkColour(230, 126, 0);
constexpr int kMarkWidth = 2;

}  // namespace

CGoldenMarks::CGoldenMarks(QWidget* form) : QWidget(form) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(form->rect());
    form->installEventFilter(this);
    hide();
}

void CGoldenMarks::SetMarked(const std::vector<QWidget*>& controls) {
    m_controls.assign(controls.begin(), controls.end());
    setVisible(!m_controls.empty());
    if (!m_controls.empty()) {
        raise();
    }
    update();
}

void CGoldenMarks::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(kMarkColour, kMarkWidth));
    for (const QPointer<QWidget>& control : m_controls) {
        if (control == nullptr || !control->isVisible()) {
            continue;
        }
        // Just outside the control, where the form shows.
        const QRect around(control->mapTo(parentWidget(), QPoint(0, 0)), control->size());
        painter.drawRect(around.adjusted(-kMarkWidth, -kMarkWidth, kMarkWidth - 1, kMarkWidth - 1));
    }
}

bool CGoldenMarks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}
