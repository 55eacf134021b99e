#include <gtest/gtest.h>

#include <QTest>

#include "framework/window_timers.h"

namespace {

TEST(WindowTimers, DeliverTheirOwnIdentifiersUntilKilled) {
    CWindowTimers timers;
    std::vector<int> fired;
    timers.SetHandler([&](int id) { fired.push_back(id); });
    timers.Set(200, 1);
    timers.Set(7, 1);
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
    timers.Set(1, 100000);
    timers.Set(1, 1);  // replaces the slow one: only one timer for id 1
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
    timers.Set(1, 5);
    timers.Set(2, 5);
    QTRY_VERIFY(slowTicks >= 3);
    EXPECT_EQ(deepest, 1);
    EXPECT_GT(otherTicksInside, 0);
}

}  // namespace
