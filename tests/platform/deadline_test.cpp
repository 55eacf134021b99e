#include "platform/deadline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "platform/clock.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// A clock that moves only when the test moves it.
struct HandClock {
    platform::TimeBase::Clock::time_point now{};
    platform::TimeBase Base(double scale = 1.0) {
        return platform::TimeBase(scale, [this] { return now; });
    }
};

TEST(Deadline, TheTimeBaseScalesProtocolTimesOnly) {
    struct Case {
        double scale;
        milliseconds protocolTime;
        milliseconds lasts;
    };
    const Case cases[] = {
        {1.0, milliseconds(1000), milliseconds(1000)},
        {0.2, milliseconds(1000), milliseconds(200)},
        // Rounded up, and never down to nothing.
        {0.2, milliseconds(3), milliseconds(1)},
        {0.01, milliseconds(1), milliseconds(1)},
        {0.3, milliseconds(1001), milliseconds(301)},
        {0.2, milliseconds(0), milliseconds(0)},
        // A scale that makes no sense leaves times as they are.
        {0.0, milliseconds(1000), milliseconds(1000)},
        {-1.0, milliseconds(1000), milliseconds(1000)},
    };
    HandClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " x " << c.protocolTime.count() << " ms");
        const platform::TimeBase base = clock.Base(c.scale);
        const platform::Deadline scaled(c.protocolTime, base);
        EXPECT_EQ(scaled.Remaining(), c.lasts);
        const platform::Deadline real = platform::Deadline::Unscaled(c.protocolTime, base);
        EXPECT_EQ(real.Remaining(), c.protocolTime);
    }
}

TEST(Deadline, ExpiresExactlyAtItsEndAndNeverSpinsBefore) {
    HandClock clock;
    const platform::TimeBase base = clock.Base();
    const platform::Deadline deadline(milliseconds(50), base);
    EXPECT_FALSE(deadline.Expired());
    EXPECT_EQ(deadline.PollTimeout(), 50);

    clock.now += microseconds(49001);
    EXPECT_FALSE(deadline.Expired());
    // Less than a millisecond left is still a millisecond to wait: a poll
    // with 0 would return at once and spin until the end.
    EXPECT_EQ(deadline.Remaining(), milliseconds(1));
    EXPECT_EQ(deadline.PollTimeout(), 1);

    clock.now += microseconds(999);
    EXPECT_TRUE(deadline.Expired());
    EXPECT_EQ(deadline.Remaining(), milliseconds(0));
    EXPECT_EQ(deadline.PollTimeout(), 0);

    const platform::Deadline none(milliseconds(0), base);
    EXPECT_TRUE(none.Expired());
    const platform::Deadline negative(milliseconds(-5), base);
    EXPECT_TRUE(negative.Expired());
}

TEST(Deadline, LongWaitsAndLateClocksKeepTheirLength) {
    // A 32-bit millisecond count wraps after 49.7 days; neither a clock that
    // has run that long nor a limit a person sets that long ends a wait early
    // or makes it last for ever.
    HandClock clock;
    clock.now += std::chrono::hours(24 * 50);
    const platform::TimeBase base = clock.Base();
    const platform::Deadline wait(milliseconds(16000), base);
    clock.now += seconds(15);
    EXPECT_FALSE(wait.Expired());
    EXPECT_EQ(wait.Remaining(), milliseconds(1000));
    clock.now += seconds(1);
    EXPECT_TRUE(wait.Expired());

    const platform::Deadline limit =
        platform::Deadline::Unscaled(std::chrono::hours(24 * 60), base);
    EXPECT_EQ(limit.PollTimeout(), INT_MAX) << "more than a poll() can wait is its longest wait";
    clock.now += std::chrono::hours(24 * 60) - milliseconds(1);
    EXPECT_FALSE(limit.Expired());
    EXPECT_EQ(limit.PollTimeout(), 1);
}

TEST(Deadline, SoonerTakesTheEarlierEnd) {
    HandClock clock;
    const platform::TimeBase base = clock.Base();
    const platform::Deadline early(milliseconds(100), base);
    const platform::Deadline late(milliseconds(60000), base);
    EXPECT_EQ(early.Sooner(late).Remaining(), milliseconds(100));
    EXPECT_EQ(late.Sooner(early).Remaining(), milliseconds(100));
    EXPECT_EQ(late.Sooner(late).Remaining(), milliseconds(60000));
    // One made later but ending earlier.
    clock.now += milliseconds(50);
    const platform::Deadline later(milliseconds(10), base);
    EXPECT_EQ(early.Sooner(later).Remaining(), milliseconds(10));
}

TEST(Deadline, TheRealClockMoves) {
    const platform::Deadline shortWait = platform::Deadline::Unscaled(milliseconds(20));
    const platform::Deadline longWait = platform::Deadline::Unscaled(milliseconds(60000));
    platform::SleepMs(30);
    EXPECT_TRUE(shortWait.Expired());
    EXPECT_FALSE(longWait.Expired());
}

}  // namespace
