#pragma once

#include <string>

#include "platform/result.h"

namespace platform {

// A shared library loaded by file name, held for as long as this object
// lives. The library itself never leaves memory once loaded: a serial
// library may keep threads or hardware state that outlive our last call, so
// letting go only gives back this holder's reference.
class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // A name without a slash is looked up like any library (LD_LIBRARY_PATH,
    // the system folders); a path is loaded as it stands. Fails with the
    // loader's words for why not.
    CResultOf<void, std::string> Load(const std::string& fileName);
    void* Symbol(const char* name) const;

private:
    void* m_handle = nullptr;
};

}  // namespace platform
