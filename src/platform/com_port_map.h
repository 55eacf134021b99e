#pragma once

#include <functional>
#include <string>

namespace platform {

// Where COMn lives on this machine: the environment variable WXLM_COMn if
// set, else the stored preference Ports/COMn (through the lookup the desktop
// program installs, or else from the preference file, see
// preference_file.h), else /dev/ttyS{n-1}.
class ComPortMap {
public:
    // Returns the stored device path for COMn, or an empty text.
    using PreferenceLookup = std::function<std::string(int port)>;

    static void SetPreferenceLookup(PreferenceLookup lookup);
    static std::string DevicePath(int port);
};

}  // namespace platform
