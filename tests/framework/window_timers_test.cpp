#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "framework/wait_loop.h"
#include "framework/window_timers.h"

namespace {

TEST(WindowTimers, DeliverTheirOwnIdentifiersUntilKilled) {
    CWindowTimers timers;
    std::vector<int> fired;
    timers.SetHandler([&](int id) { fired.push_back(id); });
    timers.Set(200, std::chrono::milliseconds(1));
    timers.Set(7, std::chrono::milliseconds(1));
    EXPECT_TRUE(timers.IsRunning(200));
    QTRY_VERIFY(std::count(fired.begin(), fired.end(), 200) >= 2 &&
                std::count(fired.begin(), fired.end(), 7) >= 1);
    EXPECT_TRUE(timers.Kill(200));
    EXPECT_FALSE(timers.Kill(200));
    EXPECT_FALSE(timers.IsRunning(200));
    fired.clear();
    QTRY_VERIFY(std::count(fired.begin(), fired.end(), 7) >= 3);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), 200), 0);
}

TEST(WindowTimers, SettingARunningIdentifierRestartsItOnce) {
    CWindowTimers timers;
    std::vector<int> fired;
    timers.SetHandler([&](int id) { fired.push_back(id); });
    timers.Set(1, std::chrono::milliseconds(100000));
    timers.Set(1, std::chrono::milliseconds(1));  // replaces the slow one: only one timer for id 1
    QTRY_VERIFY(!fired.empty());
    timers.Kill(1);
    fired.clear();
    QTest::qWait(20);
    EXPECT_TRUE(fired.empty());
}

// A handler that opens a box runs an event loop of its own while the box is
// up. Its timer waits for it rather than piling a second box on the first;
// the window's other timers keep ticking meanwhile.
TEST(WindowTimers, AHandlerIsNeverReenteredByItsOwnTimer) {
    CWindowTimers timers;
    int inside = 0;
    int deepest = 0;
    int slowTicks = 0;
    int otherTicksInside = 0;
    timers.SetHandler([&](int id) {
        if (id != 1) {
            otherTicksInside += inside;
            return;
        }
        ++slowTicks;
        ++inside;
        deepest = std::max(deepest, inside);
        QTest::qWait(100);  // the operator reads the box
        --inside;
    });
    timers.Set(1, std::chrono::milliseconds(5));
    timers.Set(2, std::chrono::milliseconds(5));
    QTRY_VERIFY(slowTicks >= 3);
    EXPECT_EQ(deepest, 1);
    EXPECT_GT(otherTicksInside, 0);
}

// While an operation on the camera runs, no tick starts another: the ticks
// that fall in it are skipped, and the timer comes again after it.
TEST(WindowTimers, NoTickWhileAnOperationRuns) {
    CWindowTimers timers;
    int ticks = 0;
    timers.SetHandler([&](int) { ++ticks; });
    timers.Set(1, std::chrono::milliseconds(2));
    CWaitLoop::Enter();
    QTest::qWait(50);
    EXPECT_EQ(ticks, 0);
    CWaitLoop::Leave();
    QTRY_VERIFY(ticks > 0);
}

// The wait of an operation: painting and timers go on, the operator's
// input stops short of every window but the one allowed, Escape asks to
// stop, and a window closed meanwhile closes when the operation is over.
TEST(WaitLoop, RefusesInputButToStopAndHoldsACloseUntilTheEnd) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* stop = new QPushButton(QStringLiteral("Stop"), &window);
    stop->move(0, 40);
    window.show();
    CWaitLoop::AllowInput(stop);
    int stops = 0;
    int stopClicks = 0;
    CWaitLoop::SetStopHandler([&] { ++stops; });
    QObject::connect(stop, &QPushButton::clicked, [&] { ++stopClicks; });

    CWaitLoop loop;
    CWaitLoop::Enter();
    QTimer::singleShot(10, [&] {
        EXPECT_TRUE(CWaitLoop::Waiting());
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::mouseClick(stop, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Escape);
        window.close();
        loop.Wake();
    });
    loop.Wait();
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(stopClicks, 1);
    EXPECT_EQ(stops, 2);  // Escape, and the close
    EXPECT_TRUE(window.isVisible());
    CWaitLoop::Leave();
    QTRY_VERIFY(!window.isVisible());
    // Outside a wait the window takes input again.
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QString("abc"));
    CWaitLoop::SetStopHandler(nullptr);
}

// A wake that comes before the wait begins is not lost: the wait ends on
// it, not on the late one kept for a wait that would hang.
TEST(WaitLoop, AWakeBeforeTheWaitIsNotLost) {
    CWaitLoop loop;
    loop.Wake();
    bool late = false;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&] {
        late = true;
        loop.Wake();
    });
    fallback.start(5000);
    loop.Wait();
    EXPECT_FALSE(late);
}

}  // namespace
