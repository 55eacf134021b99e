/*
 * Checks the setting table and CCamInfo, the per-object image of setting values. It covers the
 * table's write and read flags and codes, defaults that follow the camera model, and model changes
 * that keep the held values. It also covers change reporting from SetValue and the mapping of
 * characters to camera codes. Each CCamInfo is built on its own model, and the tests show that two
 * images of different models keep separate defaults.
 */
#include "camera/cam_info.h"

#include <gtest/gtest.h>

#include "camera/camera_model.h"
#include "camera/setting_table.h"

TEST(SettingTable, FlagsGiveTheWriteAllAndReadAllSets) {
    int writable = 0;
    int readable = 0;
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = GetSettingRow(i);
        writable += (row.flags & kWriteFlag) != 0;
        readable += (row.flags & kReadFlag) != 0;
        // Rows with write code 0 are not checked; for the rest the read code is the write code
        // with 0x80 set, so write code 0x01 pairs with read code 0x81.
        if (row.writeCode != 0) {
            EXPECT_EQ(row.readCode, row.writeCode | 0x80) << i;
        }
    }
    // These counts match the 46 messages write-all sends and the 76 read-all sends.
    EXPECT_EQ(writable, 46);
    EXPECT_EQ(readable, 76);
    EXPECT_EQ(GetSettingRow(kSetAdjustGainLeft).flags & kWriteFlag, 0);
    EXPECT_EQ(GetSettingRow(kSetVsub).flags & kWriteFlag, 0);
    EXPECT_EQ(GetSettingRow(kSetVersionFirst + 1).address, 0x15);
    // The name is checked with the table's own spelling as it stands.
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
        CCamInfo image(c.model);
        EXPECT_EQ(image.GetDefault(kSetProgramableShutter), c.shutter);
        EXPECT_EQ(image.GetDefault(kSetPartialWidth), c.width);
        // DefaultOf takes plain indexes and gives the same numbers, 9 and 19 being the settings
        // named in the Case comments.
        EXPECT_EQ(CameraModel::Of(c.model).DefaultOf(9), c.shutter);
        EXPECT_EQ(CameraModel::Of(c.model).DefaultOf(19), c.width);
        // For a setting none of the three models overrides, each model gives 0.
        EXPECT_EQ(CameraModel::Of(c.model).DefaultOf(4), 0) << "a setting no model changes";
        EXPECT_EQ(image.GetValue(kSetPartialWidth), c.width)
            << "construction takes the model's defaults";
    }
}

// Each camera object has its own model: two cameras of different models in
// one process keep their own defaults, and a later model choice on one
// changes nothing on the other.
TEST(CamInfo, TwoCamerasOfDifferentModelsKeepTheirOwnDefaults) {
    CCamInfo lm730(kModelLM730);
    CCamInfo lm410(kModelLM410);
    EXPECT_EQ(lm730.GetValue(kSetPartialWidth), 2050);
    EXPECT_EQ(lm410.GetValue(kSetPartialWidth), 1220);
    EXPECT_EQ(lm730.GetDefault(kSetProgramableShutter), 976);
    EXPECT_EQ(lm410.GetDefault(kSetProgramableShutter), 834);

    // SetModel changes the defaults only: GetValue keeps 1220 until ResetToDefault copies the new
    // default 1024 in and returns it.
    lm410.SetModel(kModelLM260);
    EXPECT_EQ(lm410.Model().code, kModelLM260);
    EXPECT_EQ(lm410.GetDefault(kSetPartialWidth), 1024);
    EXPECT_EQ(lm410.GetValue(kSetPartialWidth), 1220) << "a new model keeps the values held";
    EXPECT_EQ(lm410.ResetToDefault(19), 1024);
    // The other object's model and defaults are untouched by that change.
    EXPECT_EQ(lm730.Model().code, kModelLM730);
    EXPECT_EQ(lm730.ResetToDefault(19), 2050);
}

TEST(CamInfo, AnImageStartsAsTheWXLM260AndAnUnknownModelIsTakenAsIt) {
    EXPECT_EQ(CCamInfo().Model().code, kModelLM260);
    // Both SetModel and the constructor fall back to the WX-LM260 for -1, 3 and the plain number
    // 730, which is not the code kModelLM730.
    for (int code : {-1, 3, 730}) {
        CCamInfo image(kModelLM730);
        image.SetModel(code);
        EXPECT_EQ(image.Model().code, kModelLM260) << code;
        EXPECT_EQ(CCamInfo(code).GetValue(kSetPartialWidth), 1024) << code;
    }
}

TEST(CamInfo, SetValueReportsAChange) {
    CCamInfo image;
    // SetValue returns 0 when the value is already held and 1 when it changes it.
    EXPECT_EQ(image.SetValue(kSetShutterSpeed, image.GetValue(kSetShutterSpeed)), 0);
    EXPECT_EQ(image.SetValue(kSetShutterSpeed, image.GetValue(kSetShutterSpeed) + 1), 1);
    // ResetToDefault returns the value it sets, here 0, undoing the raise by one just made.
    EXPECT_EQ(image.ResetToDefault(4), 0);
    EXPECT_EQ(image.GetValue(kSetShutterSpeed), 0);
}

TEST(CamInfo, CameraCharacters) {
    struct Case {
        int character;
        int code;
    };
    // Digits give 0 to 9 and letters of either case 10 to 35, so 'a' and 'A' both give 10; other
    // characters have codes of their own, and one with none, such as '#', gives -1, which is also
    // exactly when IsCameraChar is false.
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
