#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The desktop program's preferences as the tools read them, without Qt: the
// INI file the desktop program keeps through QSettings, at
// <config>/Corvala/WX-LM730_410_260PCL-SCL.ini, <config> being
// $XDG_CONFIG_HOME or else ~/.config. Only read: the desktop program is the
// one that writes it.
class PreferenceFile {
public:
    static constexpr const char* kOrganization = "Corvala";
    static constexpr const char* kProfile = "WX-LM730_410_260PCL-SCL";

    // Where the file is for this user; empty when neither variable is set.
    static std::string UserPath();

    // The text of key in [section] of an INI text as QSettings writes it
    // (quoted or not, with its escapes), or nothing when it is not there.
    static std::optional<std::string> Value(std::string_view text, std::string_view section,
                                            std::string_view key);

    // The same from the file at path; nothing when it cannot be read.
    static std::optional<std::string> ReadValue(const std::string& path, std::string_view section,
                                                std::string_view key);
};

}  // namespace platform
