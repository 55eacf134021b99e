#pragma once

#include <string>
#include <vector>

#include "camera/settings_file.h"

struct CameraModel;

// Settings files as the tools read and write them: read as the desktop
// program reads them (camera/settings_file.h: regular files only, and a
// file only when its size is a settings file's), saved atomically beside
// the file they replace (see platform/atomic_file.h).
struct SettingsFileProblem {
    enum class Kind {
        kCannotRead,  // the file cannot be read: missing, not a regular file, no permission
        kFormat,      // it was read, but it is no settings file of ours
    };
    Kind kind = Kind::kFormat;
    // What went wrong, with the path: "cannot read ..." or the format's
    // fault.
    std::string message;
};

// Reads and checks the settings file at path: its values, or the problem.
CResultOf<CSettingsFile::Values, SettingsFileProblem> LoadSettingsFile(const std::string& path);
// The same of bytes already read, from what name calls "standard input" say.
CResultOf<CSettingsFile::Values, SettingsFileProblem> TakeSettingsFile(
    const std::string& name, const CResultOf<CSettingsFile::Values, CSettingsFile::Fault>& decoded);

// One line for each setting a write of all settings would send whose value
// model does not take (see OutsideRangeText); none when every one passes.
std::vector<std::string> OutsideSettings(const CSettingsFile::Values& values,
                                         const CameraModel& model);

// Which settings a comparison looks at, for its reader: "the 46 settings a
// write of all settings sets", "all 76 settings the camera is read for".
std::string ComparedText(CSettingsFile::Against against, CSettingsFile::Scope scope);

// Whether a save to path can go ahead: "cannot save ..." when it names a
// device, a pipe or a folder. Looked at before the camera is read, so
// nobody waits for a whole read to learn that.
CResultOf<void, std::string> CheckSaveTarget(const std::string& path);

// Saves values as a settings file at path, or says "cannot save ...". The
// values are checked by the caller (OutsideSettings).
CResultOf<void, std::string> SaveSettingsFile(const std::string& path,
                                              const CSettingsFile::Values& values);
