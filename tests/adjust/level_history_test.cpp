/*
 * Tests the level history, which records one point per measurement with its number, four averages
 * and target. It keeps only the newest kMaxPoints, starts numbering again after Clear, and derives
 * a level-axis scale in round steps from what it holds.
 */
#include "adjust/level_history.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Averages = CLevelMeasurement::Averages;

TEST(LevelHistoryTest, NumbersTheRunsMeasurementsAndKeepsTheLatest) {
    CLevelHistory history;
    // Five more than the cap go in, so the first five points drop out: the oldest point kept is
    // number 6, and its second average is 2.0 * 6 = 12.
    const int total = CLevelHistory::kMaxPoints + 5;
    for (int n = 1; n <= total; ++n) {
        history.Add(Averages{1.0 * n, 2.0 * n, 3.0 * n, 4.0 * n}, 100 + n % 3);
    }
    // Count goes on counting every measurement of the run, while Points stops at the cap.
    EXPECT_EQ(history.Count(), total);
    ASSERT_EQ(static_cast<int>(history.Points().size()), CLevelHistory::kMaxPoints);
    EXPECT_EQ(history.Points().front().number, 6);
    EXPECT_EQ(history.Points().front().averages[1], 12.0);
    EXPECT_EQ(history.Points().back().number, total);
    EXPECT_EQ(history.Points().back().target, 100 + total % 3);

    // A new run counts from 1 again.
    history.Clear();
    EXPECT_TRUE(history.Points().empty());
    EXPECT_EQ(history.Count(), 0);
    history.Add(Averages{}, 100);
    EXPECT_EQ(history.Points().front().number, 1);
}

TEST(LevelHistoryTest, TheLevelAxisHoldsEveryLevelInRoundSteps) {
    struct Case {
        const char* name;
        std::vector<std::pair<Averages, int>> points;
        double low, high, step;
    };
    // The scale spans every average and every target held. One point with levels 70 to 90 under a
    // target of 100 becomes 60..110 in steps of 10. With no points it is the target's own range,
    // 0..255 in steps of 50.
    const Case cases[] = {
        {"nothing yet: the target's range", {}, 0, 255, 50},
        {"one measurement below its target", {{{80, 90, 85, 70}, 100}}, 60, 110, 10},
        {"levels above the target", {{{150, 180, 170, 140}, 100}}, 80, 200, 20},
        // A run that has converged still shows some room around its line.
        {"a flat line", {{{100, 100, 100, 100}, 100}}, 98, 102, 1},
        {"from darkness: never below 0",
         {{{0, 0, 0, 0}, 100}, {{99, 100, 101, 98}, 100}},
         0,
         120,
         20},
        {"a moved target counts",
         {{{100, 100, 100, 100}, 100}, {{100, 100, 100, 100}, 140}},
         90,
         150,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLevelHistory history;
        for (const auto& [averages, target] : c.points) {
            history.Add(averages, target);
        }
        const CLevelHistory::Scale scale = history.LevelScale();
        EXPECT_DOUBLE_EQ(scale.low, c.low);
        EXPECT_DOUBLE_EQ(scale.high, c.high);
        EXPECT_DOUBLE_EQ(scale.step, c.step);
    }
}

TEST(LevelHistoryTest, RoundStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double span;
        int parts;
        double step;
    };
    // The step is span divided by parts, brought to one, two or five times a power of ten: 255 / 5
    // = 51 gives 50, 1000 / 4 = 250 gives 200, and 7 / 1 gives 5.
    const Case cases[] = {
        {255, 5, 50},
        {36, 5, 10},
        {4, 5, 1},
        {1000, 4, 200},
        {0.3, 3, 0.1},
        {7, 1, 5},
        // Nothing to divide: a step of 1 rather than none.
        {0, 5, 1},
        {-3, 5, 1},
        {10, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CLevelHistory::RoundStep(c.span, c.parts), c.step)
            << c.span << " in " << c.parts;
    }
}

}  // namespace
