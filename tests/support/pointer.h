#pragma once

// The person's mouse as the desktop delivers it: through the top-level
// window, which hands a press to the widget under it and its release to the
// widget that had the press, and past the wait loop's gate on the way. (A
// QTest mouse event sent to a widget skips all that.)

#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "framework/wait_loop.h"

inline void PressOn(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

inline void ReleaseOn(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

// Presses at `at` on widget and lets go holdMs later, from the event loop:
// a short hold lets go while the press's own write is still on the line, as
// a touchpad's tap does. Returns whether the release came while the window
// waited for the camera.
inline bool TapOn(QWidget* widget, QPoint at, int holdMs) {
    bool during = false;
    bool released = false;
    QTimer::singleShot(holdMs, [&] {
        during = CWaitLoop::Waiting();
        ReleaseOn(widget, at);
        released = true;
    });
    PressOn(widget, at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return released; }, 10000));
    return during;
}
