/*
 * Checks the adjustment window's pure conversions without a camera: detect-area register values
 * against shown values and their byte writes, the order of the restore writes, the log line
 * assembled from readings, and which settings each model logs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "adjust/adjust_log.h"
#include "adjust/camera_restore.h"
#include "adjust/detect_area.h"
#include "adjust/log_record.h"
#include "camera/adjust_model.h"
#include "camera/camera_model.h"
#include "camera/register_map.h"
#include "camera/setting_table.h"

namespace {

TEST(DetectAreaTest, RegisterValuesAndShownValuesMeetAtTheEdgesOfEachModel) {
    // Every model and every area row, checked at both ends of the slider range and one step inside
    // each end.
    for (int code : {kModelLM260, kModelLM410, kModelLM730}) {
        const AdjustModel& model = CameraModel::Of(code).adjust;
        for (int row = 0; row < reg::kDetectAreaRows; ++row) {
            const CDetectArea::Range range = CDetectArea::SliderRange(model, row);
            for (int value : {range.minimum, range.minimum + 1, range.maximum - 1, range.maximum}) {
                // Shown followed by RegisterValue must give back the same register value.
                const int shown = CDetectArea::Shown(model, row, value);
                EXPECT_EQ(CDetectArea::RegisterValue(model, row, shown), value)
                    << "model " << code << " row " << row << " value " << value;
                // Both bytes of the value, high first, and nothing lost.
                const auto writes = CDetectArea::Writes(row, value);
                EXPECT_EQ(writes[0].address, reg::DetectArea(row).high);
                EXPECT_EQ(writes[1].address, reg::DetectArea(row).low);
                EXPECT_EQ(CDetectArea::Join(writes[0].data, writes[1].data), value);
            }
            // The starts show from 0 at the first pixel of the picture.
            if (row == reg::kStartX || row == reg::kStartY) {
                EXPECT_EQ(CDetectArea::Shown(model, row, range.minimum), 0);
            }
        }
    }
}

TEST(DetectAreaTest, ShownValuesOfTheWindow) {
    struct Case {
        int model;
        int row;
        int registerValue;
        int shown;
    };
    // For LM260, start X shows 368 below the register (1018 to 650, 1100 to 732), start Y shows 15
    // below, and width doubles; for LM410 start X shows unchanged; for LM730 height doubles.
    const Case cases[] = {
        {kModelLM260, reg::kStartX, 1018, 650},  {kModelLM260, reg::kStartY, 497, 482},
        {kModelLM260, reg::kStartX, 1100, 732},  {kModelLM260, reg::kWidth, 30, 60},
        {kModelLM410, reg::kStartX, 1010, 1010}, {kModelLM730, reg::kHeight, 1025, 2050},
    };
    for (const Case& c : cases) {
        const AdjustModel& model = CameraModel::Of(c.model).adjust;
        EXPECT_EQ(CDetectArea::Shown(model, c.row, c.registerValue), c.shown) << c.registerValue;
        EXPECT_EQ(CDetectArea::RegisterValue(model, c.row, c.shown), c.registerValue);
    }
    // 1100 is 0x044C, so the high byte 0x04 goes to register 0x64 and the low byte 0x4C goes to
    // 0x65.
    const auto writes = CDetectArea::Writes(reg::kStartX, 1100);
    EXPECT_EQ(writes[0], (RegisterWrite{0x64, 0x04}));
    EXPECT_EQ(writes[1], (RegisterWrite{0x65, 0x4C}));
    const CDetectArea::Values start = CDetectArea::Default(CameraModel::Of(kModelLM260).adjust);
    EXPECT_EQ(CDetectArea::Shown(CameraModel::Of(kModelLM260).adjust, start),
              (CDetectArea::Values{650, 60, 482, 60}));
}

TEST(CameraRestoreTest, StopsTheMeasurementFirstAndHidesTheAreaLast) {
    const std::vector<RegisterWrite> withArea =
        CCameraRestore::Writes(CDetectArea::Values{0x0102, 0x0304, 0x0506, 0x0708});
    // First four mode writes (0x0F, 0x03 and 0x63 set to 0, 0x18 set to 2), then each area value
    // as high byte then low byte into 0x64 through 0x6B (0x0102 becomes 0x01 then 0x02), and 0x0D
    // set to 0 last.
    const std::vector<RegisterWrite> expected = {
        {0x0F, 0},    {0x03, 0},    {0x63, 0},    {0x18, 2},    {0x64, 0x01},
        {0x65, 0x02}, {0x66, 0x03}, {0x67, 0x04}, {0x68, 0x05}, {0x69, 0x06},
        {0x6A, 0x07}, {0x6B, 0x08}, {0x0D, 0},
    };
    EXPECT_EQ(withArea, expected);

    // An area never read whole is not given back: zeros would leave the
    // camera with an empty one.
    const std::vector<RegisterWrite> withoutArea = CCameraRestore::Writes(std::nullopt);
    // With nullopt there are no area bytes, only the mode writes in the same order with 0x0D still
    // last.
    const std::vector<RegisterWrite> modeOnly = {
        {0x0F, 0}, {0x03, 0}, {0x63, 0}, {0x18, 2}, {0x0D, 0}};
    EXPECT_EQ(withoutArea, modeOnly);
}

// Baseline readings that every case starts from. The serial is packed two characters per setting,
// low byte first, so 0x3231 gives '1' then '2'; with eightDigit false the last setting contributes
// only its low byte.
CLogRecord::Readings Readings() {
    CLogRecord::Readings r;
    r.model = "WX-LM410PCL";
    r.written = {0x3231, 0x3433, 0x3635, 0x0037};
    r.eightDigit = false;
    r.settings = {512, 167};
    r.pixelGains = AdjustmentState::Gains{2100, 1024, 1040, 2900};
    // The struct tm fields hold years since 1900 and a zero-based month, which the line prints one
    // higher; the line pads the day with a space but does not pad the hour or the minute.
    r.time.tm_year = 2026 - 1900;
    r.time.tm_mon = 11;
    r.time.tm_mday = 7;
    r.time.tm_hour = 9;
    r.time.tm_min = 5;
    return r;
}

TEST(LogRecordTest, TheLineCarriesWhatTheCameraHolds) {
    struct Case {
        const char* name;
        void (*change)(CLogRecord::Readings&);
        const char* line;
    };
    // The fields, in order: time, model, serial, the two logged settings, the four pixel gains,
    // then an empty field after the trailing comma.
    const Case cases[] = {
        {"as written", [](CLogRecord::Readings&) {},
         "2026.12. 7 9:5,WX-LM410PCL,1234567,512,167,2100,1024,1040,2900,"},
        {"read back",
         [](CLogRecord::Readings& r) {
             // A serial read back from the camera replaces the written one in the line.
             r.serialRead = CSerialNumber::Settings{0x3839, 0x3637, 0x3435, 0x0033};
         },
         "2026.12. 7 9:5,WX-LM410PCL,9876543,512,167,2100,1024,1040,2900,"},
        // Seven digits: a high byte in the last setting is not the serial's.
        {"seven of eight",
         [](CLogRecord::Readings& r) {
             r.serialRead = CSerialNumber::Settings{0x3231, 0x3433, 0x3635, 0x3837};
         },
         "2026.12. 7 9:5,WX-LM410PCL,1234567,512,167,2100,1024,1040,2900,"},
        {"eight characters",
         [](CLogRecord::Readings& r) {
             // With eightDigit set, every byte counts: 0x3358 gives 'X' then '3', so a letter
             // survives in the eight-character form.
             r.eightDigit = true;
             r.written = {0x3231, 0x3358, 0x3534, 0x3736};
         },
         "2026.12. 7 9:5,WX-LM410PCL,12X34567,512,167,2100,1024,1040,2900,"},
        {"not read",
         [](CLogRecord::Readings& r) {
             // A setting that was not read leaves its field empty, and unread gains leave all four
             // gain fields empty.
             r.settings = {std::nullopt, 167};
             r.pixelGains.reset();
         },
         "2026.12. 7 9:5,WX-LM410PCL,1234567,,167,,,,,"},
        // A camera's name is bytes: a comma, a quote, a control byte and a
        // formula start must not break the line into other fields.
        {"odd name", [](CLogRecord::Readings& r) { r.model = "=WX,\"LM\"\x01"; },
         "2026.12. 7 9:5,\"'=WX,\"\"LM\"\"?\",1234567,512,167,2100,1024,1040,2900,"},
        {"katakana name", [](CLogRecord::Readings& r) { r.model = "\xB6\xD2\xD7"; },
         "2026.12. 7 9:5,\xB6\xD2\xD7,1234567,512,167,2100,1024,1040,2900,"},
    };
    // The odd name is expected quoted, with its quotes doubled, an apostrophe before the leading
    // '=' and '?' in place of the control byte; bytes above 0x7F pass through unquoted.
    for (const Case& c : cases) {
        CLogRecord::Readings readings = Readings();
        c.change(readings);
        EXPECT_EQ(CAdjustLog::FormatLine(CLogRecord::Assemble(readings)), c.line) << c.name;
    }
}

TEST(LogRecordTest, TheSecondSensitivityOnlyWhereTheModelHasIt) {
    // Only LM730 logs kSetAdjustGainRight; each list starts with the left gain and ends with
    // kSetVsub.
    const std::vector<int> two = {kSetAdjustGainLeft, kSetAdjustGainRight, kSetVsub};
    const std::vector<int> one = {kSetAdjustGainLeft, kSetVsub};
    EXPECT_EQ(CLogRecord::LoggedSettings(CameraModel::Of(kModelLM730).adjust), two);
    EXPECT_EQ(CLogRecord::LoggedSettings(CameraModel::Of(kModelLM410).adjust), one);
    EXPECT_EQ(CLogRecord::LoggedSettings(CameraModel::Of(kModelLM260).adjust), one);
}

}  // namespace
