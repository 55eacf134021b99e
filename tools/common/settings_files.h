#pragma once

#include <string>

#include "camera/settings_file.h"

// Settings files as the tools read and write them: read only when they are
// regular files and never more than their first 1 MiB, saved atomically
// beside the file they replace (see platform/atomic_file.h).
enum class SettingsFileProblem {
    kNone,
    kCannotRead,  // the file cannot be read: missing, not a regular file, no permission
    kFormat,      // it was read, but it is no settings file of ours
};

// Reads and checks the settings file at path. On a problem, message says
// what went wrong, with the path: "cannot read ..." or the format's fault.
SettingsFileProblem LoadSettingsFile(const std::string& path, CSettingsFile::Values& values,
                                     std::string& message);

// Whether a save to path can go ahead: false, with "cannot save ..." in
// message, when it names a device, a pipe or a folder. Looked at before the
// camera is read, so nobody waits for a whole read to learn that.
bool CheckSaveTarget(const std::string& path, std::string& message);

// Saves values as a settings file at path; false with "cannot save ..." in
// message.
bool SaveSettingsFile(const std::string& path, const CSettingsFile::Values& values,
                      std::string& message);
