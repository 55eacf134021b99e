// Settings files come from anywhere: whatever the bytes, the decoder gives a
// clear refusal or a correct load. It never reads past the end or allocates
// what a length field claims; a file it accepts carries the header text,
// ends where its values do, and re-creates itself; loading it changes
// exactly the settings that files carry.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "camera/cam_property.h"
#include "camera/settings_file.h"
#include "fuzz_check.h"

namespace {

class Image : public CCamProperty {};

int32_t LittleEndian(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = v << 8 | p[i];
    }
    return static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto decoded = CSettingsFile::Decode(data, size);
    if (decoded) {
        // Taken only with our header and nothing after the values: the same
        // bytes one short are refused for their size, after that header.
        const auto shorter = CSettingsFile::Decode(data, size - 1);
        FUZZ_CHECK(!shorter && shorter.Error().header == CSettingsFile::kHeader,
                   "accepted header '%s'", shorter ? "" : shorter.Error().header.c_str());
        FUZZ_CHECK(
            !shorter && size == shorter.Error().expectedSize && size <= CSettingsFile::kReadLimit,
            "accepted %zu bytes as a file of %zu", size,
            shorter ? size_t{0} : shorter.Error().expectedSize);
        const auto again = CSettingsFile::Decode(CSettingsFile::Encode(decoded.Value()).data(),
                                                 CSettingsFile::kFileSize);
        FUZZ_CHECK(again && again.Value() == decoded.Value(),
                   "an accepted file does not re-create itself");
    } else {
        switch (decoded.Error().kind) {
            case CSettingsFile::Fault::Kind::kHeaderMismatch:
                FUZZ_CHECK(decoded.Error().header != CSettingsFile::kHeader,
                           "refused the right header");
                break;
            case CSettingsFile::Fault::Kind::kWrongSize:
                break;
            case CSettingsFile::Fault::Kind::kCannotRead:
                FUZZ_CHECK(false, "a read failed");
                break;
        }
    }

    // A file in the form this program writes loads as written; with
    // anything after it, it is no settings file.
    const size_t headerLength = std::strlen(CSettingsFile::kHeader);
    const bool plain = size >= CSettingsFile::kFileSize && data[0] == headerLength &&
                       std::memcmp(data + 1, CSettingsFile::kHeader, headerLength) == 0;
    if (plain && size > CSettingsFile::kFileSize) {
        FUZZ_CHECK(!decoded && decoded.Error().kind == CSettingsFile::Fault::Kind::kWrongSize,
                   "trailing bytes taken");
    } else if (plain) {
        FUZZ_CHECK(decoded.Ok(), "a plain file refused");
        for (int i = 0; i < kSettingCount; ++i) {
            FUZZ_CHECK(decoded.Value()[i] == LittleEndian(data + 1 + headerLength + 4 * i),
                       "setting %d", i);
        }
    }

    if (decoded) {
        Image image;
        for (int i = 0; i < kSettingCount; ++i) {
            image.SetValue(i, -1000 - i);
        }
        CSettingsFile::LoadWritable(decoded.Value(), image);
        for (int i = 0; i < kSettingCount; ++i) {
            const bool carried = (GetSettingRow(i).flags & kWriteFlag) != 0;
            FUZZ_CHECK(image.GetValue(i) == (carried ? decoded.Value()[i] : -1000 - i),
                       "setting %d after loading", i);
        }
    }
    return 0;
}
