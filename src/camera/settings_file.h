#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "camera/setting_table.h"
#include "platform/result.h"

class CCamProperty;
struct CameraModel;

// The settings file: a length-prefixed header text and the 77 setting values
// as little-endian 32-bit integers, 332 bytes as we write it. Every reading
// of a settings file in the program and its tools goes through here, so they
// all take the same files.
class CSettingsFile {
public:
    static constexpr const char* kHeader = "WX-R70 Data Version1.00";
    static constexpr size_t kValueBytes = size_t{kSettingCount} * 4;
    static constexpr size_t kFileSize = 1 + 23 + kValueBytes;
    // More than any settings file holds, however its header is stored (at
    // most 56 bytes of it, wide and with the longest length): no more of a
    // file or a stream is ever read, wherever the program or its tools take
    // one in.
    static constexpr size_t kReadLimit = 4096;

    using Values = std::array<int32_t, kSettingCount>;

    // Why a file is not taken, with what its messages tell: nothing of
    // such a file is ever taken.
    struct Fault {
        enum class Kind {
            kHeaderMismatch,  // header read but different; nothing else read
            // The file ends before the header or the values, or goes on
            // after them: its size is not the size a settings file has.
            kWrongSize,
            kCannotRead,  // Read only: the file could not be read at all
        };
        Kind kind = Kind::kWrongSize;
        // As read, UTF-16 headers narrowed to 8 bits; empty when the file
        // ends before its header does.
        std::string header;
        // The size of a settings file with this file's header (332 with the
        // header as we write it, also when the header itself is cut short),
        // and whether the file is longer than that.
        size_t expectedSize = kFileSize;
        bool tooLong = false;
        // kCannotRead: why the file could not be read, with its path.
        std::string error;
    };

    static std::vector<uint8_t> Encode(const Values& values);
    static std::vector<uint8_t> Encode(const CCamProperty& image);
    // A settings file's bytes: its values only when they end where the data
    // does. Trailing bytes are never taken for part of a settings file.
    static CResultOf<Values, Fault> Decode(const uint8_t* data, size_t size);
    // Reads the regular file at path (never more than kReadLimit bytes of
    // it) and decodes it.
    static CResultOf<Values, Fault> Read(const std::string& path);

    // The image's values as a file holds them.
    static Values ValuesOf(const CCamProperty& image);

    // The settings a write of all settings sends (those files carry) whose
    // value in values model does not take, in index order. A set with any
    // is neither sent nor stored.
    static std::vector<int> Outside(const Values& values, const CameraModel& model);

    // Stores the values of the settings that files carry (the write flag);
    // the image keeps its own values for the others.
    static void LoadWritable(const Values& values, CCamProperty& image);

    // What a comparison has on its second side: another file, or what was
    // read from the camera.
    enum class Against { kFile, kCamera };
    // Which settings a comparison looks at.
    enum class Scope {
        // Those a write of all settings sets: a golden set written to any
        // unit of its model then compares equal with it.
        kWritten,
        // Every setting, the unit's own too (its camera information,
        // adjustment gains, pixel gains). Against the camera only those a
        // read of all settings brings: the camera never tells the others,
        // so whatever the program holds for them says nothing about it.
        kAll,
    };
    static bool Compared(int index, Against against, Scope scope);
    // How many settings a comparison looks at.
    static int ComparedCount(Against against, Scope scope);
    // The indices of the compared settings in which first and second
    // differ, in order.
    static std::vector<int> Differences(const Values& first, const Values& second, Against against,
                                        Scope scope);
};
