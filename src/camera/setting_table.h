#pragma once

#include <cstdint>

// One row of the constant table that describes how the camera stores each of
// the 77 settings. The row index is the setting index used by read-all,
// write-all and the settings file.
struct SettingRow {
    uint8_t flags;     // kWriteFlag | kReadFlag
    uint8_t readCode;  // write code with bit 7 set
    uint8_t writeCode;
    uint8_t address;  // register address
    int32_t defaultValue;
    int32_t minimum;
    int32_t maximum;
    const char* name;  // display name, shown in progress texts
};

constexpr uint8_t kWriteFlag = 0x01;  // taken by write-all, loaded from files
constexpr uint8_t kReadFlag = 0x02;   // taken by read-all

constexpr int kSettingCount = 77;

// Setting indexes the program refers to by name.
enum SettingIndex : int {
    kSetProgramableShutter = 9,
    kSetAdjustGainLeft = 15,
    kSetAdjustGainRight = 16,
    kSetPartialWidth = 19,
    kSetWhiteBalanceMode = 25,
    kSetVsub = 48,
    kSetPixelGainFirst = 49,
    kSetInfoFirst = 53,
    kSetFactoryAccess = 75,
    kSetReserved = 76,
};

// The camera opens its factory registers and lifts its write protection
// while Common register 60 (setting 75) holds this code.
constexpr int kFactoryAccessCode = 0x5A3C;
// The same code written to register 60 of the working memory as a raw
// command message, as the engineering and adjustment windows send it when
// they open.
constexpr char kFactoryAccessCommand[] = "33BE64219E7B14";

const SettingRow& GetSettingRow(int index);
