/*
 * Builds a camera command as text: the memory, a fixed byte and the command code, each through
 * HexByte, then the address and the data. The data is padded with '0' up to kDataCharacters.
 * Format turns an integer into that data, least significant byte first.
 */
#include "comm/command_message.h"

#include "comm/wire_format.h"

std::string CCommandMessage::Compose(RegisterMemory memory, uint8_t code, std::string_view address,
                                     std::string_view data) {
    std::string message;
    message.reserve(kLength);
    message += CWireFormat::HexByte(static_cast<uint8_t>(memory));
    message += CWireFormat::HexByte(kFixedByte);
    message += CWireFormat::HexByte(code);
    message += address;
    message += data;
    // Pads on the right, so the given data keeps its place at the front.
    message.append(kDataCharacters - data.size(), '0');
    return message;
}

std::string CCommandMessage::Format(RegisterMemory memory, uint8_t code, uint8_t address,
                                    int minimum, int maximum, int value) {
    std::string data;
    data.reserve(kDataCharacters);
    int v = CWireFormat::AdjustByteOrder(code, minimum, maximum, value);
    // Signed division, so a negative value loses its sign bytes.
    for (size_t i = 0; i < 3; ++i) {
        // Three bytes, lowest first: 0x012345 gives HexByte(0x45), HexByte(0x23), then
        // HexByte(0x01).
        data += CWireFormat::HexByte(static_cast<uint8_t>(static_cast<unsigned>(v) & 0xFFu));
        v /= 256;
    }
    return Compose(memory, code, CWireFormat::HexByte(address), data);
}
