#include "platform/com_port_map.h"

#include <cstdlib>
#include <utility>

namespace platform {

namespace {
ComPortMap::PreferenceLookup& Lookup() {
    static ComPortMap::PreferenceLookup lookup;
    return lookup;
}
}  // namespace

void ComPortMap::SetPreferenceLookup(PreferenceLookup lookup) {
    Lookup() = std::move(lookup);
}

std::string ComPortMap::DevicePath(int port) {
    const std::string var = "WXLM_COM" + std::to_string(port);
    if (const char* env = std::getenv(var.c_str()); env != nullptr && *env != '\0') {
        return env;
    }
    if (Lookup()) {
        std::string stored = Lookup()(port);
        if (!stored.empty()) {
            return stored;
        }
    }
    return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace platform
