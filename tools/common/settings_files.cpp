/*
 * Turns what the shared settings-file reader reports into the tools' own problems and messages,
 * and also words comparisons, lists values a model refuses and saves files. LoadSettingsFile reads
 * through CSettingsFile::Read and hands the result to TakeSettingsFile, so a file on disk and
 * bytes already read are worded alike. CheckSaveTarget and SaveSettingsFile both begin their
 * failures with "cannot save ", so a target refused early reads like one that fails at the write.
 */
#include "settings_files.h"

#include <cstdint>
#include <vector>

#include "platform/atomic_file.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "setting_names.h"

CResultOf<CSettingsFile::Values, SettingsFileProblem> LoadSettingsFile(const std::string& path) {
    return TakeSettingsFile(path, CSettingsFile::Read(path));
}

CResultOf<CSettingsFile::Values, SettingsFileProblem> TakeSettingsFile(
    const std::string& path,
    const CResultOf<CSettingsFile::Values, CSettingsFile::Fault>& decoded) {
    // A good decode passes its values through untouched; only faults are reworded below.
    if (decoded) {
        return decoded.Value();
    }
    const CSettingsFile::Fault& fault = decoded.Error();
    // A read fault keeps the system's own text after "cannot read ". A header mismatch names the
    // path and the application's name from the string table.
    switch (fault.kind) {
        case CSettingsFile::Fault::Kind::kCannotRead:
            return SettingsFileProblem{SettingsFileProblem::Kind::kCannotRead,
                                       "cannot read " + fault.error};
        case CSettingsFile::Fault::Kind::kHeaderMismatch:
            return SettingsFileProblem{SettingsFileProblem::Kind::kFormat,
                                       res::FormatText(res::IDS_FILE_TYPE_MISMATCH, path,
                                                       res::LoadText(res::IDS_APP_NAME))};
        case CSettingsFile::Fault::Kind::kWrongSize:
            // A wrong size leaves the switch to the size message below, where tooLong picks
            // "longer" or "shorter" and expectedSize gives the number of bytes.
            break;
    }
    // Bytes after the settings are no part of them: such a file is refused
    // as a cut-short one is, and nothing of it is taken.
    return SettingsFileProblem{
        SettingsFileProblem::Kind::kFormat,
        path + ": not a settings file: " + (fault.tooLong ? "longer" : "shorter") + " than the " +
            std::to_string(fault.expectedSize) + " bytes of one"};
}

std::vector<std::string> OutsideSettings(const CSettingsFile::Values& values,
                                         const CameraModel& model) {
    std::vector<std::string> lines;
    // Outside gives the indices of refused settings, and each stored value is printed in decimal,
    // so the line shows the number from the file.
    for (const int i : CSettingsFile::Outside(values, model)) {
        lines.push_back(OutsideRangeText(i, std::to_string(values[static_cast<size_t>(i)]), model));
    }
    return lines;
}

std::string ComparedText(CSettingsFile::Against against, CSettingsFile::Scope scope) {
    const std::string count = std::to_string(CSettingsFile::ComparedCount(against, scope));
    // This wording ignores against: only the count from ComparedCount differs.
    if (scope == CSettingsFile::Scope::kWritten) {
        return "the " + count + " settings a write of all settings sets";
    }
    return "all " + count +
           (against == CSettingsFile::Against::kCamera ? " settings the camera is read for"
                                                       : " settings of a settings file");
}

CResultOf<void, std::string> CheckSaveTarget(const std::string& path) {
    // Only resolves the target. Nothing is created or written here.
    const auto target = platform::ResolveSaveTarget(path);
    if (!target) {
        return "cannot save " + target.Error().text;
    }
    return {};
}

CResultOf<void, std::string> SaveSettingsFile(const std::string& path,
                                              const CSettingsFile::Values& values) {
    // Encode builds the whole file in memory before the atomic write, so a failed save leaves any
    // old file as it was.
    const auto saved = platform::WriteFileAtomically(path, CSettingsFile::Encode(values));
    if (!saved) {
        return "cannot save " + saved.Error().text;
    }
    return {};
}
