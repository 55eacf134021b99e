#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "comm/result.h"

// A pixel gain of the sensor: 12 bits in two registers of the DSP area,
// the high byte first. A gain is written into the stored registers, so
// the camera keeps it over a power cycle, and read from the working
// registers, which hold what the picture uses now. Channels are the
// register map's (reg::kPixelGainR ...).
class CPixelGain {
public:
    // An exchange with the camera, as the session makes it: a message it
    // takes, or one it answers with its reply.
    using Deliver = std::function<CResult<>(const std::string& message)>;
    using Transact = std::function<CResult<std::string>(const std::string& message)>;

    // R and B are 12-bit gains, the two green phases' 11-bit.
    static constexpr std::array<int, 4> kMaximum = {4095, 2047, 2047, 4095};

    static int HighByte(int gain) { return (gain >> 8) & 0x0F; }
    static int LowByte(int gain) { return gain & 0xFF; }
    static int Join(int high, int low) { return high * 256 + low; }

    // The two messages of a channel, high byte first.
    static std::array<std::string, 2> WriteMessages(int channel, int gain);
    static std::array<std::string, 2> ReadMessages(int channel);

    // The channel's gain, 0 to 65535 as the two registers hold it; nothing
    // when an exchange failed or its reply holds no byte, and then the low
    // byte is not asked for.
    static std::optional<int> Read(int channel, const Transact& transact);
    // True when the camera took both bytes; the low byte is not sent once
    // the high byte failed.
    static bool Write(int channel, int gain, const Deliver& deliver);
};
