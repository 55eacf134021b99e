#pragma once

#include <string>

#include "camera/setting_table.h"

class CCamProperty;

// The camera's information block as texts: vendor and model names, serial
// number and version, two characters a setting with the first in the low
// byte. The texts are the camera's own bytes, one character each in the
// Japanese single-byte set (ASCII and half-width katakana).
class CCameraInformation {
public:
    // Settings of the information block.
    static constexpr int kVendorFirst = kSetVendorNameFirst;
    static constexpr int kModelFirst = kSetModelNameFirst;
    static constexpr int kSerialFirst = kSetSerialNumberFirst;
    static constexpr int kVersionFirst = kSetVersionFirst;
    static constexpr int kNameSettings = 8;

    // A name of up to 16 characters from the eight settings at first; it
    // ends at the first character 0.
    static std::string Name(const CCamProperty& image, int first);
    // "%c.%c.%c.%c" of the four version characters.
    static std::string Version(const CCamProperty& image);

    // The bytes as UTF-8 for the screen: ASCII as it is, half-width
    // katakana as such; a byte the set has no character for shows as the
    // replacement character.
    static std::string ToUtf8(const std::string& bytes);
};
