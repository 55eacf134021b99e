#include <gtest/gtest.h>

#include <string>

#include "dialogs/command_history.h"

namespace {

// "M" and the number, built by appending: g++ 12 at -O3 takes "M" + a
// temporary string for an overlapping copy (-Wrestrict).
std::string Message(size_t number) {
    std::string text("M");
    text += std::to_string(number);
    return text;
}

TEST(CommandHistory, KeepsTheNewestDistinctMessagesUpToItsCapacity) {
    static_assert(CCommandHistory::kCapacity >= 20);
    CCommandHistory h;
    h.Add("");  // nothing to recall
    EXPECT_EQ(h.Size(), 0u);
    for (size_t i = 0; i < CCommandHistory::kCapacity + 5; ++i) {
        h.Add(Message(i));
        h.Add(Message(i));  // repeated at once: kept once
    }
    ASSERT_EQ(h.Size(), CCommandHistory::kCapacity);
    EXPECT_EQ(h.At(0), Message(CCommandHistory::kCapacity + 4));
    EXPECT_EQ(h.At(CCommandHistory::kCapacity - 1), "M5");
    // A message repeated later, not at once, is a new entry.
    h.Add("M6");
    EXPECT_EQ(h.At(0), "M6");
}

TEST(CommandHistory, StepsBackAndForthAndGivesBackTheTypedText) {
    CCommandHistory h;
    std::string shown;
    EXPECT_FALSE(h.Older("typed", shown));
    EXPECT_FALSE(h.Newer(shown));
    h.Add("A");
    h.Add("B");

    ASSERT_TRUE(h.Older("typed", shown));
    EXPECT_EQ(shown, "B");
    ASSERT_TRUE(h.Older(shown, shown));
    EXPECT_EQ(shown, "A");
    EXPECT_FALSE(h.Older(shown, shown));
    EXPECT_EQ(shown, "A");
    ASSERT_TRUE(h.Newer(shown));
    EXPECT_EQ(shown, "B");
    ASSERT_TRUE(h.Newer(shown));
    EXPECT_EQ(shown, "typed");
    EXPECT_FALSE(h.Newer(shown));

    // Adding starts the next walk from the newest entry again.
    ASSERT_TRUE(h.Older("x", shown));
    h.Add("C");
    ASSERT_TRUE(h.Older("", shown));
    EXPECT_EQ(shown, "C");
    h.Rewind();
    ASSERT_TRUE(h.Older("y", shown));
    EXPECT_EQ(shown, "C");
}

}  // namespace
