#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_error.h"
#include "platform/result.h"

namespace platform {

// Reads the first maxBytes bytes of a regular file, or all of it when it is
// shorter; the rest is never looked at. Anything that is not a regular file
// (a device, a pipe, a folder) is refused without being read, and opening
// never blocks, so neither /dev/zero nor a pipe with no writer can hold the
// program. The bytes read, or why the file cannot be read.
CResultOf<std::vector<uint8_t>, FileError> ReadRegularFile(const std::string& path,
                                                           size_t maxBytes);

// Opens the file at path for appending, made if missing, following its
// symbolic links: for a log that grows over runs. Only a regular file is
// taken; a pipe, a device or a folder is refused without a byte written to
// it, and opening never blocks, so a pipe that nobody reads cannot hold the
// program. The descriptor is not handed on to programs this one starts.
// The open descriptor, which the caller closes, or why the file cannot be
// opened.
CResultOf<int, FileError> OpenRegularFileToAppend(const std::string& path);

// Where a save to path writes: the file at the end of path's symbolic links
// (path itself when it is no link), which need not exist yet. Fails when
// that file exists and is not a regular file, or the links cannot be
// followed.
CResultOf<std::string, FileError> ResolveSaveTarget(const std::string& path);

// Writes data to a temporary file beside the save target (above), flushes
// it to the disk and renames it over the target, so a failed or interrupted
// save never destroys the file that was there. A symbolic link stays a link
// and the file it points to gets the new contents; a target that is not a
// regular file is refused and left alone. The new file keeps the old one's
// permissions and, where the system lets us, its owner and group. Fails,
// saying why, when the save does.
CResultOf<void, FileError> WriteFileAtomically(const std::string& path,
                                               const std::vector<uint8_t>& data);

}  // namespace platform
