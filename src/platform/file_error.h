#pragma once

#include <string>

namespace platform {

// Why a file could not be read, opened or saved: the file's name and the
// system's words for it ("/home/a/day.wx: Permission denied"), the text a
// person is shown. A type of its own rather than a bare string, so that a
// result whose value is itself a path cannot mistake one for the other.
struct FileError {
    std::string text;

    friend bool operator==(const FileError&, const FileError&) = default;
};

}  // namespace platform
