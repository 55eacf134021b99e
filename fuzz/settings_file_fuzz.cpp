// Settings files come from anywhere: a decoder must never read past the end,
// allocate what a length field claims, or accept a file it cannot re-create.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "camera/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SettingsFile::Decoded decoded = SettingsFile::Decode(data, size);
    if (decoded.status == SettingsFile::Status::kOk) {
        const auto again = SettingsFile::Decode(SettingsFile::Encode(decoded.values).data(),
                                                SettingsFile::kFileSize);
        if (again.status != SettingsFile::Status::kOk || again.values != decoded.values) {
            std::abort();
        }
    }
    return 0;
}
