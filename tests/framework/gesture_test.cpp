// A gesture is never split: a press's release reaches its control even when
// it comes while the press's own write waits on the line (a quick tap, a
// touchpad's), so one tap is one step, a held arrow repeats only while it
// is held, and an operation that fails or is stopped ends it. The presses
// and releases here go through the window, the way the desktop delivers
// them, and each step of a control is an operation that waits on a line.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "framework/accessible_button.h"
#include "framework/control_set.h"
#include "framework/message_box.h"
#include "framework/wait_loop.h"
#include "pointer.h"
#include "resources/dialog_template.h"
#include "scroll_bar_parts.h"

namespace {

using C = res::ControlKind;

enum : int { kHBar = 10, kVBar = 11, kTrack = 12, kSpin = 13, kButton = 14 };

constexpr res::ControlTemplate kControls[] = {
    {C::kHScrollBar, kHBar, nullptr, 10, 10, 120, 10, res::kTabStop},
    {C::kVScrollBar, kVBar, nullptr, 140, 10, 10, 120, res::kTabStop},
    {C::kTrackbar, kTrack, nullptr, 10, 30, 120, 15, res::kTabStop},
    {C::kUpDown, kSpin, nullptr, 10, 50, 11, 16, res::kTabStop},
    {C::kPushButton, kButton, "Apply", 10, 80, 50, 14, res::kTabStop},
};
constexpr res::DialogTemplate kTemplate = {
    9002,      "Gestures",          200, 150, "MS Sans Serif", 8, res::kModalFrame | res::kCaption,
    kControls, std::size(kControls)};

// How long a step waits on the line, as a write at 9600 baud does.
constexpr int kLineMs = 40;

// The controls on a shown window; every step a control reports is an
// operation that waits kLineMs on the line, and moves the control as a form
// does after a good write.
class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        controls.Build(&window, kTemplate);
        for (int id : {kHBar, kVBar, kTrack}) {
            controls.SetScrollRange(id, 0, 255);
            controls.SetScrollPos(id, 128);
        }
        controls.SetScrollRange(kSpin, 0, 1000);
        controls.SetScrollPos(kSpin, 500);
        controls.OnScroll([this](int id, ScrollCode code, int pos) {
            if (code == ScrollCode::kEndScroll) {
                ++ends;
                return;
            }
            const std::optional<int> target =
                ScrollTarget(code, id == kTrack ? controls.ScrollPos(id) : pos,
                             controls.ScrollMin(id), controls.ScrollMax(id));
            Step([&] {
                if (target && id != kTrack) {
                    controls.SetScrollPos(id, *target);
                }
            });
        });
        controls.OnUpDown(kSpin, [this](int, int) { Step([] {}); });
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override { CWaitLoop::SetStopHandler(nullptr); }

    // One step: an operation that writes on the line.
    void Step(const std::function<void()>& done) {
        ++steps;
        CWaitLoop::Enter();
        CWaitLoop loop;
        QTimer::singleShot(kLineMs, &loop, [&loop] { loop.Wake(); });
        loop.Wait();
        done();
        if (failAtStep == steps) {
            // What the session's end does for a failed operation.
            CWaitLoop::CallOffGestures();
        }
        CWaitLoop::Leave();
    }

    void Press(QWidget* w, QPoint at) { PressOn(w, at); }
    void Release(QWidget* w, QPoint at) { ReleaseOn(w, at); }
    bool Tap(QWidget* w, QPoint at, int holdMs) { return TapOn(w, at, holdMs); }

    QRect Part(int id, QStyle::SubControl part) {
        return ScrollBarPart(static_cast<QScrollBar*>(controls.Item(id)), part);
    }

    struct Target {
        const char* name;
        QWidget* widget;
        QPoint at;
    };

    // An arrow and the trough of each bar, the trackbar's groove and the
    // spin control's up arrow.
    std::vector<Target> Targets() {
        QWidget* track = controls.Item(kTrack);
        QWidget* spin = controls.Item(kSpin);
        return {
            {"left arrow", controls.Item(kHBar), Part(kHBar, QStyle::SC_ScrollBarSubLine).center()},
            {"right trough", controls.Item(kHBar),
             Part(kHBar, QStyle::SC_ScrollBarAddPage).center()},
            {"down arrow", controls.Item(kVBar), Part(kVBar, QStyle::SC_ScrollBarAddLine).center()},
            {"upper trough", controls.Item(kVBar),
             Part(kVBar, QStyle::SC_ScrollBarSubPage).center()},
            {"trackbar groove", track, QPoint(track->width() - 4, track->height() / 2)},
            {"spin up", spin, QPoint(spin->width() / 2, spin->height() / 4)},
        };
    }

    QWidget window;
    CControlSet controls;
    int steps = 0;
    int ends = 0;
    int failAtStep = 0;
};

// The tap that made a bar run to the end of its range and write for ever:
// its release came while the press's step was on the line.
TEST_F(GestureTest, ATapIsOneStepWhenTheButtonComesUpDuringTheStepOrAfter) {
    for (const Target& t : Targets()) {
        for (int holdMs : {0, 10, 120}) {
            SCOPED_TRACE(std::string(t.name) + ", up after " + std::to_string(holdMs) + " ms");
            steps = 0;
            ends = 0;
            const bool during = Tap(t.widget, t.at, holdMs);
            if (holdMs < kLineMs) {
                EXPECT_TRUE(during);
            }
            // Past the repeat's delay: nothing more.
            QTest::qWait(600);
            EXPECT_EQ(steps, 1);
            if (t.widget != controls.Item(kSpin)) {
                EXPECT_EQ(ends, 1);
            }
        }
    }
    // Nothing is left pressed.
    EXPECT_FALSE(static_cast<QSlider*>(controls.Item(kTrack))->isSliderDown());
}

TEST_F(GestureTest, AHeldButtonRepeatsNoFasterThanTheLineAndStopsWhenLetGo) {
    for (const Target& t : Targets()) {
        SCOPED_TRACE(t.name);
        steps = 0;
        ends = 0;
        Tap(t.widget, t.at, 900);
        const int held = steps;
        // The first step, 500 ms, then repeats.
        EXPECT_GE(held, 3);
        QTest::qWait(300);
        EXPECT_EQ(steps, held);
        if (t.widget != controls.Item(kSpin)) {
            EXPECT_EQ(ends, 1);
        }
    }
}

// A failed or stopped operation ends the gesture: the repeat stops though
// the button is still down, and its release later adds nothing.
TEST_F(GestureTest, AFailedStepEndsTheRepeatWhileTheButtonIsStillDown) {
    for (const Target& t : Targets()) {
        SCOPED_TRACE(t.name);
        steps = 0;
        ends = 0;
        failAtStep = 3;
        Tap(t.widget, t.at, 900);
        EXPECT_EQ(steps, 3);
        if (t.widget != controls.Item(kSpin)) {
            EXPECT_EQ(ends, 1);
        }
        QTest::qWait(100);
        EXPECT_EQ(steps, 3);
        // The control takes the next tap as usual.
        failAtStep = 0;
        steps = 0;
        Tap(t.widget, t.at, 0);
        QTest::qWait(600);
        EXPECT_EQ(steps, 1);
    }
}

TEST_F(GestureTest, StopOrEscapeEndsTheRepeat) {
    int stops = 0;
    CWaitLoop::SetStopHandler([&] { ++stops; });
    auto* bar = controls.Item(kHBar);
    const QPoint arrow = Part(kHBar, QStyle::SC_ScrollBarAddLine).center();
    steps = 0;
    // Escape while a repeated step is on the line.
    int atEscape = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (steps >= 3 && CWaitLoop::Waiting()) {
            poll.stop();
            atEscape = steps;
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
        }
    });
    poll.start(2);
    Tap(bar, arrow, 1500);
    EXPECT_EQ(stops, 1);
    EXPECT_GE(atEscape, 3);
    EXPECT_EQ(steps, atEscape);
}

// The gate refuses the start of a gesture and lets its end through: a
// button pressed before a wait comes up when let go during it, and one
// pressed during the wait is never pressed at all, its release included.
TEST_F(GestureTest, TheGateRefusesTheStartOfAGestureNeverItsEnd) {
    auto* button = qobject_cast<QPushButton*>(controls.Item(kButton));
    int clicks = 0;
    controls.OnClicked(kButton, [&](int) { ++clicks; });
    const QPoint centre = button->rect().center();

    // Pressed before, let go during the wait: up, and the click acts once
    // the operation is over, never inside it.
    Press(button, centre);
    EXPECT_TRUE(button->isDown());
    CWaitLoop::Enter();
    {
        CWaitLoop loop;
        QTimer::singleShot(5, [&] {
            Release(button, centre);
            EXPECT_FALSE(button->isDown());
            loop.Wake();
        });
        loop.Wait();
    }
    EXPECT_EQ(clicks, 0);
    CWaitLoop::Leave();
    QTRY_COMPARE(clicks, 1);

    // Pressed during the wait: refused, and so is its release after it.
    CWaitLoop::Enter();
    {
        CWaitLoop loop;
        QTimer::singleShot(5, [&] {
            Press(button, centre);
            loop.Wake();
        });
        loop.Wait();
    }
    EXPECT_FALSE(button->isDown());
    CWaitLoop::Leave();
    Release(button, centre);
    QTest::qWait(20);
    EXPECT_EQ(clicks, 1);
    // And the next click is a click.
    Press(button, centre);
    Release(button, centre);
    QTRY_COMPARE(clicks, 2);
}

TEST_F(GestureTest, CallingOffLetsAPressedButtonUpWithoutAClick) {
    auto* button = qobject_cast<QPushButton*>(controls.Item(kButton));
    int clicks = 0;
    controls.OnClicked(kButton, [&](int) { ++clicks; });
    const QPoint centre = button->rect().center();
    Press(button, centre);
    CWaitLoop::Enter();
    CWaitLoop::CallOffGestures();
    EXPECT_FALSE(button->isDown());
    CWaitLoop::Leave();
    Release(button, centre);
    QTest::qWait(20);
    EXPECT_EQ(clicks, 0);
}

// The desktop delivers a click to the window first; the Stop button takes
// it while the window around it refuses the same.
TEST(WaitLoopGate, StopTakesARealClickWhileTheRestOfItsWindowRefusesIt) {
    QWidget window;
    auto* stop = new QPushButton(QStringLiteral("Stop"), &window);
    auto* other = new QPushButton(QStringLiteral("Other"), &window);
    stop->move(10, 40);
    other->move(100, 40);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CWaitLoop::AllowInput(stop);
    int stopClicks = 0;
    int otherClicks = 0;
    QObject::connect(stop, &QPushButton::clicked, [&] { ++stopClicks; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    CWaitLoop loop;
    CWaitLoop::Enter();
    QTimer::singleShot(10, [&] {
        for (QPushButton* b : {stop, other}) {
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                              b->mapTo(&window, b->rect().center()));
        }
        loop.Wake();
    });
    loop.Wait();
    CWaitLoop::Leave();
    EXPECT_EQ(stopClicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

// An error box comes while its operation still runs. Its OK takes the
// accessibility action as it takes a click, and the action returns before
// the box closes; a button behind the box takes neither.
TEST(AccessibleButton, AnErrorBoxsOkTakesTheActionWhileItsOperationRuns) {
    CAccessibleButton::Install();
    QWidget window;
    auto* behind = new QPushButton(QStringLiteral("Behind"), &window);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int behindClicks = 0;
    QObject::connect(behind, &QPushButton::clicked, [&] { ++behindClicks; });
    qint64 actionMs = -1;
    bool closedInsideTheAction = false;
    QPointer<QMessageBox> box;
    QTimer::singleShot(50, [&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QAccessibleInterface* back = QAccessible::queryAccessibleInterface(behind);
        back->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(ok);
        ASSERT_NE(iface, nullptr);
        QElapsedTimer clock;
        clock.start();
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        actionMs = clock.elapsed();
        closedInsideTheAction = box == nullptr || !box->isVisible();
    });
    // A fail-safe: the box must not stay up if the action does nothing.
    QTimer::singleShot(3000, [&] {
        if (box != nullptr) {
            box->reject();
        }
    });
    CWaitLoop::Enter();
    QElapsedTimer open;
    open.start();
    MessageBox(&window, QStringLiteral("ERROR - Time out."), QStringLiteral("Test"),
               MB_OK | MB_ICONERROR);
    CWaitLoop::Leave();
    EXPECT_LT(open.elapsed(), 2000) << "the box stayed open";
    // The action returned before the click: a bound only a click run inside
    // the action (the box closing in it) would break.
    EXPECT_GE(actionMs, 0);
    EXPECT_LT(actionMs, 1000);
    EXPECT_FALSE(closedInsideTheAction);
    QTest::qWait(20);
    EXPECT_EQ(behindClicks, 0);
}

// While a window waits for the camera an action does what a click does:
// nothing, but on Stop.
TEST(AccessibleButton, WhileWaitingOnlyStopTakesTheAction) {
    CAccessibleButton::Install();
    QWidget window;
    auto* stop = new QPushButton(QStringLiteral("Stop"), &window);
    auto* other = new QPushButton(QStringLiteral("Other"), &window);
    other->move(100, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CWaitLoop::AllowInput(stop);
    int stopClicks = 0;
    int otherClicks = 0;
    QObject::connect(stop, &QPushButton::clicked, [&] { ++stopClicks; });
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    CWaitLoop loop;
    CWaitLoop::Enter();
    QTimer::singleShot(10, [&] {
        for (QPushButton* b : {stop, other}) {
            QAccessible::queryAccessibleInterface(b)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        }
        QTimer::singleShot(30, &loop, [&loop] { loop.Wake(); });
    });
    loop.Wait();
    CWaitLoop::Leave();
    QTest::qWait(20);
    EXPECT_EQ(stopClicks, 1);
    EXPECT_EQ(otherClicks, 0);
}

}  // namespace
