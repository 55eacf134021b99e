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
    bool IsLoaded() const { return m_handle != nullptr; }
    // Both loads found the same library (a file loaded again, perhaps by
    // another name).
    bool SameAs(const SharedLibrary& other) const {
        return m_handle != nullptr && m_handle == other.m_handle;
    }
    // Gives back the reference this load took, for a load that found a
    // library another load holds: the library stays, held by that one.
    void Release();
    void* Symbol(const char* name) const;
    const std::string& LastError() const { return m_lastError; }

private:
    void* m_handle = nullptr;
    std::string m_lastError;
};

}  // namespace platform
