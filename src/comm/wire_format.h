#pragma once

#include <array>
#include <cstdint>
#include <span>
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
    // Each character adds one hexadecimal digit, in either case. No
    // validation: callers check the characters first.
    static int HexToInt(std::string_view digits);
    static bool IsHexDigit(uint8_t c);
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
