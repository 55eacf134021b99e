// What watch reports from one read to the next, without a camera.
#include "settings_watch.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "camera/setting_table.h"

// How a failed check shows a change; found beside CSettingsWatch, where
// GoogleTest looks for it.
void PrintTo(const CSettingsWatch::Change& c, std::ostream* os) {
    *os << "{" << c.index << ", " << c.before << ", " << c.now << "}";
}

namespace {

using Change = CSettingsWatch::Change;

CSettingsFile::Values With(std::initializer_list<std::pair<int, int32_t>> changes,
                           CSettingsFile::Values values = {}) {
    for (const auto& [index, value] : changes) {
        values[static_cast<size_t>(index)] = value;
    }
    return values;
}

TEST(SettingsWatch, TheFirstReadOnlySetsWhatLaterReadsAreComparedWith) {
    CSettingsWatch watch;
    EXPECT_TRUE(watch.Take(With({{20, 1}, {21, 77}})).empty());
    EXPECT_TRUE(watch.Take(With({{20, 1}, {21, 77}})).empty());
    EXPECT_EQ(watch.Take(With({{20, 0}, {21, 78}})),
              (std::vector<Change>{{20, 1, 0}, {21, 77, 78}}));
    // Each change is reported once.
    EXPECT_TRUE(watch.Take(With({{20, 0}, {21, 78}})).empty());
}

TEST(SettingsWatch, AgainstAFileTheFileIsWhatEveryChangeIsShownBeside) {
    CSettingsWatch watch(With({{20, 1}, {21, 128}}));
    // First read: every difference from the file.
    EXPECT_EQ(watch.Take(With({{20, 1}, {21, 77}, {4, 9}})),
              (std::vector<Change>{{4, 0, 9}, {21, 128, 77}}));
    EXPECT_TRUE(watch.Take(With({{20, 1}, {21, 77}, {4, 9}})).empty());
    // Later: what changed since the last read, back to the file's value too.
    EXPECT_EQ(watch.Take(With({{20, 1}, {21, 128}, {4, 9}})),
              (std::vector<Change>{{21, 128, 128}}));
}

// The camera is not read for the reserved setting; what a file holds there
// is never a difference.
TEST(SettingsWatch, OnlyTheSettingsTheCameraIsReadForAreCompared) {
    ASSERT_EQ(GetSettingRow(kSetReserved).flags & kReadFlag, 0);
    CSettingsWatch watch(With({{kSetReserved, 5}}));
    EXPECT_TRUE(watch.Take(With({})).empty());
    EXPECT_TRUE(watch.Take(With({{kSetReserved, 6}})).empty());
}

// Against a golden file the unit's own information (its serial number) and
// its adjustment are compared only when asked: a unit the file was written
// to shows no difference. Without a file every change of the camera counts.
TEST(SettingsWatch, AgainstAFileWhatAWriteSetsIsComparedUnlessAllAreAskedFor) {
    const CSettingsFile::Values golden = With({{20, 1}});
    const CSettingsFile::Values unit = With({{20, 1}, {kSetSerialNumberFirst, 0x3231}, {48, 160}});
    CSettingsWatch written(golden);
    EXPECT_TRUE(written.Take(unit).empty());
    EXPECT_TRUE(written.Take(With({{kSetSerialNumberFirst, 7}}, unit)).empty());
    EXPECT_EQ(written.Take(With({{20, 0}}, unit)), (std::vector<Change>{{20, 1, 0}}));

    CSettingsWatch all(golden, CSettingsFile::Scope::kAll);
    EXPECT_EQ(all.Take(unit),
              (std::vector<Change>{{48, 0, 160}, {kSetSerialNumberFirst, 0, 0x3231}}));

    CSettingsWatch changes;
    changes.Take(unit);
    EXPECT_EQ(changes.Take(With({{48, 161}}, unit)), (std::vector<Change>{{48, 160, 161}}));
}

TEST(SettingsWatch, LinesAndJsonNameTheSettingAndWhatItIsComparedWith) {
    const Change change{8, 0, 1};
    EXPECT_EQ(CSettingsWatch().Line("T", change), "T\t8\tTRIGGER POLARITY\t0\t1\n");
    EXPECT_EQ(CSettingsWatch().JsonLine("T", change),
              "{\"format\": 1, \"time\": \"T\", \"index\": 8, \"name\": \"TRIGGER POLARITY\", "
              "\"before\": 0, "
              "\"value\": 1}\n");
    EXPECT_EQ(CSettingsWatch(CSettingsFile::Values{}).JsonLine("T", change),
              "{\"format\": 1, \"time\": \"T\", \"index\": 8, \"name\": \"TRIGGER POLARITY\", "
              "\"file\": 0, "
              "\"value\": 1}\n");
    EXPECT_TRUE(std::regex_match(CSettingsWatch::Now(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")))
        << CSettingsWatch::Now();
}

}  // namespace
