#include "platform/com_port_map.h"

#include <cstdlib>
#include <utility>

#include "platform/preference_file.h"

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
    // The desktop program installs its own lookup of the preferences it
    // holds; the tools read the same preferences from their file.
    std::string stored = Lookup() ? Lookup()(port)
                                  : PreferenceFile::ReadValue(PreferenceFile::UserPath(), "Ports",
                                                              "COM" + std::to_string(port))
                                        .value_or(std::string());
    if (!stored.empty()) {
        return stored;
    }
    return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace platform
