#include "camera/setting_table.h"

#include <cassert>

namespace {

constexpr uint8_t WR = kWriteFlag | kReadFlag;
constexpr uint8_t R_ = kReadFlag;

// flags, read code, write code, register, default, min, max, name
constexpr SettingRow kSettings[kSettingCount] = {
    {WR, 0x81, 0x01, 0x02, 1, 0, 1, "HD RESET"},
    {WR, 0x81, 0x01, 0x04, 0, 0, 4, "TRIGGER MODE"},
    {WR, 0x81, 0x01, 0x05, 0, 0, 1, "TRIGGER SOURCE"},
    {WR, 0x81, 0x01, 0x06, 0, 0, 2, "FLASH/VD"},
    {WR, 0x81, 0x01, 0x08, 0, 0, 255, "SHUTTER SPEED"},
    {WR, 0x81, 0x01, 0x0B, 0, 0, 3, "AGC ON/OFF"},
    {WR, 0x81, 0x01, 0x0C, 0, 0, 503, "GAIN LEVEL"},
    {WR, 0x81, 0x01, 0x0F, 0, 0, 1, "TRIGGER POLARITY"},
    {WR, 0x81, 0x01, 0x10, 0, 0, 1, "TRIGGER POLARITY"},
    {WR, 0x81, 0x01, 0x11, 834, 0, 1536, "Programable Shutter"},
    {WR, 0x81, 0x01, 0x12, 0, 0, 2, "Configration"},
    {WR, 0x81, 0x01, 0x14, 0, 0, 2, "DATA BIT"},
    {WR, 0x81, 0x01, 0x15, 1, 0, 1, "VD/FVAL"},
    {WR, 0x81, 0x01, 0x16, 1, 0, 1, "HD/LVAL"},
    {WR, 0x81, 0x01, 0x17, 128, 0, 255, "BLACK LEVEL"},
    {R_, 0x81, 0x01, 0x1C, 0, 0, 1023, "Adjust GAIN"},
    {R_, 0x81, 0x01, 0x1D, 0, 0, 1023, "ADJUST GAIN"},
    {WR, 0x81, 0x01, 0x1E, 0, 0, 1, "Partial Scan ON/OFF"},
    {WR, 0x81, 0x01, 0x1F, 1, 1, 1024, "Partial Scan Start"},
    {WR, 0x81, 0x01, 0x20, 1024, 1, 1024, "Partial Scan Width"},
    {WR, 0x81, 0x01, 0x23, 0, 0, 1, "GAMMA ON/OFF"},
    {WR, 0x81, 0x01, 0x24, 128, 0, 255, "GAMMA LEVEL"},
    {WR, 0x81, 0x01, 0x26, 128, 0, 255, "VIDEO LEVEL"},
    {WR, 0x81, 0x01, 0x27, 0, 0, 1, "SHARPNESS ON/OFF"},
    {WR, 0x81, 0x01, 0x28, 128, 0, 255, "SHARPNESS"},
    {WR, 0x81, 0x01, 0x29, 2, 0, 3, "WHITE BALNCE MODE"},
    {WR, 0x81, 0x01, 0x2A, 128, 0, 255, "RED GAIN"},
    {WR, 0x81, 0x01, 0x2B, 128, 0, 255, "BLUE GAIN"},
    {WR, 0x81, 0x01, 0x31, 0, 0, 1, "MASKING ON/OFF"},
    {WR, 0x81, 0x01, 0x32, 128, 0, 255, "RED SATURATION"},
    {WR, 0x81, 0x01, 0x33, 128, 0, 255, "RED HUE"},
    {WR, 0x81, 0x01, 0x34, 128, 0, 255, "CYAN SATURATION"},
    {WR, 0x81, 0x01, 0x35, 128, 0, 255, "CY HUE"},
    {WR, 0x81, 0x01, 0x36, 128, 0, 255, "GREEN SATURATION"},
    {WR, 0x81, 0x01, 0x37, 128, 0, 255, "GREEN HUE"},
    {WR, 0x81, 0x01, 0x38, 128, 0, 255, "MA SATURATION"},
    {WR, 0x81, 0x01, 0x39, 128, 0, 255, "MA HUE"},
    {WR, 0x81, 0x01, 0x3A, 128, 0, 255, "BLUE SATURATION"},
    {WR, 0x81, 0x01, 0x3B, 128, 0, 255, "BLUE HUE"},
    {WR, 0x81, 0x01, 0x3C, 128, 0, 255, "YE SATU"},
    {WR, 0x81, 0x01, 0x3D, 128, 0, 255, "YE HUE"},
    {WR, 0x81, 0x01, 0x3E, 0, 0, 0, "PAINT ON/OFF"},
    {WR, 0x81, 0x01, 0x3F, 0, 0, 255, "RED PAINT"},
    {WR, 0x81, 0x01, 0x40, 0, 0, 255, "GREEN PAINT"},
    {WR, 0x81, 0x01, 0x41, 0, 0, 255, "BLUE PAINT"},
    {WR, 0x81, 0x01, 0x42, 0, 0, 1, "KNEE"},
    {WR, 0x81, 0x01, 0x43, 0, 0, 32, "KNEE POINT"},
    {WR, 0x81, 0x01, 0x44, 0, 0, 159, "KNEE SLOPE"},
    {R_, 0x81, 0x01, 0x77, 167, 128, 192, "VSUB"},
    {R_, 0x90, 0x10, 0x99, 0, 0, 255, "PIXEL GAIN"},
    {R_, 0x90, 0x10, 0x99, 0, 0, 255, "PIXEL GAIN"},
    {R_, 0x90, 0x10, 0x99, 0, 0, 255, "PIXEL GAIN"},
    {R_, 0x90, 0x10, 0x99, 0, 0, 255, "PIXEL GAIN"},
    // Camera information block: two characters per register, low byte first.
    {R_, 0x90, 0x10, 0x00, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x01, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x02, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x03, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x04, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x05, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x06, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x07, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x08, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x09, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0A, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0B, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0C, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0D, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0E, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0F, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x10, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x11, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x12, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x13, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x14, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x15, 0, 0, 65535, "CAMERA INFORMATIION"},
    {R_, 0x81, 0x01, 0x60, 0, 0, 65535, "CAMERA INFORMATIION"},
    {0, 0x00, 0x00, 0x00, 0, 0, 0, "(Reserved)"},
};

}  // namespace

const SettingRow& GetSettingRow(int index) {
    assert(index >= 0 && index < kSettingCount);
    return kSettings[index];
}
