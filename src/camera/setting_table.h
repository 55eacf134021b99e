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

// The rows of the setting table by name. The table holds what each row
// is (codes, register, range, default); these say only where it is, so the
// program, the tools and the tests call a setting by name, never by number.
enum SettingIndex : int {
    kSetHdReset = 0,
    kSetTriggerMode = 1,
    kSetTriggerSource = 2,
    kSetFlashVd = 3,
    kSetShutterSpeed = 4,
    kSetAgc = 5,
    kSetGainLevel = 6,
    kSetTriggerPolarity = 7,
    kSetTriggerPolaritySecond = 8,  // register 10; the form shows setting 7
    kSetProgramableShutter = 9,
    kSetConfiguration = 10,
    kSetDataBit = 11,
    kSetVdFval = 12,
    kSetHdLval = 13,
    kSetBlackLevel = 14,
    kSetAdjustGainLeft = 15,
    kSetAdjustGainRight = 16,
    kSetPartialScan = 17,
    kSetPartialStart = 18,
    kSetPartialWidth = 19,
    kSetGammaOnOff = 20,
    kSetGammaLevel = 21,
    kSetVideoLevel = 22,
    kSetSharpnessOnOff = 23,
    kSetSharpness = 24,
    kSetWhiteBalanceMode = 25,
    kSetRedGain = 26,
    kSetBlueGain = 27,
    kSetMaskingOnOff = 28,
    kSetRedSaturation = 29,
    kSetRedHue = 30,
    kSetCyanSaturation = 31,
    kSetCyanHue = 32,
    kSetGreenSaturation = 33,
    kSetGreenHue = 34,
    kSetMagentaSaturation = 35,
    kSetMagentaHue = 36,
    kSetBlueSaturation = 37,
    kSetBlueHue = 38,
    kSetYellowSaturation = 39,
    kSetYellowHue = 40,
    kSetPaintOnOff = 41,
    kSetRedPaint = 42,
    kSetGreenPaint = 43,
    kSetBluePaint = 44,
    kSetKnee = 45,
    kSetKneePoint = 46,
    kSetKneeSlope = 47,
    kSetVsub = 48,
    // Four rows that all read the same register; the pixel gains
    // themselves are read and written as registers of their own.
    kSetPixelGainFirst = 49,
    // The camera information block, two characters a row: vendor name,
    // model name, serial number (4 rows) and version.
    kSetVendorNameFirst = 53,
    kSetModelNameFirst = 61,
    kSetSerialNumberFirst = 69,
    kSetVersionFirst = 73,
    kSetFactoryAccess = 75,
    kSetReserved = 76,
};
static_assert(kSetReserved == kSettingCount - 1, "the last row is the reserved one");

// The camera opens its factory registers and lifts its write protection
// while Common register 60 (setting 75) holds this code.
constexpr int kFactoryAccessCode = 0x5A3C;
// The same code written to register 60 of the working memory as a raw
// command message, as the engineering and adjustment windows send it when
// they open.
constexpr char kFactoryAccessCommand[] = "33BE64219E7B14";

const SettingRow& GetSettingRow(int index);
