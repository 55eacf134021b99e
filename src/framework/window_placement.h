#pragma once

#include <QRect>
#include <QString>

class CPreferences;
class QWidget;

// Where a top-level window opens: where the operator left it last time, or
// at the size it wants in the middle of the screen; either way inside the
// screen's available area (a screen may have changed since), smaller if it
// must. Kept in the preferences' section "Windows" under a key per window.
class CWindowPlacement {
public:
    // wanted moved and cut down so that it lies inside available.
    static QRect Fit(const QRect& wanted, const QRect& available);

    // Places window before it is shown: the stored place under key, or
    // wanted centred on the screen.
    static void Restore(QWidget* window, const CPreferences& prefs, const QString& key,
                        const QSize& wanted);
    // Stores the window's place (its normal one, when maximised).
    static void Save(const QWidget* window, CPreferences& prefs, const QString& key);

    // The available area of the screen that holds point, or of the
    // primary screen.
    static QRect AvailableAt(const QPoint& point);
};
