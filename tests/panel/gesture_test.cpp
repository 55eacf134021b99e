// The form's bars by the person's hand, against the simulated camera at
// 9600 baud, where a write is on the line for tens of milliseconds: a tap
// on an arrow or the trough is one step and one write whenever the button
// comes up (after 0, 10 or 120 ms, during the write or after it), a held
// button repeats and stops when let go, and a write that fails or a Stop
// ends the repeat though the button is still down. The mouse goes through
// the window, as the desktop delivers it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "framework/wait_loop.h"
#include "panel_fixture.h"
#include "pointer.h"
#include "scroll_bar_parts.h"
#include "session/camera_session.h"

namespace {

using namespace res;
using namespace res::form;

class BarGestureTest : public PanelTest {
protected:
    // The WX-LM730 at 9600 baud, its gain and partial-scan bars free.
    void StartSlow() {
        sim::CameraConfig config;
        config.baud = 9600;
        StartWith(kModelLM730, config);
        Show({{kSetAgc, kAlcOff},
              {kSetGainLevel, 200},
              {kSetBlackLevel, 100},
              {kSetPartialScan, 1},
              {kSetPartialStart, 300},
              {kSetPartialWidth, 600}});
        QWidget* frame = app->MainFrame();
        frame->resize(1100, 900);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }

    CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(app->MainFrame()); }

    QScrollBar* Bar(int id) { return qobject_cast<QScrollBar*>(Controls().Item(id)); }

    // Where a part of a bar lies, as the style draws it now; in view.
    QPoint PartOf(int id, QStyle::SubControl part) {
        QScrollBar* bar = Bar(id);
        view->ensureWidgetVisible(bar);
        return ScrollBarPart(bar, part).center();
    }

    // The value text shows what the form shows for the bar's value.
    void ExpectTextFollows(int bar, int text) {
        const QString shown = Text(text);
        Refresh();
        EXPECT_EQ(Text(text), shown) << bar;
        EXPECT_EQ(Controls().ScrollPos(bar), Bar(bar)->value());
    }

    struct Part {
        const char* name;
        int bar;
        int text;
        int setting;
        QStyle::SubControl part;
        int step;
    };

    static std::vector<Part> Parts() {
        return {
            {"gain, right arrow", IDC_GAIN_BAR, IDC_GAIN_TEXT, kSetGainLevel,
             QStyle::SC_ScrollBarAddLine, 1},
            {"gain, left arrow", IDC_GAIN_BAR, IDC_GAIN_TEXT, kSetGainLevel,
             QStyle::SC_ScrollBarSubLine, -1},
            {"gain, trough right", IDC_GAIN_BAR, IDC_GAIN_TEXT, kSetGainLevel,
             QStyle::SC_ScrollBarAddPage, 10},
            {"gain, trough left", IDC_GAIN_BAR, IDC_GAIN_TEXT, kSetGainLevel,
             QStyle::SC_ScrollBarSubPage, -10},
            {"START, down arrow", IDC_START_BAR, IDC_START_TEXT, kSetPartialStart,
             QStyle::SC_ScrollBarAddLine, 1},
            {"START, up arrow", IDC_START_BAR, IDC_START_TEXT, kSetPartialStart,
             QStyle::SC_ScrollBarSubLine, -1},
            {"WIDTH, trough below", IDC_WIDTH_BAR, IDC_WIDTH_TEXT, kSetPartialWidth,
             QStyle::SC_ScrollBarAddPage, 10},
            {"WIDTH, trough above", IDC_WIDTH_BAR, IDC_WIDTH_TEXT, kSetPartialWidth,
             QStyle::SC_ScrollBarSubPage, -10},
        };
    }
};

// The tap that ran a bar to the end of its range and then wrote it fifty
// times a second for ever: its release came while the press's write was on
// the line.
TEST_F(BarGestureTest, ATapIsOneStepAndOneWriteWheneverTheButtonComesUp) {
    StartSlow();
    bool releasedDuringAWrite = false;
    for (const Part& p : Parts()) {
        for (int holdMs : {0, 10, 120}) {
            SCOPED_TRACE(std::string(p.name) + ", up after " + std::to_string(holdMs) + " ms");
            const int before = app->Session().GetValue(p.setting);
            Forget();
            releasedDuringAWrite |= TapOn(Bar(p.bar), PartOf(p.bar, p.part), holdMs);
            // Past the repeat's delay: nothing more goes to the camera.
            QTest::qWait(600);
            EXPECT_EQ(Sent().size(), 1u);
            EXPECT_EQ(app->Session().GetValue(p.setting), before + p.step);
            EXPECT_EQ(Bar(p.bar)->value(), before + p.step);
            EXPECT_FALSE(Bar(p.bar)->isSliderDown());
            ExpectTextFollows(p.bar, p.text);
            EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
        }
    }
    EXPECT_TRUE(releasedDuringAWrite);
    // Each tap is a step of its own to take back, not part of the one before.
    EXPECT_EQ(view->UndoText(), QString("WIDTH 610 → 600"));
}

TEST_F(BarGestureTest, AHeldButtonRepeatsAndStopsWhenLetGo) {
    StartSlow();
    const std::vector<Part> parts = Parts();
    for (const Part& p : {parts[0], parts[3], parts[5], parts[6]}) {
        SCOPED_TRACE(p.name);
        const int before = app->Session().GetValue(p.setting);
        Forget();
        TapOn(Bar(p.bar), PartOf(p.bar, p.part), 1000);
        const std::vector<std::string> held = Sent();
        // The first step, 500 ms, then steps as fast as the line takes them
        // (about 11 in all at 9600 baud); one that ran away would write on.
        EXPECT_GE(held.size(), 3u);
        const int after = app->Session().GetValue(p.setting);
        EXPECT_EQ(after, before + p.step * static_cast<int>(held.size()));
        QTest::qWait(400);
        EXPECT_EQ(Sent().size(), held.size());
        ExpectTextFollows(p.bar, p.text);
        // Back where it was, for the next part's room.
        Show({{p.setting, before}});
    }
}

// A write that fails ends the repeat at once: one box, and nothing more goes
// to the camera while the button stays down, nor when it comes up.
TEST_F(BarGestureTest, AFailedWriteEndsTheRepeatWhileTheButtonIsDown) {
    StartSlow();
    QScrollBar* bar = Bar(IDC_GAIN_BAR);
    const QPoint arrow = PartOf(IDC_GAIN_BAR, QStyle::SC_ScrollBarAddLine);
    // The camera goes silent once the bar repeats.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Sent().size() >= 3) {
            watch.stop();
            Fault("silent");
        }
    });
    watch.start(5);
    TapOn(bar, arrow, 3000);
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].startsWith("ERROR - "));
    const size_t sent = Sent().size();
    QTest::qWait(600);
    EXPECT_EQ(Sent().size(), sent);
    EXPECT_EQ(BoxTexts().size(), 1);
    // The camera back, the bar takes a tap as before.
    Fault("");
    Forget();
    const int before = bar->value();
    TapOn(bar, arrow, 0);
    QTest::qWait(600);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(bar->value(), before + 1);
}

// Escape while the bar repeats stops it, whether or not the line does.
TEST_F(BarGestureTest, EscapeEndsTheRepeatWhileTheButtonIsDown) {
    StartSlow();
    QScrollBar* bar = Bar(IDC_START_BAR);
    size_t atEscape = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (Sent().size() >= 3 && CWaitLoop::Waiting()) {
            watch.stop();
            atEscape = Sent().size();
            QTest::keyClick(Frame()->windowHandle(), Qt::Key_Escape);
        }
    });
    watch.start(2);
    TapOn(bar, PartOf(IDC_START_BAR, QStyle::SC_ScrollBarAddLine), 2000);
    const size_t sent = Sent().size();
    EXPECT_GE(atEscape, 3u);
    // The write on the line when Escape came goes out whole; nothing after.
    EXPECT_LE(sent, atEscape + 1);
    QTest::qWait(400);
    EXPECT_EQ(Sent().size(), sent);
}

// The wheel turned away from the user raises the value of the focused bar,
// horizontal or vertical, one notch one step and one write.
TEST_F(BarGestureTest, WheelUpRaisesTheFocusedBarHorizontalOrVertical) {
    StartSlow();
    for (const Part& p : {Parts()[0], Parts()[4]}) {
        SCOPED_TRACE(p.name);
        QScrollBar* bar = Bar(p.bar);
        bar->setFocus();
        for (int notch : {120, -120}) {
            const int before = bar->value();
            Forget();
            const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
            QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
            EXPECT_EQ(Sent().size(), 1u);
            EXPECT_EQ(bar->value(), before + (notch > 0 ? 1 : -1));
            ExpectTextFollows(p.bar, p.text);
        }
    }
}

// An accessibility action returns at once, whatever the click then does on
// the line; it acts where a click would: not on the form while a read
// waits, on Stop yes.
TEST_F(BarGestureTest, AccessibilityActionsReturnAtOnceAndStopTakesThem) {
    StartSlow();
    auto Press = [](QWidget* w) {
        QElapsedTimer clock;
        clock.start();
        QAccessible::queryAccessibleInterface(w)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        return clock.elapsed();
    };
    Forget();
    // Bounds only a click run inside the action (its write, at 9600 baud)
    // would break; nothing has gone to the camera when it returns.
    EXPECT_LT(Press(Controls().Item(IDC_GAMMA_ON)), 1000);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Sent().empty(); }, 2000));
    EXPECT_TRUE(Checked(IDC_GAMMA_ON));

    // During a read the form takes no action, and Stop does.
    QTest::qWait(100);
    Forget();
    const bool gammaOff = Checked(IDC_GAMMA_OFF);
    qint64 stopMs = -1;
    auto* progress = Frame()->ProgressBar();
    QObject::connect(progress, &QProgressBar::valueChanged, progress, [&](int value) {
        if (value >= 3 && stopMs < 0) {
            Press(Controls().Item(IDC_GAMMA_OFF));
            stopMs = Press(Frame()->StopButton());
        }
    });
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    EXPECT_GE(stopMs, 0);
    EXPECT_LT(stopMs, 1000);
    EXPECT_LT(SettingMessages(cam->Core()).size(), 20u);
    QTest::qWait(100);
    EXPECT_EQ(Checked(IDC_GAMMA_OFF), gammaOff);
    app->OnIdle();
    EXPECT_TRUE(Frame()->MessageText().startsWith("Reading settings stopped at "))
        << Frame()->MessageText().toStdString();
}

}  // namespace
