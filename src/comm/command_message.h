#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The memory byte that starts a command message: which of the camera's two
// copies of its registers the message reaches.
enum class RegisterMemory : uint8_t {
    kWorking = 0x00,  // what the camera works with now (FPGA)
    kStored = 0x01,   // what it starts with after power-on (EEPROM)
};

// The 14-character command message that writes or reads one register, each
// part as hexadecimal text: memory byte, fixed byte FF, command code,
// register address and three data bytes. Every message of that form the
// program sends is built here, from numbers (a setting) or from texts (a
// register row as an engineer typed it).
class CCommandMessage {
public:
    static constexpr uint8_t kFixedByte = 0xFF;
    static constexpr int kLength = 14;
    static constexpr int kDataCharacters = 6;  // three data bytes

    // The address and data texts go in as they are, either case; data
    // shorter than three bytes is filled up with zeros behind it.
    static std::string Compose(RegisterMemory memory, uint8_t code, std::string_view address,
                               std::string_view data);
    // A value in the byte order the command and the range ask for (see
    // CWireFormat::AdjustByteOrder); a read sends 0.
    static std::string Format(RegisterMemory memory, uint8_t code, uint8_t address, int minimum,
                              int maximum, int value);
};
