#pragma once

#include <string>

namespace res {

// The program's string table. Returns the stored text, or an empty text for
// an identifier the table does not hold.
const char* LoadString(unsigned id);

// Replaces every "%1" in pattern by arg1, "%2" by arg2 and "%3" by arg3.
std::string FormatString(const std::string& pattern, const std::string& arg1,
                         const std::string& arg2 = std::string(),
                         const std::string& arg3 = std::string());

// What the program's texts are built from, in one call. Several entries
// hold "\n"-separated parts (a prompt and its short name, the document
// template's seven parts); section picks one of them, -1 the whole text.
std::string LoadText(unsigned id, int section = -1);
// The entry id with "%1", "%2" and "%3" filled in.
std::string FormatText(unsigned id, const std::string& arg1,
                       const std::string& arg2 = std::string(),
                       const std::string& arg3 = std::string());

}  // namespace res
