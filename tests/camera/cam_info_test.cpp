#include "camera/cam_info.h"

#include <gtest/gtest.h>

#include "camera/model_code.h"
#include "camera/setting_table.h"

namespace {

class ModelGuard {
public:
    explicit ModelGuard(int model) : m_saved(GetModelCode()) { SetModelCode(model); }
    ~ModelGuard() { SetModelCode(m_saved); }

private:
    int m_saved;
};

}  // namespace

TEST(SettingTable, FlagsGiveTheWriteAllAndReadAllSets) {
    int writable = 0;
    int readable = 0;
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = GetSettingRow(i);
        writable += (row.flags & kWriteFlag) != 0;
        readable += (row.flags & kReadFlag) != 0;
        if (row.writeCode != 0) {
            EXPECT_EQ(row.readCode, row.writeCode | 0x80) << i;
        }
    }
    EXPECT_EQ(writable, 46);
    EXPECT_EQ(readable, 76);
    EXPECT_EQ(GetSettingRow(kSetAdjustGainLeft).flags & kWriteFlag, 0);
    EXPECT_EQ(GetSettingRow(kSetVsub).flags & kWriteFlag, 0);
    EXPECT_EQ(GetSettingRow(kSetVersionFirst + 1).address, 0x15);
    EXPECT_STREQ(GetSettingRow(kSetWhiteBalanceMode).name, "WHITE BALNCE MODE");
}

TEST(CamInfo, DefaultsDependOnTheModel) {
    struct Case {
        int model;
        int shutter;  // setting 9
        int width;    // setting 19
    };
    const Case cases[] = {
        {kModelLM730, 976, 2050}, {kModelLM410, 834, 1220}, {kModelLM260, 834, 1024}};
    for (const Case& c : cases) {
        ModelGuard guard(c.model);
        EXPECT_EQ(CCamInfo::GetDefault(kSetProgramableShutter), c.shutter);
        EXPECT_EQ(CCamInfo::GetDefault(kSetPartialWidth), c.width);
        EXPECT_EQ(CCamInfo::GetDefaultFor(c.model, 9), c.shutter);
        EXPECT_EQ(CCamInfo::GetDefaultFor(c.model, 19), c.width);
        EXPECT_EQ(CCamInfo::GetDefaultFor(c.model, 4), 0) << "a setting no model changes";
        CCamInfo image;
        EXPECT_EQ(image.GetValue(kSetPartialWidth), c.width)
            << "construction takes the model's defaults";
    }
}

TEST(CamInfo, SetValueReportsAChange) {
    CCamInfo image;
    EXPECT_EQ(image.SetValue(kSetShutterSpeed, image.GetValue(kSetShutterSpeed)), 0);
    EXPECT_EQ(image.SetValue(kSetShutterSpeed, image.GetValue(kSetShutterSpeed) + 1), 1);
    EXPECT_EQ(image.ResetToDefault(4), 0);
    EXPECT_EQ(image.GetValue(kSetShutterSpeed), 0);
}

TEST(CamInfo, CameraCharacters) {
    struct Case {
        int character;
        int code;
    };
    const Case cases[] = {
        {'0', 0},     {'9', 9},     {'A', 10},    {'a', 10},    {'Z', 35},   {'z', 35},
        {0xB1, 0x88}, {0xDD, 0xB4}, {0xAC, 0xC3}, {0xAF, 0xC6}, {' ', 0xCF}, {'~', 0xE4},
        {0xDE, 0xF0}, {0xDF, 0xF1}, {0xA6, 0xF3}, {'#', -1},    {0xB0, -1},  {0x7F, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCamInfo::ToCameraChar(c.character), c.code) << c.character;
        EXPECT_EQ(CCamInfo::IsCameraChar(c.character), c.code != -1);
    }
}
