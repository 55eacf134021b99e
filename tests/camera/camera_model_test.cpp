// The model table: every row complete, and the numbers of a row agreeing
// with each other, so that a mistyped number shows here rather than as a
// form or a log that is wrong for one model only.
#include "camera/camera_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>

#include "camera/setting_table.h"

namespace {

constexpr int kPartialStart = 18;
constexpr int kGainLevel = 6;

int Fields(std::string_view header) {
    return static_cast<int>(std::count(header.begin(), header.end(), ',')) + 1;
}

TEST(CameraModel, EveryModelHasItsOwnCodeNumberAndNames) {
    std::set<int> codes;
    std::set<int> numbers;
    std::set<std::string> names;
    for (const CameraModel& m : CameraModel::All()) {
        SCOPED_TRACE(m.number);
        EXPECT_TRUE(codes.insert(m.code).second);
        EXPECT_TRUE(numbers.insert(m.number).second);
        ASSERT_NE(m.name, nullptr);
        ASSERT_NE(m.display, nullptr);
        EXPECT_TRUE(names.insert(m.name).second);
        EXPECT_TRUE(std::string(m.display).starts_with(m.name));
        EXPECT_TRUE(std::string(m.name).ends_with(std::to_string(m.number)));
        // Each look-up finds the row it came from.
        EXPECT_EQ(&CameraModel::Of(m.code), &m);
        EXPECT_EQ(CameraModel::Numbered(m.number), &m);
        EXPECT_EQ(CameraModel::Named(m.display), &m);
    }
    EXPECT_EQ(codes, (std::set<int>{kModelLM260, kModelLM410, kModelLM730}));
}

TEST(CameraModel, AnUnknownModelIsTheWXLM260) {
    for (int code : {-1, 3, 260, 730}) {
        EXPECT_EQ(CameraModel::Of(code).code, kModelLM260) << code;
    }
    for (int number : {0, 1, 2, 731, 400}) {
        EXPECT_EQ(CameraModel::Numbered(number), nullptr) << number;
    }
}

// The camera's own model name is taken as the program did with it before:
// blanks before it and the case of its letters do not count.
TEST(CameraModel, ACameraNameIsKnownByHowItStarts) {
    struct Case {
        std::string_view name;
        int model;  // -1: no model
    };
    const Case cases[] = {
        {"WX-LM730PCL", kModelLM730},
        {"wx-lm410scl", kModelLM410},
        {"  \tWX-LM260SCL  ", kModelLM260},
        {"\xA0\x85WX-LM410PCL", kModelLM410},
        {"WX-LM410SCL-S2", kModelLM410},
        {"WX-LM73", -1},
        {"WX LM730PCL", -1},
        {"ZX-9000", -1},
        {"  ", -1},
        {"", -1},
        {std::string_view("\0WX-LM730PCL", 12), -1},
    };
    for (const Case& c : cases) {
        const CameraModel* found = CameraModel::Named(c.name);
        EXPECT_EQ(found != nullptr ? found->code : -1, c.model) << c.name;
    }
}

// A default differs from the setting table's only for a setting the camera
// is written, and stays inside the setting's range; the partial-scan width
// alone may lie above it, at the sensor's whole height.
TEST(CameraModel, DefaultsFitTheSettingsAndThePanel) {
    for (const CameraModel& m : CameraModel::All()) {
        SCOPED_TRACE(m.number);
        std::set<int> settings;
        for (const CameraModel::Default& d : m.defaults) {
            ASSERT_GE(d.setting, 0);
            ASSERT_LT(d.setting, kSettingCount);
            EXPECT_TRUE(settings.insert(d.setting).second) << d.setting << " given twice";
            const SettingRow& row = GetSettingRow(d.setting);
            EXPECT_NE(row.flags & kWriteFlag, 0) << d.setting;
            EXPECT_NE(d.value, row.defaultValue) << d.setting << " repeats the table";
            if (d.setting == kSetPartialWidth) {
                EXPECT_EQ(d.value, m.layout.scanLines);
            } else {
                EXPECT_GE(d.value, row.minimum) << d.setting;
                EXPECT_LE(d.value, row.maximum) << d.setting;
            }
        }
        // The form's partial-scan bars take the default window.
        const int start = m.DefaultOf(kPartialStart);
        const int width = m.DefaultOf(kSetPartialWidth);
        EXPECT_GE(start, 1);
        EXPECT_GE(width, 1);
        EXPECT_LE(width, m.layout.scanLines);
        EXPECT_LE(start + width, m.layout.ScanLimit());
    }
}

TEST(CameraModel, ThePanelsTimingAddsUpOverEveryWindowItAllows) {
    for (const CameraModel& m : CameraModel::All()) {
        SCOPED_TRACE(m.number);
        const PanelLayout& p = m.layout;
        const VTiming& f = p.fullFrame;
        EXPECT_EQ(f.sync + f.backPorch + f.active + f.frontPorch, f.total);
        EXPECT_EQ(f.active, p.scanLines);
        ASSERT_GT(p.porchDivisor, 0);
        if (p.gainMax >= 0) {
            EXPECT_LE(p.gainMax, GetSettingRow(kGainLevel).maximum);
        }
        // Every START and WIDTH the bars let through keeps a front porch.
        int smallest = f.frontPorch;
        for (int start = 1; start < p.ScanLimit(); ++start) {
            for (int width = 1; start + width <= p.ScanLimit(); ++width) {
                const VTiming t = p.Partial(start, width);
                smallest = std::min(smallest, t.frontPorch);
                ASSERT_EQ(t.sync + t.backPorch + t.active + t.frontPorch, t.total)
                    << start << " " << width;
            }
        }
        EXPECT_GT(smallest, 0);
    }
}

TEST(CameraModel, TheDetectAreaLiesOnTheSensor) {
    for (const CameraModel& m : CameraModel::All()) {
        SCOPED_TRACE(m.number);
        const AdjustModel& a = m.adjust;
        EXPECT_EQ(a.startYSpan, m.layout.scanLines) << "the sensor's lines";
        EXPECT_EQ(a.widthMax * 2, a.startXSpan);
        EXPECT_EQ(a.heightMax * 2, a.startYSpan);
        EXPECT_GE(a.defaultStartX, a.xOffset);
        EXPECT_LE(a.defaultStartX, a.xOffset + a.startXSpan);
        EXPECT_GE(a.defaultStartY, a.yOffset);
        EXPECT_LE(a.defaultStartY, a.yOffset + a.startYSpan);
        EXPECT_GT(a.frameCount, 0);
        EXPECT_GT(a.framesPerSecond, 0);
        EXPECT_GE(a.collectMargin, std::chrono::milliseconds(0));
        EXPECT_GE(a.pauseBeforeStart, std::chrono::milliseconds(0));
    }
}

// The log's header names a column for every value of a line: date, model,
// serial, one sensitivity or two (a second sensor half), sub-voltage and
// four pixel gains. Models that share a file share its header.
TEST(CameraModel, EveryModelHasALogWhoseHeaderFitsItsLines) {
    for (const CameraModel& m : CameraModel::All()) {
        SCOPED_TRACE(m.number);
        ASSERT_NE(m.logFile, nullptr);
        const std::string file = m.logFile;
        EXPECT_TRUE(file.starts_with("./")) << file;
        EXPECT_TRUE(file.ends_with(".csv")) << file;
        EXPECT_NE(file.find(std::to_string(m.number)), std::string::npos) << file;
        const int sensitivities = m.adjust.gainRight ? 2 : 1;
        EXPECT_EQ(Fields(m.logHeader), 3 + sensitivities + 1 + 4);
        for (const CameraModel& other : CameraModel::All()) {
            if (std::string(other.logFile) == file) {
                EXPECT_EQ(other.logHeader, m.logHeader) << other.number;
            }
        }
    }
}

}  // namespace
