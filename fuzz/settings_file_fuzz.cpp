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
    const CSettingsFile::Decoded decoded = CSettingsFile::Decode(data, size);
    switch (decoded.status) {
        case CSettingsFile::Status::kOk: {
            FUZZ_CHECK(decoded.header == CSettingsFile::kHeader, "accepted header '%s'",
                       decoded.header.c_str());
            FUZZ_CHECK(size == decoded.expectedSize && size <= CSettingsFile::kReadLimit,
                       "accepted %zu bytes as a file of %zu", size, decoded.expectedSize);
            const auto again = CSettingsFile::Decode(CSettingsFile::Encode(decoded.values).data(),
                                                     CSettingsFile::kFileSize);
            FUZZ_CHECK(again.status == CSettingsFile::Status::kOk && again.values == decoded.values,
                       "an accepted file does not re-create itself");
            break;
        }
        case CSettingsFile::Status::kHeaderMismatch:
            FUZZ_CHECK(decoded.header != CSettingsFile::kHeader, "refused the right header");
            break;
        case CSettingsFile::Status::kWrongSize:
        case CSettingsFile::Status::kCannotRead:
            FUZZ_CHECK(decoded.status == CSettingsFile::Status::kWrongSize, "a read failed");
            break;
    }

    // A file in the form this program writes loads as written; with
    // anything after it, it is no settings file.
    const size_t headerLength = std::strlen(CSettingsFile::kHeader);
    const bool plain = size >= CSettingsFile::kFileSize && data[0] == headerLength &&
                       std::memcmp(data + 1, CSettingsFile::kHeader, headerLength) == 0;
    if (plain && size > CSettingsFile::kFileSize) {
        FUZZ_CHECK(decoded.status == CSettingsFile::Status::kWrongSize, "trailing bytes taken");
    } else if (plain) {
        FUZZ_CHECK(decoded.status == CSettingsFile::Status::kOk, "a plain file refused");
        for (int i = 0; i < kSettingCount; ++i) {
            FUZZ_CHECK(decoded.values[i] == LittleEndian(data + 1 + headerLength + 4 * i),
                       "setting %d", i);
        }
    }

    if (decoded.status == CSettingsFile::Status::kOk) {
        Image image;
        for (int i = 0; i < kSettingCount; ++i) {
            image.SetValue(i, -1000 - i);
        }
        CSettingsFile::LoadWritable(decoded.values, image);
        for (int i = 0; i < kSettingCount; ++i) {
            const bool carried = (GetSettingRow(i).flags & kWriteFlag) != 0;
            FUZZ_CHECK(image.GetValue(i) == (carried ? decoded.values[i] : -1000 - i),
                       "setting %d after loading", i);
        }
    }
    return 0;
}
