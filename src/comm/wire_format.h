#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "comm/erreg.h"

// The camera's frames as bytes, without any port: control bytes, the
// checksum, the byte order of the data bytes and the checks on a reply.
// Everything here is pure, so it is tested without a camera.
class WireFormat {
public:
    static constexpr uint8_t ENQ = 0x05;
    static constexpr uint8_t ACK = 0x06;
    static constexpr uint8_t NAK = 0x15;
    static constexpr uint8_t STX = 0x02;
    static constexpr uint8_t ETX = 0x03;

    static constexpr int kMaxMessage = 22;   // characters of a command message
    static constexpr int kReplyLength = 10;  // bytes of a reply frame
    static constexpr int kReplyData = 6;     // data characters in a reply, from byte 1

    // A command frame: STX, the message, ETX and two checksum digits.
    struct CommandFrame {
        std::array<uint8_t, kMaxMessage + 4> bytes{};
        int length = 0;
    };

    // The one's complement of the 8-bit sum of the bytes.
    static uint8_t Checksum(std::span<const uint8_t> bytes);
    // The number in the leading hexadecimal digits of text, in either
    // case, at most maxDigits of them: the first character that is no hex
    // digit ends it, so a text that starts with none reads 0.
    static int LeadingHex(std::string_view text, size_t maxDigits = std::string_view::npos);
    // The byte in a reply's first two characters, by the rule of
    // LeadingHex: "7G" is 7 and an empty reply 0. For callers that take
    // whatever the camera said.
    static int ReplyByte(std::string_view reply) { return LeadingHex(reply, 2); }
    // The same byte, or -1 unless both characters are hex digits: for
    // callers that must not show a guess.
    static int CheckedReplyByte(std::string_view reply);
    static bool IsHexDigit(uint8_t c);
    // "%02X": the two upper-case digits every message and trace writes.
    static std::string HexByte(uint8_t byte);
    // The 01/81 commands carry their value most significant byte first,
    // left-aligned in as many bytes as the register's range needs; every
    // other command least significant byte first. The same call undoes it.
    static int AdjustByteOrder(uint8_t command, int minimum, int maximum, int value);

    // Frames a message of at most kMaxMessage characters.
    static CommandFrame Frame(std::string_view message);
    // kErrNone for a well-formed reply frame, else the code of the first
    // check it fails. The data characters are not examined.
    static ErrorCode CheckReply(std::span<const uint8_t> frame);
};
