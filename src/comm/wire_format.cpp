/*
 * Builds and checks the camera's byte frames with no port involved. Frame wraps a message in STX,
 * ETX and a checksum written as two hex digits by HexByte, and CheckReply runs the reverse checks
 * on a 10-byte reply with the same Checksum. All the hex helpers share DigitValue, so every parse
 * takes either case and stops at the first non-digit.
 */
#include "comm/wire_format.h"

#include <cassert>
#include <cstring>

uint8_t WireFormat::Checksum(std::span<const uint8_t> bytes) {
    // The sum may pass 255, and only its low byte counts: bytes 02 41 42 03 sum to 0x88, giving
    // 255 - 0x88 = 0x77.
    unsigned sum = 0;
    for (uint8_t b : bytes) {
        sum += b;
    }
    return static_cast<uint8_t>(255u - (sum & 0xFFu));
}

namespace {

// The value of a hexadecimal digit, or -1. Spelled out rather than taken
// from <cctype>, whose answers follow the locale the desktop sets.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

int WireFormat::LeadingHex(std::string_view text, size_t maxDigits) {
    int value = 0;
    for (size_t i = 0; i < text.size() && i < maxDigits; ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0) {
            break;
        }
        value = value * 16 + digit;
    }
    return value;
}

int WireFormat::CheckedReplyByte(std::string_view reply) {
    // Both characters must be digits here: "7G" gives -1, where ReplyByte gives 7.
    if (reply.size() < 2 || DigitValue(reply[0]) < 0 || DigitValue(reply[1]) < 0) {
        return -1;
    }
    return LeadingHex(reply, 2);
}

bool WireFormat::IsHexDigit(uint8_t c) {
    return DigitValue(static_cast<char>(c)) >= 0;
}

std::string WireFormat::HexByte(uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

int WireFormat::AdjustByteOrder(uint8_t command, int minimum, int maximum, int value) {
    if (command != 0x01 && command != 0x81) {
        return value;
    }
    const unsigned lo = static_cast<unsigned>(minimum);
    const unsigned hi = static_cast<unsigned>(maximum);
    const unsigned v = static_cast<unsigned>(value);
    // A range reaching the third byte swaps bytes 0 and 2, so 0x123456 becomes 0x563412. A
    // two-byte range swaps the low two, so 0x1234 becomes 0x3412. Each swap is its own inverse.
    if (((lo | hi) & 0x00FF0000u) != 0) {
        return static_cast<int>((v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu));
    }
    if (((lo | hi) & 0x0000FF00u) != 0) {
        return static_cast<int>(((v & 0xFFu) << 8) | ((v >> 8) & 0xFFu));
    }
    return value;
}

WireFormat::CommandFrame WireFormat::Frame(std::string_view message) {
    assert(message.size() <= static_cast<size_t>(kMaxMessage));
    CommandFrame frame;
    const size_t n = message.size();
    frame.bytes[0] = STX;
    std::memcpy(frame.bytes.data() + 1, message.data(), n);
    // For message "AB": STX at 0, "AB" at 1 and 2, ETX at 3, the checksum of those four bytes at 4
    // and 5, and a length of 6.
    frame.bytes[n + 1] = ETX;
    const std::string digits = HexByte(Checksum({frame.bytes.data(), n + 2}));
    frame.bytes[n + 2] = static_cast<uint8_t>(digits[0]);
    frame.bytes[n + 3] = static_cast<uint8_t>(digits[1]);
    frame.length = static_cast<int>(n) + 4;
    return frame;
}

ErrorCode WireFormat::CheckReply(std::span<const uint8_t> frame) {
    if (frame.size() != static_cast<size_t>(kReplyLength)) {
        return kErrReplySize;
    }
    if (frame[0] != STX) {
        return kErrNoStx;
    }
    if (frame[7] != ETX) {
        return kErrNoEtx;
    }
    if (!IsHexDigit(frame[8]) || !IsHexDigit(frame[9])) {
        return kErrNotHex;
    }
    const std::string_view digits(reinterpret_cast<const char*>(frame.data()) + 8, 2);
    // The checksum covers bytes 0 to 7, STX and ETX included, as Frame computes it. The check
    // above guarantees that LeadingHex reads both digits.
    if (Checksum(frame.first(8)) != LeadingHex(digits)) {
        return kErrChecksum;
    }
    return kErrNone;
}
