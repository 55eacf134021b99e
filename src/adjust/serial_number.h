#pragma once

#include <array>
#include <string>

#include "platform/result.h"

// The rules of the camera's serial number: seven decimal digits, or eight
// characters that are digits except that the third may be X, Y or Z. The
// camera keeps it in four settings of two characters each, the first in the
// low byte.
class CSerialNumber {
public:
    enum class Fault { kBadLength, kBadCharacter };
    using Settings = std::array<int, 4>;  // settings 69 to 72

    static int Length(bool eightCharacters) { return eightCharacters ? 8 : 7; }

    // The next number up (direction > 0) or down. Seven digits wrap from
    // 9999999 to 0000000 and stay at 0000000 going down; with eight
    // characters only the last five count and the first three stay.
    static std::string Step(const std::string& text, bool eightCharacters, int direction);

    // Whether text is a serial number, and if not, why: the length is
    // looked at first.
    static CResultOf<void, Fault> Validate(const std::string& text, bool eightCharacters);
    // The four setting values of a checked text; a seventh character
    // stands alone in the last one.
    static Settings Pack(const std::string& text);
    // The text the camera holds: the first seven characters and, when
    // eightCharacters, the eighth. The text ends at a character 0.
    static std::string Unpack(const Settings& settings, bool eightCharacters);
    // True when the camera holds an eighth character that is a digit.
    static bool HasEighthDigit(const Settings& settings);
};
