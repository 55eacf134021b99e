#pragma once

#include <string>

namespace platform {

// A shared library loaded by file name. The handle is never closed: a serial
// library may keep threads or hardware state that outlive our last call.
class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // A name without a slash is looked up like any library (LD_LIBRARY_PATH,
    // the system folders); a path is loaded as it stands.
    bool Load(const std::string& fileName);
    bool IsLoaded() const { return handle_ != nullptr; }
    void* Symbol(const char* name) const;
    const std::string& LastError() const { return lastError_; }

private:
    void* handle_ = nullptr;
    std::string lastError_;
};

}  // namespace platform
