/*
 * Paints a checkable push button. Unchecked, the style draws it as usual. Checked, its button and
 * text colours become the palette's highlight pair, the label moves right and a stroked tick is
 * drawn at the left edge. The constructor also keeps the button from becoming the dialog's default
 * when it takes focus.
 */
#include "framework/push_like_button.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

CPushLikeButton::CPushLikeButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
    setCheckable(true);
    setAutoDefault(false);
}

void CPushLikeButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    if (!isChecked()) {
        painter.drawControl(QStyle::CE_PushButton, opt);
        return;
    }
    // The colours come from the button's current color group, so a disabled or inactive button
    // uses that group's highlight.
    const QPalette::ColorGroup group = opt.palette.currentColorGroup();
    const QColor fill = palette().color(group, QPalette::Highlight);
    const QColor ink = palette().color(group, QPalette::HighlightedText);
    opt.palette.setColor(group, QPalette::Button, fill);
    opt.palette.setColor(group, QPalette::ButtonText, ink);
    // The label moves right by the mark's room, as far as the button has
    // room to spare.
    const int mark = qMax(6, fontMetrics().height() / 2);
    // Worked example: with a font 16 high the mark is 8. A 100-wide button whose text takes 60 has
    // spare 36, so shift is min(36/2-2, 8/2+1) = 5, and the label moves 10 pixels.
    const int spare = width() - fontMetrics().horizontalAdvance(text()) - 4;
    const int shift = qBound(0, spare / 2 - 2, mark / 2 + 1);
    painter.drawPrimitive(QStyle::PE_PanelButtonCommand, opt);
    QStyleOptionButton label = opt;
    label.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    label.rect.adjust(shift * 2, 0, 0, 0);
    painter.drawControl(QStyle::CE_PushButtonLabel, label);

    // A check mark at the left edge.
    QPainterPath tick;
    // The tick spans about 0.9 of the mark's size, sits 3 pixels in from the left, and is centred
    // vertically.
    const double h = mark;
    const QPointF at(3.0, (height() - h) / 2.0);
    tick.moveTo(at + QPointF(0.0, h * 0.55));
    tick.lineTo(at + QPointF(h * 0.35, h * 0.9));
    tick.lineTo(at + QPointF(h * 0.9, h * 0.1));
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, qMax(1.5, h / 5.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    // The focus frame is drawn last, over the highlight fill, and is given that fill as its
    // background colour.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
        focus.backgroundColor = fill;
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
