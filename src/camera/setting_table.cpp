/*
 * Holds the compile-time table of the 77 camera settings and hands its rows out by setting index.
 * Row fills each entry from a register area, so the write code is the area's and the read code is
 * derived from it. A row's position in kSettings is its setting index, which SettingIndex, the
 * transfers and the settings file share, so moving or inserting a row shifts every later index.
 * Rows may repeat a register, as the four pixel-gain rows at 0x99 do, and still count as separate
 * settings. The last row has no flags and zero codes.
 */
#include "camera/setting_table.h"

#include <cassert>

#include "camera/register_map.h"

namespace {

// Marks rows that write-all sends and settings files load (kWriteFlag) and that read-all fetches
// (kReadFlag).
constexpr uint8_t WR = kWriteFlag | kReadFlag;
// Marks rows only read-all takes: write-all skips them, and a settings file's value for them is
// never stored or range-checked.
constexpr uint8_t R_ = kReadFlag;

// A setting in a register of area: its read and write codes are the area's.
constexpr SettingRow Row(uint8_t flags, const RegisterArea& area, uint8_t address,
                         int32_t defaultValue, int32_t minimum, int32_t maximum, const char* name) {
    // The read code is the area's write code with reg::kReadBit or-ed in, so all rows of one area
    // share one read code and one write code. The cast keeps the result a byte after integer
    // promotion.
    const auto readCode = static_cast<uint8_t>(area.writeCode | reg::kReadBit);
    // Braced in SettingRow's field order: flags, readCode, writeCode, address, default, minimum,
    // maximum, name. The minimum and maximum are passed to the link with every send and read of
    // the setting.
    return {flags, readCode, area.writeCode, address, defaultValue, minimum, maximum, name};
}

// flags, register area, register, default, min, max, name
constexpr SettingRow kSettings[kSettingCount] = {
    Row(WR, reg::kCommon, 0x02, 1, 0, 1, "HD RESET"),
    Row(WR, reg::kCommon, 0x04, 0, 0, 4, "TRIGGER MODE"),
    Row(WR, reg::kCommon, 0x05, 0, 0, 1, "TRIGGER SOURCE"),
    Row(WR, reg::kCommon, 0x06, 0, 0, 2, "FLASH/VD"),
    Row(WR, reg::kCommon, 0x08, 0, 0, 255, "SHUTTER SPEED"),
    Row(WR, reg::kCommon, 0x0B, 0, 0, 3, "AGC ON/OFF"),
    Row(WR, reg::kCommon, 0x0C, 0, 0, 503, "GAIN LEVEL"),
    Row(WR, reg::kCommon, 0x0F, 0, 0, 1, "TRIGGER POLARITY"),
    Row(WR, reg::kCommon, 0x10, 0, 0, 1, "TRIGGER POLARITY"),
    Row(WR, reg::kCommon, 0x11, 834, 0, 1536, "Programable Shutter"),
    Row(WR, reg::kCommon, 0x12, 0, 0, 2, "Configration"),
    Row(WR, reg::kCommon, 0x14, 0, 0, 2, "DATA BIT"),
    Row(WR, reg::kCommon, 0x15, 1, 0, 1, "VD/FVAL"),
    Row(WR, reg::kCommon, 0x16, 1, 0, 1, "HD/LVAL"),
    Row(WR, reg::kCommon, 0x17, 128, 0, 255, "BLACK LEVEL"),
    Row(R_, reg::kCommon, 0x1C, 0, 0, 1023, "Adjust GAIN"),
    Row(R_, reg::kCommon, 0x1D, 0, 0, 1023, "ADJUST GAIN"),
    Row(WR, reg::kCommon, 0x1E, 0, 0, 1, "Partial Scan ON/OFF"),
    Row(WR, reg::kCommon, 0x1F, 1, 1, 1024, "Partial Scan Start"),
    Row(WR, reg::kCommon, 0x20, 1024, 1, 1024, "Partial Scan Width"),
    Row(WR, reg::kCommon, 0x23, 0, 0, 1, "GAMMA ON/OFF"),
    Row(WR, reg::kCommon, 0x24, 128, 0, 255, "GAMMA LEVEL"),
    Row(WR, reg::kCommon, 0x26, 128, 0, 255, "VIDEO LEVEL"),
    Row(WR, reg::kCommon, 0x27, 0, 0, 1, "SHARPNESS ON/OFF"),
    Row(WR, reg::kCommon, 0x28, 128, 0, 255, "SHARPNESS"),
    Row(WR, reg::kCommon, 0x29, 2, 0, 3, "WHITE BALNCE MODE"),
    Row(WR, reg::kCommon, 0x2A, 128, 0, 255, "RED GAIN"),
    Row(WR, reg::kCommon, 0x2B, 128, 0, 255, "BLUE GAIN"),
    Row(WR, reg::kCommon, 0x31, 0, 0, 1, "MASKING ON/OFF"),
    Row(WR, reg::kCommon, 0x32, 128, 0, 255, "RED SATURATION"),
    Row(WR, reg::kCommon, 0x33, 128, 0, 255, "RED HUE"),
    Row(WR, reg::kCommon, 0x34, 128, 0, 255, "CYAN SATURATION"),
    Row(WR, reg::kCommon, 0x35, 128, 0, 255, "CY HUE"),
    Row(WR, reg::kCommon, 0x36, 128, 0, 255, "GREEN SATURATION"),
    Row(WR, reg::kCommon, 0x37, 128, 0, 255, "GREEN HUE"),
    Row(WR, reg::kCommon, 0x38, 128, 0, 255, "MA SATURATION"),
    Row(WR, reg::kCommon, 0x39, 128, 0, 255, "MA HUE"),
    Row(WR, reg::kCommon, 0x3A, 128, 0, 255, "BLUE SATURATION"),
    Row(WR, reg::kCommon, 0x3B, 128, 0, 255, "BLUE HUE"),
    Row(WR, reg::kCommon, 0x3C, 128, 0, 255, "YE SATU"),
    Row(WR, reg::kCommon, 0x3D, 128, 0, 255, "YE HUE"),
    Row(WR, reg::kCommon, 0x3E, 0, 0, 0, "PAINT ON/OFF"),
    Row(WR, reg::kCommon, 0x3F, 0, 0, 255, "RED PAINT"),
    Row(WR, reg::kCommon, 0x40, 0, 0, 255, "GREEN PAINT"),
    Row(WR, reg::kCommon, 0x41, 0, 0, 255, "BLUE PAINT"),
    Row(WR, reg::kCommon, 0x42, 0, 0, 1, "KNEE"),
    Row(WR, reg::kCommon, 0x43, 0, 0, 32, "KNEE POINT"),
    Row(WR, reg::kCommon, 0x44, 0, 0, 159, "KNEE SLOPE"),
    Row(R_, reg::kCommon, 0x77, 167, 128, 192, "VSUB"),
    Row(R_, reg::kInformation, 0x99, 0, 0, 255, "PIXEL GAIN"),
    Row(R_, reg::kInformation, 0x99, 0, 0, 255, "PIXEL GAIN"),
    Row(R_, reg::kInformation, 0x99, 0, 0, 255, "PIXEL GAIN"),
    Row(R_, reg::kInformation, 0x99, 0, 0, 255, "PIXEL GAIN"),
    // Camera information block: two characters per register, low byte first.
    Row(R_, reg::kInformation, 0x00, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x01, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x02, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x03, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x04, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x05, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x06, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x07, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x08, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x09, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x0A, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x0B, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x0C, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x0D, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x0E, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x0F, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x10, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x11, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x12, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x13, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x14, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kInformation, 0x15, 0, 0, 65535, "CAMERA INFORMATIION"),
    Row(R_, reg::kCommon, 0x60, 0, 0, 65535, "CAMERA INFORMATIION"),
    // In no register: never sent or read.
    {0, 0x00, 0x00, 0x00, 0, 0, 0, "(Reserved)"},
};

}  // namespace

// Returns a reference into the namespace-scope constant array, so it stays valid for the whole
// program and callers may keep it.
const SettingRow& GetSettingRow(int index) {
    // Callers must pass 0..kSettingCount-1. The check exists only in builds without NDEBUG, so in
    // other builds an index outside that range is not caught here.
    assert(index >= 0 && index < kSettingCount);
    return kSettings[index];
}
