/*
 * Steps, checks and converts serial numbers. Validate judges a typed text, and Pack spreads it
 * over four 16-bit setting values, two characters each. Unpack and HasEighthDigit read such values
 * back. Step makes the next or previous number through LeadingNumber and Stepped.
 */
#include "adjust/serial_number.h"

#include <cstdint>
#include <cstdio>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading decimal number of text, as the C library's atoi reads it
// (blanks, a sign, digits), but saturating instead of overflowing.
int64_t LeadingNumber(const std::string& text) {
    size_t i = 0;
    // Blanks are the space and the characters from tab through carriage return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at each digit keeps value within int64, however many digits follow.
        if (value > INT32_MAX) {
            value = INT32_MAX;
        }
    }
    return negative ? -value : value;
}

// The number plus the direction, as an unsigned count: below 0 it becomes
// a huge number, which then wraps to zeros like one past the top.
uint32_t Stepped(int64_t number, int direction) {
    // Going down from 0 gives 4294967295, which Step then turns into 0.
    return static_cast<uint32_t>(number + (direction > 0 ? 1 : -1));
}

char Low(int value) {
    return static_cast<char>(value & 0xFF);
}

char High(int value) {
    return static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string CSerialNumber::Step(const std::string& text, bool eightCharacters, int direction) {
    char out[64];
    if (!eightCharacters) {
        const uint32_t n = Stepped(LeadingNumber(text), direction);
        // "9999999" up gives 10000000, which is over the top and becomes "0000000"; "1234567" up
        // gives "1234568".
        std::snprintf(out, sizeof out, "%07u", n > 9999999u ? 0u : n);
        return out;
    }
    // A text shorter than five characters counts whole.
    const std::string prefix = text.substr(0, 3);
    // "12X34567" up keeps "12X" and steps "34567" to "34568". "123" up keeps the prefix "123" and
    // adds "00124", giving "12300124".
    const std::string tail = text.size() > 5 ? text.substr(text.size() - 5) : text;
    const uint32_t n = Stepped(LeadingNumber(tail), direction);
    std::snprintf(out, sizeof out, "%05u", n > 99999u ? 0u : n);
    return prefix + out;
}

CResultOf<void, CSerialNumber::Fault> CSerialNumber::Validate(const std::string& text,
                                                              bool eightCharacters) {
    if (text.size() != static_cast<size_t>(Length(eightCharacters))) {
        return Fault::kBadLength;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "12Y45678" passes with eight characters; with seven, a Y in the third place is
        // kBadCharacter.
        const bool series = eightCharacters && i == 2 && (c == 'X' || c == 'Y' || c == 'Z');
        if (!IsDigit(c) && !series) {
            return Fault::kBadCharacter;
        }
    }
    return {};
}

CSerialNumber::Settings CSerialNumber::Pack(const std::string& text) {
    Settings settings{};
    for (size_t i = 0; i < settings.size(); ++i) {
        const size_t at = 2 * i;
        const int low = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
        const int high = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        // For "12", '1' (0x31) goes in the low byte and '2' (0x32) in the high byte: 0x3231 =
        // 12849.
        settings[i] = low + 256 * high;
    }
    return settings;
}

std::string CSerialNumber::Unpack(const Settings& settings, bool eightCharacters) {
    std::string text;
    for (size_t i = 0; i < 3; ++i) {
        text += Low(settings[i]);
        text += High(settings[i]);
    }
    text += Low(settings[3]);
    if (eightCharacters) {
        text += High(settings[3]);
    }
    // When no byte is 0, find returns npos and the whole text is kept.
    return text.substr(0, text.find('\0'));
}

bool CSerialNumber::HasEighthDigit(const Settings& settings) {
    return IsDigit(High(settings[3]));
}
