/*
 * Turns the settings of the camera's information block into screen text: Name and Version unpack
 * two characters per setting, low byte first, and ToUtf8 converts those single bytes for display.
 */
#include "adjust/camera_information.h"

#include "camera/cam_property.h"

std::string CCameraInformation::Name(const CCamProperty& image, int first) {
    std::string text;
    for (int i = 0; i < kNameSettings; ++i) {
        const int value = image.GetValue(first + i);
        const char low = static_cast<char>(value & 0xFF);
        const char high = static_cast<char>((value >> 8) & 0xFF);
        // A 0 low byte ends the name and drops its high byte; a 0 high byte ends it after the low
        // one, so eight settings give at most 16 characters.
        if (low == 0) {
            break;
        }
        text += low;
        if (high == 0) {
            break;
        }
        text += high;
    }
    return text;
}

std::string CCameraInformation::Version(const CCamProperty& image) {
    const int first = image.GetValue(kVersionFirst);
    const int second = image.GetValue(kVersionFirst + 1);
    const char characters[] = {static_cast<char>(first & 0xFF), static_cast<char>(first >> 8),
                               static_cast<char>(second & 0xFF), static_cast<char>(second >> 8)};
    std::string text;
    // A dot goes before every character but the first, and the cut at the first 0 comes only
    // afterwards.
    for (char c : characters) {
        if (!text.empty()) {
            text += '.';
        }
        text += c;
    }
    // A character 0 ends the text, as it would end a C string.
    return text.substr(0, text.find('\0'));
}

std::string CCameraInformation::ToUtf8(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        const unsigned byte = static_cast<unsigned char>(c);
        unsigned code = 0xFFFD;
        if (byte >= 0x20 && byte < 0x7F) {
            code = byte;
        } else if (byte >= 0xA1 && byte <= 0xDF) {
            code = 0xFF61 + (byte - 0xA1);  // half-width katakana block
        }
        // Every code above 0x7F here is at most 0xFFFD, so three UTF-8 bytes always suffice: byte
        // 0xA1 becomes U+FF61, written EF BD A1.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}
