/*
 * Holds one dlopen() handle per object, closed by the destructor; Symbol looks names up in it.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::~SharedLibrary() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
}

CResultOf<void, std::string> SharedLibrary::Load(const std::string& fileName) {
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* err = dlerror();
        return err != nullptr ? std::string(err) : "cannot load " + fileName;
    }
    // The old handle is closed only after the new one loaded, so a failed Load keeps the library
    // held before.
    if (m_handle != nullptr) {
        dlclose(m_handle);
    }
    m_handle = handle;
    return {};
}

void* SharedLibrary::Symbol(const char* name) const {
    return m_handle != nullptr ? dlsym(m_handle, name) : nullptr;
}

}  // namespace platform
