#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "camera/setting_table.h"

class CCamProperty;

// The settings file: a length-prefixed header text and the 77 setting values
// as little-endian 32-bit integers, 332 bytes as we write it.
class CSettingsFile {
public:
    static constexpr const char* kHeader = "WX-R70 Data Version1.00";
    static constexpr size_t kFileSize = 1 + 23 + kSettingCount * 4;

    using Values = std::array<int32_t, kSettingCount>;

    enum class Status {
        kOk,              // header matched, all values read
        kHeaderMismatch,  // header read but different; nothing else read
        kTruncated,       // the file ended before the header or the values
    };

    struct Decoded {
        Status status = Status::kTruncated;
        std::string header;  // as read, UTF-16 headers narrowed to 8 bits
        Values values{};
    };

    static std::vector<uint8_t> Encode(const Values& values);
    static std::vector<uint8_t> Encode(const CCamProperty& image);
    static Decoded Decode(const uint8_t* data, size_t size);

    // Stores the values of the settings that files carry (the write flag);
    // the image keeps its own values for the others.
    static void LoadWritable(const Values& values, CCamProperty& image);

    // What a comparison has on its second side: another file, or what was
    // read from the camera.
    enum class Against { kFile, kCamera };
    // The indices of the settings in which first and second differ, in
    // order. Against the camera only the settings a read of all settings
    // brings count: the camera never tells the others, so whatever the
    // program holds for them says nothing about the camera.
    static std::vector<int> Differences(const Values& first, const Values& second, Against against);
};
