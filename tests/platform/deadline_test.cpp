#include "platform/deadline.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

class DeadlineTest : public ::testing::Test {
protected:
    void TearDown() override { platform::SetTimeoutScale(1.0); }
};

TEST_F(DeadlineTest, TheTestScaleShortensProtocolTimesOnly) {
    platform::SetTimeoutScale(0.01);
    EXPECT_LE(platform::Deadline(1000).Remaining(), 10u);
    EXPECT_GT(platform::Deadline::Unscaled(1000).Remaining(), 500u);
    platform::SetTimeoutScale(1.0);
    EXPECT_GT(platform::Deadline(1000).Remaining(), 500u);
}

TEST_F(DeadlineTest, ExpiresOnceItsTimeHasPassed) {
    const platform::Deadline none(0);
    EXPECT_TRUE(none.Expired());
    EXPECT_EQ(none.Remaining(), 0u);
    EXPECT_EQ(none.PollTimeout(), 0);

    const platform::Deadline shortWait = platform::Deadline::Unscaled(20);
    const platform::Deadline longWait = platform::Deadline::Unscaled(60000);
    platform::SleepMs(30);
    EXPECT_TRUE(shortWait.Expired());
    EXPECT_EQ(shortWait.Remaining(), 0u);
    EXPECT_FALSE(longWait.Expired());
}

TEST_F(DeadlineTest, SoonerTakesTheEarlierEnd) {
    const platform::Deadline early = platform::Deadline::Unscaled(100);
    const platform::Deadline late = platform::Deadline::Unscaled(60000);
    EXPECT_LE(early.Sooner(late).Remaining(), 100u);
    EXPECT_LE(late.Sooner(early).Remaining(), 100u);
    EXPECT_GT(late.Sooner(late).Remaining(), 100u);
}

}  // namespace
