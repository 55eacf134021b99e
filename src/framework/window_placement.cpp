/*
 * Saves window geometry as "x,y,width,height" text in the preferences' "Windows" section and
 * restores it. Restore parses the stored text; when it is absent or unreadable, it centres the
 * wanted size on the screen at the origin. The result is then fitted into the available area of
 * the screen under the rectangle's centre. Save writes the normal geometry, so a maximised window
 * comes back at its unmaximised place.
 */
#include "framework/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "framework/preferences.h"

namespace {

const QString kSection = QStringLiteral("Windows");

// "x,y,width,height"; an empty rectangle for anything else.
QRect Parse(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Empty text splits into one part, so nothing stored also yields QRect(), whose zero size
    // Restore treats as absent.
    if (parts.size() != 4) {
        return {};
    }
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) {
            return {};
        }
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

}  // namespace

QRect CWindowPlacement::Fit(const QRect& wanted, const QRect& available) {
    if (available.isEmpty()) {
        return wanted;
    }
    // Sizes are cut first so clamp's lower bound never exceeds its upper. Example: wanted
    // (1800,100 800x600) in (0,0 1920x1080) keeps 800x600, and x = clamp(1800, 0, 1919+1-800 =
    // 1120) = 1120.
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height());
    const int x = std::clamp(wanted.x(), available.left(), available.right() + 1 - width);
    const int y = std::clamp(wanted.y(), available.top(), available.bottom() + 1 - height);
    return QRect(x, y, width, height);
}

QRect CWindowPlacement::AvailableAt(const QPoint& point) {
    QScreen* screen = QGuiApplication::screenAt(point);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void CWindowPlacement::Restore(QWidget* window, const CPreferences& prefs, const QString& key,
                               const QSize& wanted) {
    QRect place = Parse(prefs.GetString(kSection, key));
    // A non-positive size means nothing usable was stored.
    if (place.width() <= 0 || place.height() <= 0) {
        // QPoint() is the origin: the screen there, else the primary screen.
        const QRect screen = AvailableAt(QPoint());
        place = QRect(QPoint(), wanted);
        place.moveCenter(screen.center());
    }
    // Geometry without the desktop's frame, as Save stores it.
    window->setGeometry(Fit(place, AvailableAt(place.center())));
}

void CWindowPlacement::Save(const QWidget* window, CPreferences& prefs, const QString& key) {
    const QRect place = window->isMaximized() || window->isFullScreen() ? window->normalGeometry()
                                                                        : window->geometry();
    // A window with no size is not saved, so a good stored place is never overwritten with an
    // empty one.
    if (place.width() <= 0 || place.height() <= 0) {
        return;
    }
    prefs.WriteString(kSection, key,
                      QStringLiteral("%1,%2,%3,%4")
                          .arg(place.x())
                          .arg(place.y())
                          .arg(place.width())
                          .arg(place.height()));
}
