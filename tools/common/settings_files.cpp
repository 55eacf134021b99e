#include "settings_files.h"

#include <cstdint>
#include <vector>

#include "platform/atomic_file.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "setting_names.h"

SettingsFileProblem LoadSettingsFile(const std::string& path, CSettingsFile::Values& values,
                                     std::string& message) {
    return TakeSettingsFile(path, CSettingsFile::Read(path), values, message);
}

SettingsFileProblem TakeSettingsFile(
    const std::string& path, const CResultOf<CSettingsFile::Values, CSettingsFile::Fault>& decoded,
    CSettingsFile::Values& values, std::string& message) {
    if (decoded) {
        values = decoded.Value();
        return SettingsFileProblem::kNone;
    }
    const CSettingsFile::Fault& fault = decoded.Error();
    switch (fault.kind) {
        case CSettingsFile::Fault::Kind::kCannotRead:
            message = "cannot read " + fault.error;
            return SettingsFileProblem::kCannotRead;
        case CSettingsFile::Fault::Kind::kHeaderMismatch:
            message = res::FormatText(res::IDS_FILE_TYPE_MISMATCH, path,
                                      res::LoadText(res::IDS_APP_NAME));
            return SettingsFileProblem::kFormat;
        case CSettingsFile::Fault::Kind::kWrongSize:
            break;
    }
    // Bytes after the settings are no part of them: such a file is refused
    // as a cut-short one is, and nothing of it is taken.
    message = path + ": not a settings file: " + (fault.tooLong ? "longer" : "shorter") +
              " than the " + std::to_string(fault.expectedSize) + " bytes of one";
    return SettingsFileProblem::kFormat;
}

std::vector<std::string> OutsideSettings(const CSettingsFile::Values& values,
                                         const CameraModel& model) {
    std::vector<std::string> lines;
    for (const int i : CSettingsFile::Outside(values, model)) {
        lines.push_back(OutsideRangeText(i, std::to_string(values[static_cast<size_t>(i)]), model));
    }
    return lines;
}

std::string ComparedText(CSettingsFile::Against against, CSettingsFile::Scope scope) {
    const std::string count = std::to_string(CSettingsFile::ComparedCount(against, scope));
    if (scope == CSettingsFile::Scope::kWritten) {
        return "the " + count + " settings a write of all settings sets";
    }
    return "all " + count +
           (against == CSettingsFile::Against::kCamera ? " settings the camera is read for"
                                                       : " settings of a settings file");
}

bool CheckSaveTarget(const std::string& path, std::string& message) {
    const auto target = platform::ResolveSaveTarget(path);
    if (!target) {
        message = "cannot save " + target.Error().text;
        return false;
    }
    return true;
}

bool SaveSettingsFile(const std::string& path, const CSettingsFile::Values& values,
                      std::string& message) {
    const auto saved = platform::WriteFileAtomically(path, CSettingsFile::Encode(values));
    if (!saved) {
        message = "cannot save " + saved.Error().text;
        return false;
    }
    return true;
}
