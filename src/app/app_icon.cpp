/*
 * Paints the icon at several pixel sizes and bundles them into one QIcon.
 */
#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap Draw(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 32-unit grid and then scaled, so one drawing serves every size;
    // the transparent fill keeps the corners see-through.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(20, 30, 50), 1.2));
    p.setBrush(QColor(60, 90, 140));
    p.drawRoundedRect(QRectF(3, 9, 22, 16), 2.5, 2.5);
    p.setBrush(QColor(40, 60, 100));
    p.drawRect(QRectF(25, 12, 5, 10));
    p.setBrush(QColor(200, 220, 240));
    p.drawEllipse(QPointF(14, 17), 5.5, 5.5);
    p.setBrush(QColor(30, 40, 60));
    p.drawEllipse(QPointF(14, 17), 2.5, 2.5);
    p.setBrush(QColor(230, 80, 60));
    p.drawEllipse(QPointF(7, 12), 1.2, 1.2);
    return pixmap;
}

}  // namespace

QIcon AppIcon() {
    QIcon icon;
    // QIcon chooses among these four pixmaps for the size it is asked for.
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(Draw(size));
    }
    return icon;
}
