#include "settings_files.h"

#include <cstdint>
#include <vector>

#include "platform/atomic_file.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

// A settings file is a few hundred bytes; the desktop program reads no more
// than this of one either, and what lies beyond the settings is ignored.
constexpr size_t kMaxSettingsFileRead = size_t{1} << 20;

}  // namespace

SettingsFileProblem LoadSettingsFile(const std::string& path, CSettingsFile::Values& values,
                                     std::string& message) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!platform::ReadRegularFile(path, kMaxSettingsFileRead, bytes, error)) {
        message = "cannot read " + error;
        return SettingsFileProblem::kCannotRead;
    }
    const CSettingsFile::Decoded decoded = CSettingsFile::Decode(bytes.data(), bytes.size());
    switch (decoded.status) {
        case CSettingsFile::Status::kOk:
            values = decoded.values;
            return SettingsFileProblem::kNone;
        case CSettingsFile::Status::kHeaderMismatch:
            message = res::FormatText(res::IDS_FILE_TYPE_MISMATCH, path,
                                      res::LoadText(res::IDS_APP_NAME));
            return SettingsFileProblem::kFormat;
        case CSettingsFile::Status::kTruncated:
            break;
    }
    message = path + ": Unexpected file format.";
    return SettingsFileProblem::kFormat;
}

bool CheckSaveTarget(const std::string& path, std::string& message) {
    std::string target, error;
    if (!platform::ResolveSaveTarget(path, target, error)) {
        message = "cannot save " + error;
        return false;
    }
    return true;
}

bool SaveSettingsFile(const std::string& path, const CSettingsFile::Values& values,
                      std::string& message) {
    std::string error;
    if (!platform::WriteFileAtomically(path, CSettingsFile::Encode(values), error)) {
        message = "cannot save " + error;
        return false;
    }
    return true;
}
