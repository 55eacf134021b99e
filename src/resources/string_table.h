#pragma once

#include <string>

namespace res {

// The program's string table. Returns the stored text, or an empty text for
// an identifier the table does not hold.
const char* LoadString(unsigned id);

// Replaces every "%1" in pattern by arg1 and every "%2" by arg2.
std::string FormatString(const std::string& pattern, const std::string& arg1,
                         const std::string& arg2 = std::string());

}  // namespace res
