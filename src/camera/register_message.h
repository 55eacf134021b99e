#pragma once

#include <string>
#include <string_view>

#include "camera/register_map.h"
#include "platform/result.h"

// The 14-character command message that writes or reads one register:
// memory byte, fixed byte FF, the area's write or read code, the register
// address and three data bytes, the value left-aligned in them. Built from
// the texts an engineer typed (the register menu) or from numbers (the
// adjustment registers and the pixel gains), checked first; what fails its
// check is refused with the reason and builds no message.
class CRegisterMessage {
public:
    enum class Fault { kBadAddress, kBadData };
    // The message, or which text its check refused.
    using Built = CResultOf<std::string, Fault>;
    // The texts a register's row starts from.
    struct RowText {
        std::string address;
        std::string data;
    };

    static constexpr int kAddressDigits = 2;
    static constexpr int kDataCharacters = CCommandMessage::kDataCharacters;

    // Texts as typed: the address must be two hexadecimal digits and the
    // data as many as the area's registers hold, either case; both go into
    // the message as they are.
    static Built Write(RegisterMemory memory, const RegisterArea& area, std::string_view address,
                       std::string_view data);
    static Built Read(RegisterMemory memory, const RegisterArea& area, std::string_view address);

    // One data byte into a register of any area, by numbers; a register or
    // a byte outside 00..FF is refused.
    static Built WriteByte(RegisterMemory memory, const RegisterArea& area, int address, int data);
    static Built ReadByte(RegisterMemory memory, const RegisterArea& area, int address);

    // The register's address with the area's empty data, or both empty
    // where the area offers no such address.
    static RowText BlankRow(const RegisterArea& area, int address);
    // What a read shows: the leading characters of the reply that the
    // area's registers hold.
    static std::string Shown(const RegisterArea& area, std::string_view reply);

    // True when text is exactly `digits` hexadecimal digits, either case.
    static bool IsHex(std::string_view text, int digits);

    // A register's address or a byte as every message writes it: two
    // upper-case hexadecimal digits.
    static std::string HexByte(uint8_t byte);
    // The register's byte in a read's reply: its two leading characters
    // taken as hexadecimal.
    static int ReplyByte(std::string_view reply);
};
