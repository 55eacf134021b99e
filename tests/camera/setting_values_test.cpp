#include "camera/setting_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/cam_info.h"
#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/settings_file.h"

namespace {

const CameraModel& Model(int code) {
    return CameraModel::Of(code);
}

}  // namespace

// What a setting takes: the choices where its radios skip values, the
// model's own range for the gain and the partial-scan window, the setting
// table's range elsewhere.
TEST(SettingValues, TakeTheFormsChoicesAndTheModelsRanges) {
    struct Case {
        int model;
        int setting;
        std::vector<int64_t> taken;
        std::vector<int64_t> refused;
        const char* text;
    };
    const Case cases[] = {
        {kModelLM730, kSetTriggerMode, {0, 1, 2, 4}, {-1, 3, 5}, "0, 1, 2, 4"},
        {kModelLM260, kSetShutterSpeed, {0, 8, 255}, {9, 100, 254, 256}, "0..8, 255"},
        {kModelLM730, kSetFlashVd, {0, 2}, {-99999, 3}, "0..2"},
        {kModelLM730, kSetAgc, {0, 3}, {-5, 4, 251}, "0..3"},
        {kModelLM730, kSetGainLevel, {0, 336}, {337, 503}, "0..336"},
        {kModelLM410, kSetGainLevel, {0, 503}, {-1, 504}, "0..503"},
        {kModelLM730, kSetPartialWidth, {1, 2050}, {0, 2051}, "1..2050"},
        {kModelLM410, kSetPartialStart, {1, 1220}, {0, 1221}, "1..1220"},
        {kModelLM260, kSetPartialWidth, {1, 1024}, {0, 1025, 2050}, "1..1024"},
        // The setting table's 0..0 only keeps the value narrow on the wire.
        {kModelLM260, kSetPaintOnOff, {0, 1}, {2}, "0..1"},
        {kModelLM730, kSetWhiteBalanceMode, {0, 3}, {4}, "0..3"},
        {kModelLM730, kSetProgramableShutter, {0, 1536}, {1537}, "0..1536"},
        {kModelLM730, kSetFactoryAccess, {0, kFactoryAccessCode}, {65536}, "0..65535"},
        {kModelLM730, kSetBlackLevel, {0, 255}, {int64_t{1} << 40, -(int64_t{1} << 40)}, "0..255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GetSettingRow(c.setting).name) + " on " + Model(c.model).name);
        const SettingValues values = SettingValues::Of(Model(c.model), c.setting);
        for (const int64_t v : c.taken) {
            EXPECT_TRUE(values.Allows(v)) << v;
        }
        for (const int64_t v : c.refused) {
            EXPECT_FALSE(values.Allows(v)) << v;
        }
        EXPECT_EQ(values.Text(), c.text);
    }
    EXPECT_TRUE(SettingValues::DependsOnModel(kSetGainLevel));
    EXPECT_FALSE(SettingValues::DependsOnModel(kSetShutterSpeed));
}

// What the program itself starts with and writes always passes: a file
// saved from the defaults of any model opens again on it.
TEST(SettingValues, EveryDefaultOfEveryModelPasses) {
    for (const CameraModel& m : CameraModel::All()) {
        SCOPED_TRACE(m.name);
        const CCamInfo image(m.code);
        for (int i = 0; i < kSettingCount; ++i) {
            EXPECT_TRUE(SettingValues::Of(m, i).Allows(image.GetValue(i)))
                << i << " " << GetSettingRow(i).name << " " << image.GetValue(i);
        }
        EXPECT_TRUE(CSettingsFile::Outside(CSettingsFile::ValuesOf(image), m).empty());
    }
}

// A set is checked on the settings a write of all settings sends; the
// others (the unit's information, its adjustment) are never sent from a
// file, so whatever a file holds there passes.
TEST(SettingValues, ASetNamesEveryWrittenSettingOutsideAndNoOther) {
    const CameraModel& m = Model(kModelLM730);
    CSettingsFile::Values values = CSettingsFile::ValuesOf(CCamInfo(m.code));
    values[kSetFlashVd] = -99999;
    values[kSetAgc] = -5;
    values[kSetGainLevel] = 400;
    values[kSetVsub] = 0;                   // read only
    values[kSetSerialNumberFirst] = -1;     // the unit's own
    values[kSettingCount - 1] = 123456789;  // reserved
    EXPECT_EQ(CSettingsFile::Outside(values, m),
              (std::vector<int>{kSetFlashVd, kSetAgc, kSetGainLevel}));
    // 400 is a gain level of the WX-LM410, but 2050 lines are more than it
    // has.
    EXPECT_EQ(CSettingsFile::Outside(values, Model(kModelLM410)),
              (std::vector<int>{kSetFlashVd, kSetAgc, kSetPartialWidth}));
}
