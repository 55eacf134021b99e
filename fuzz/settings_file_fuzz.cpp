// Settings files come from anywhere: whatever the bytes, the decoder gives a
// clear refusal or a correct load. It never reads past the end or allocates
// what a length field claims; a file it accepts carries the header text and
// re-creates itself; loading it changes exactly the settings that files
// carry.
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
    const SettingsFile::Decoded decoded = SettingsFile::Decode(data, size);
    switch (decoded.status) {
        case SettingsFile::Status::kOk: {
            FUZZ_CHECK(decoded.header == SettingsFile::kHeader, "accepted header '%s'",
                       decoded.header.c_str());
            const auto again = SettingsFile::Decode(SettingsFile::Encode(decoded.values).data(),
                                                    SettingsFile::kFileSize);
            FUZZ_CHECK(again.status == SettingsFile::Status::kOk && again.values == decoded.values,
                       "an accepted file does not re-create itself");
            break;
        }
        case SettingsFile::Status::kHeaderMismatch:
            FUZZ_CHECK(decoded.header != SettingsFile::kHeader, "refused the right header");
            break;
        case SettingsFile::Status::kTruncated:
            break;
    }

    // A file in the form this program writes loads as written, whatever
    // follows it.
    const size_t headerLength = std::strlen(SettingsFile::kHeader);
    const bool plain = size >= SettingsFile::kFileSize && data[0] == headerLength &&
                       std::memcmp(data + 1, SettingsFile::kHeader, headerLength) == 0;
    if (plain) {
        FUZZ_CHECK(decoded.status == SettingsFile::Status::kOk, "a plain file refused");
        for (int i = 0; i < kSettingCount; ++i) {
            FUZZ_CHECK(decoded.values[i] == LittleEndian(data + 1 + headerLength + 4 * i),
                       "setting %d", i);
        }
    }

    if (decoded.status == SettingsFile::Status::kOk) {
        Image image;
        for (int i = 0; i < kSettingCount; ++i) {
            image.SetValue(i, -1000 - i);
        }
        SettingsFile::LoadWritable(decoded.values, image);
        for (int i = 0; i < kSettingCount; ++i) {
            const bool carried = (GetSettingRow(i).flags & kWriteFlag) != 0;
            FUZZ_CHECK(image.GetValue(i) == (carried ? decoded.values[i] : -1000 - i),
                       "setting %d after loading", i);
        }
    }
    return 0;
}
