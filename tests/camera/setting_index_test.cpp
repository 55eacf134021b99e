/*
 * Checks that each setting constant in the table below leads GetSettingRow to the row with the
 * listed name and register address, then that the row just before the pixel-gain and
 * camera-information blocks carries another name. Names are compared exactly as the table spells
 * them, so rows that share a name, such as the two TRIGGER POLARITY rows, are told apart only by
 * their address.
 */
#include <gtest/gtest.h>

#include "camera/setting_table.h"

// A name must point at the row it names: a slip by one would send every
// write of that name to the neighbouring register.
TEST(SettingIndex, EachNameIsTheRowOfItsSetting) {
    // One expected row: the constant under test, the row's exact name and its register address.
    struct Case {
        int index;
        const char* name;
        // Not unique on its own: the information block numbers its registers from 0x00 again, as
        // the reserved row does.
        int address;
    };
    const Case cases[] = {
        {kSetHdReset, "HD RESET", 0x02},
        {kSetTriggerMode, "TRIGGER MODE", 0x04},
        {kSetTriggerSource, "TRIGGER SOURCE", 0x05},
        {kSetFlashVd, "FLASH/VD", 0x06},
        {kSetShutterSpeed, "SHUTTER SPEED", 0x08},
        {kSetAgc, "AGC ON/OFF", 0x0B},
        {kSetGainLevel, "GAIN LEVEL", 0x0C},
        {kSetTriggerPolarity, "TRIGGER POLARITY", 0x0F},
        {kSetTriggerPolaritySecond, "TRIGGER POLARITY", 0x10},
        {kSetProgramableShutter, "Programable Shutter", 0x11},
        {kSetConfiguration, "Configration", 0x12},
        {kSetDataBit, "DATA BIT", 0x14},
        {kSetVdFval, "VD/FVAL", 0x15},
        {kSetHdLval, "HD/LVAL", 0x16},
        {kSetBlackLevel, "BLACK LEVEL", 0x17},
        {kSetAdjustGainLeft, "Adjust GAIN", 0x1C},
        {kSetAdjustGainRight, "ADJUST GAIN", 0x1D},
        {kSetPartialScan, "Partial Scan ON/OFF", 0x1E},
        {kSetPartialStart, "Partial Scan Start", 0x1F},
        {kSetPartialWidth, "Partial Scan Width", 0x20},
        {kSetGammaOnOff, "GAMMA ON/OFF", 0x23},
        {kSetGammaLevel, "GAMMA LEVEL", 0x24},
        {kSetVideoLevel, "VIDEO LEVEL", 0x26},
        {kSetSharpnessOnOff, "SHARPNESS ON/OFF", 0x27},
        {kSetSharpness, "SHARPNESS", 0x28},
        {kSetWhiteBalanceMode, "WHITE BALNCE MODE", 0x29},
        {kSetRedGain, "RED GAIN", 0x2A},
        {kSetBlueGain, "BLUE GAIN", 0x2B},
        {kSetMaskingOnOff, "MASKING ON/OFF", 0x31},
        {kSetRedSaturation, "RED SATURATION", 0x32},
        {kSetRedHue, "RED HUE", 0x33},
        {kSetCyanSaturation, "CYAN SATURATION", 0x34},
        {kSetCyanHue, "CY HUE", 0x35},
        {kSetGreenSaturation, "GREEN SATURATION", 0x36},
        {kSetGreenHue, "GREEN HUE", 0x37},
        {kSetMagentaSaturation, "MA SATURATION", 0x38},
        {kSetMagentaHue, "MA HUE", 0x39},
        {kSetBlueSaturation, "BLUE SATURATION", 0x3A},
        {kSetBlueHue, "BLUE HUE", 0x3B},
        {kSetYellowSaturation, "YE SATU", 0x3C},
        {kSetYellowHue, "YE HUE", 0x3D},
        {kSetPaintOnOff, "PAINT ON/OFF", 0x3E},
        {kSetRedPaint, "RED PAINT", 0x3F},
        {kSetGreenPaint, "GREEN PAINT", 0x40},
        {kSetBluePaint, "BLUE PAINT", 0x41},
        {kSetKnee, "KNEE", 0x42},
        {kSetKneePoint, "KNEE POINT", 0x43},
        {kSetKneeSlope, "KNEE SLOPE", 0x44},
        {kSetVsub, "VSUB", 0x77},
        {kSetPixelGainFirst, "PIXEL GAIN", 0x99},
        // The information block is two characters a register from 00.
        {kSetVendorNameFirst, "CAMERA INFORMATIION", 0x00},
        {kSetModelNameFirst, "CAMERA INFORMATIION", 0x08},
        {kSetSerialNumberFirst, "CAMERA INFORMATIION", 0x10},
        {kSetVersionFirst, "CAMERA INFORMATIION", 0x14},
        {kSetFactoryAccess, "CAMERA INFORMATIION", 0x60},
        {kSetReserved, "(Reserved)", 0x00},
    };
    for (const Case& c : cases) {
        // The row is taken by reference and read in place.
        const SettingRow& row = GetSettingRow(c.index);
        // STREQ compares the text, not the pointers; the index streamed after it names the failing
        // case.
        EXPECT_STREQ(row.name, c.name) << c.index;
        EXPECT_EQ(row.address, c.address) << c.name << " at " << c.index;
    }
    // The row before a block is not part of it.
    EXPECT_STRNE(GetSettingRow(kSetPixelGainFirst - 1).name, "PIXEL GAIN");
    // If kSetVendorNameFirst pointed one row too late, the first CAMERA INFORMATIION row would sit
    // at index - 1 and this check would fail, which the name-and-address loop above cannot see
    // when a neighbour shares the name.
    EXPECT_STRNE(GetSettingRow(kSetVendorNameFirst - 1).name, "CAMERA INFORMATIION");
}
