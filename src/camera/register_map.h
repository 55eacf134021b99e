#pragma once

#include <cstdint>

#include "comm/command_message.h"

// The camera's registers that the engineering windows reach directly, by
// area and address, outside the settings table: the register areas the
// register menu offers, and the registers of the factory adjustment.

// A register area: the command code that writes it (its read code has bit
// 7 set), how many hexadecimal digits one of its registers holds, and how
// many addresses from 00 up the register menu offers in it.
struct RegisterArea {
    uint8_t writeCode;
    int dataDigits;
    int addresses;
};

// A value of more than a byte in two neighbouring registers, the high
// byte first.
struct RegisterPair {
    int high;
    int low;
};

namespace reg {

inline constexpr uint8_t kReadBit = 0x80;

// The index-th of a row of register pairs that starts at first.
constexpr RegisterPair PairAt(int first, int index) {
    return {first + 2 * index, first + 2 * index + 1};
}

// In the order the register menu shows them. Common offers 00 to 7E only:
// its register 7F and above are not the menu's business.
inline constexpr RegisterArea kAreas[] = {
    {0x01, 4, 0x7F},   // Common
    {0x02, 2, 0x100},  // DSP
    {0x03, 2, 0x100},  // TG
    {0x04, 4, 0x100},  // AFE
    {0x05, 2, 0x100},  // I/F
};
inline constexpr const RegisterArea& kCommon = kAreas[0];
inline constexpr const RegisterArea& kDsp = kAreas[1];
inline constexpr const RegisterArea& kTg = kAreas[2];
inline constexpr const RegisterArea& kAfe = kAreas[3];
inline constexpr const RegisterArea& kIf = kAreas[4];
// The camera information block (vendor, model, serial number, version) and
// the register the pixel-gain settings read: only settings reach it, the
// register menu never offers it.
inline constexpr RegisterArea kInformation = {0x10, 4, 0x100};

// ---- Adjustment registers of the DSP area ----

// The channel whose sums 0xC0.. show: 4 + channel (R, GR, GB, B) while
// measuring, 4 to start, 0 when the camera is given back.
inline constexpr int kChannelSelect = 0x03;
inline constexpr int kFrameCount = 0x0C;     // frames integrated, minus 1
inline constexpr int kAreaIndicator = 0x0D;  // 1 draws the detect area in the picture
inline constexpr int kMeasureStart = 0x0F;   // 0 then 1 starts a measurement
inline constexpr int kDetectMode = 0x18;     // 0 while adjusting, 2 for the camera's own
// The measured sum of the selected channel, 48 bits, most significant
// byte first.
inline constexpr int kSumFirst = 0xC0;
inline constexpr int kSumBytes = 6;

// The four pixel gains, in the order R, R-G, B-G, B.
enum PixelGainChannel : int { kPixelGainR, kPixelGainRG, kPixelGainBG, kPixelGainB };
inline constexpr int kPixelGainChannels = 4;
inline constexpr int kPixelGainFirst = 0x10;
constexpr RegisterPair PixelGain(int channel) {
    return PairAt(kPixelGainFirst, channel);
}

// ---- Adjustment registers of the Common area ----

inline constexpr int kAdjustMode = 0x63;  // 1 while the adjustment window is open

// The detect area of the measurement, in the order START X, WIDTH,
// START Y, HEIGHT.
enum DetectAreaRow : int { kStartX, kWidth, kStartY, kHeight };
inline constexpr int kDetectAreaRows = 4;
inline constexpr int kDetectAreaFirst = 0x64;
constexpr RegisterPair DetectArea(int row) {
    return PairAt(kDetectAreaFirst, row);
}

// The area an adjustment register lies in: the adjust mode and the detect
// area are Common registers, every other one is the DSP's.
constexpr const RegisterArea& AdjustmentArea(int address) {
    return address >= kAdjustMode && address <= DetectArea(kHeight).low ? kCommon : kDsp;
}

}  // namespace reg
