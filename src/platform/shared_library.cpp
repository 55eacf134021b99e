#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

bool SharedLibrary::Load(const std::string& fileName) {
    m_handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* err = dlerror();
        m_lastError = err != nullptr ? err : "cannot load " + fileName;
        return false;
    }
    return true;
}

void SharedLibrary::Release() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* SharedLibrary::Symbol(const char* name) const {
    return m_handle != nullptr ? dlsym(m_handle, name) : nullptr;
}

}  // namespace platform
