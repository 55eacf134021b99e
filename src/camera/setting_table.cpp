#include "camera/setting_table.h"

#include <cassert>

namespace {

constexpr uint8_t WR = kWriteFlag | kReadFlag;
constexpr uint8_t R_ = kReadFlag;

// flags, read code, write code, register, default, min, max, in, out, name
constexpr SettingRow kSettings[kSettingCount] = {
    {WR, 0x81, 0x01, 0x02, 1, 0, 1, nullptr, nullptr, "HD RESET"},
    {WR, 0x81, 0x01, 0x04, 0, 0, 4, nullptr, nullptr, "TRIGGER MODE"},
    {WR, 0x81, 0x01, 0x05, 0, 0, 1, nullptr, nullptr, "TRIGGER SOURCE"},
    {WR, 0x81, 0x01, 0x06, 0, 0, 2, nullptr, nullptr, "FLASH/VD"},
    {WR, 0x81, 0x01, 0x08, 0, 0, 255, nullptr, nullptr, "SHUTTER SPEED"},
    {WR, 0x81, 0x01, 0x0B, 0, 0, 3, nullptr, nullptr, "AGC ON/OFF"},
    {WR, 0x81, 0x01, 0x0C, 0, 0, 503, nullptr, nullptr, "GAIN LEVEL"},
    {WR, 0x81, 0x01, 0x0F, 0, 0, 1, nullptr, nullptr, "TRIGGER POLARITY"},
    {WR, 0x81, 0x01, 0x10, 0, 0, 1, nullptr, nullptr, "TRIGGER POLARITY"},
    {WR, 0x81, 0x01, 0x11, 834, 0, 1536, nullptr, nullptr, "Programable Shutter"},
    {WR, 0x81, 0x01, 0x12, 0, 0, 2, nullptr, nullptr, "Configration"},
    {WR, 0x81, 0x01, 0x14, 0, 0, 2, nullptr, nullptr, "DATA BIT"},
    {WR, 0x81, 0x01, 0x15, 1, 0, 1, nullptr, nullptr, "VD/FVAL"},
    {WR, 0x81, 0x01, 0x16, 1, 0, 1, nullptr, nullptr, "HD/LVAL"},
    {WR, 0x81, 0x01, 0x17, 128, 0, 255, nullptr, nullptr, "BLACK LEVEL"},
    {R_, 0x81, 0x01, 0x1C, 0, 0, 1023, nullptr, nullptr, "Adjust GAIN"},
    {R_, 0x81, 0x01, 0x1D, 0, 0, 1023, nullptr, nullptr, "ADJUST GAIN"},
    {WR, 0x81, 0x01, 0x1E, 0, 0, 1, nullptr, nullptr, "Partial Scan ON/OFF"},
    {WR, 0x81, 0x01, 0x1F, 1, 1, 1024, nullptr, nullptr, "Partial Scan Start"},
    {WR, 0x81, 0x01, 0x20, 1024, 1, 1024, nullptr, nullptr, "Partial Scan Width"},
    {WR, 0x81, 0x01, 0x23, 0, 0, 1, nullptr, nullptr, "GAMMA ON/OFF"},
    {WR, 0x81, 0x01, 0x24, 128, 0, 255, nullptr, nullptr, "GAMMA LEVEL"},
    {WR, 0x81, 0x01, 0x26, 128, 0, 255, nullptr, nullptr, "VIDEO LEVEL"},
    {WR, 0x81, 0x01, 0x27, 0, 0, 1, nullptr, nullptr, "SHARPNESS ON/OFF"},
    {WR, 0x81, 0x01, 0x28, 128, 0, 255, nullptr, nullptr, "SHARPNESS"},
    {WR, 0x81, 0x01, 0x29, 2, 0, 3, nullptr, nullptr, "WHITE BALNCE MODE"},
    {WR, 0x81, 0x01, 0x2A, 128, 0, 255, nullptr, nullptr, "RED GAIN"},
    {WR, 0x81, 0x01, 0x2B, 128, 0, 255, nullptr, nullptr, "BLUE GAIN"},
    {WR, 0x81, 0x01, 0x31, 0, 0, 1, nullptr, nullptr, "MASKING ON/OFF"},
    {WR, 0x81, 0x01, 0x32, 128, 0, 255, nullptr, nullptr, "RED SATURATION"},
    {WR, 0x81, 0x01, 0x33, 128, 0, 255, nullptr, nullptr, "RED HUE"},
    {WR, 0x81, 0x01, 0x34, 128, 0, 255, nullptr, nullptr, "CYAN SATURATION"},
    {WR, 0x81, 0x01, 0x35, 128, 0, 255, nullptr, nullptr, "CY HUE"},
    {WR, 0x81, 0x01, 0x36, 128, 0, 255, nullptr, nullptr, "GREEN SATURATION"},
    {WR, 0x81, 0x01, 0x37, 128, 0, 255, nullptr, nullptr, "GREEN HUE"},
    {WR, 0x81, 0x01, 0x38, 128, 0, 255, nullptr, nullptr, "MA SATURATION"},
    {WR, 0x81, 0x01, 0x39, 128, 0, 255, nullptr, nullptr, "MA HUE"},
    {WR, 0x81, 0x01, 0x3A, 128, 0, 255, nullptr, nullptr, "BLUE SATURATION"},
    {WR, 0x81, 0x01, 0x3B, 128, 0, 255, nullptr, nullptr, "BLUE HUE"},
    {WR, 0x81, 0x01, 0x3C, 128, 0, 255, nullptr, nullptr, "YE SATU"},
    {WR, 0x81, 0x01, 0x3D, 128, 0, 255, nullptr, nullptr, "YE HUE"},
    {WR, 0x81, 0x01, 0x3E, 0, 0, 0, nullptr, nullptr, "PAINT ON/OFF"},
    {WR, 0x81, 0x01, 0x3F, 0, 0, 255, nullptr, nullptr, "RED PAINT"},
    {WR, 0x81, 0x01, 0x40, 0, 0, 255, nullptr, nullptr, "GREEN PAINT"},
    {WR, 0x81, 0x01, 0x41, 0, 0, 255, nullptr, nullptr, "BLUE PAINT"},
    {WR, 0x81, 0x01, 0x42, 0, 0, 1, nullptr, nullptr, "KNEE"},
    {WR, 0x81, 0x01, 0x43, 0, 0, 32, nullptr, nullptr, "KNEE POINT"},
    {WR, 0x81, 0x01, 0x44, 0, 0, 159, nullptr, nullptr, "KNEE SLOPE"},
    {R_, 0x81, 0x01, 0x77, 167, 128, 192, nullptr, nullptr, "VSUB"},
    {R_, 0x90, 0x10, 0x99, 0, 0, 255, nullptr, nullptr, "PIXEL GAIN"},
    {R_, 0x90, 0x10, 0x99, 0, 0, 255, nullptr, nullptr, "PIXEL GAIN"},
    {R_, 0x90, 0x10, 0x99, 0, 0, 255, nullptr, nullptr, "PIXEL GAIN"},
    {R_, 0x90, 0x10, 0x99, 0, 0, 255, nullptr, nullptr, "PIXEL GAIN"},
    // Camera information block: two characters per register, low byte first.
    {R_, 0x90, 0x10, 0x00, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x01, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x02, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x03, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x04, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x05, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x06, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x07, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x08, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x09, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0A, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0B, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0C, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0D, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0E, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x0F, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x10, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x11, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x12, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x13, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x14, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x90, 0x10, 0x15, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {R_, 0x81, 0x01, 0x60, 0, 0, 65535, nullptr, nullptr, "CAMERA INFORMATIION"},
    {0, 0x00, 0x00, 0x00, 0, 0, 0, nullptr, nullptr, "(Reserved)"},
};

}  // namespace

const SettingRow& GetSettingRow(int index) {
    assert(index >= 0 && index < kSettingCount);
    return kSettings[index];
}
