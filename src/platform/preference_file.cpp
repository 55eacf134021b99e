/*
 * Reads one value from the desktop program's INI preferences without Qt. ReadValue loads at most
 * the first 64 KiB of the file and passes the text to Value. Value scans it line by line, tracking
 * whether the current line lies inside the requested section. The first matching key's value goes
 * through Unescaped, which drops quotes and undoes the QSettings escapes. UserPath builds the
 * file's location from the environment alone, and nothing here writes the file.
 */
#include "platform/preference_file.h"

#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

// A preference file is a few hundred bytes; what lies beyond this is not
// looked at.
constexpr std::streamsize kMaxFileBytes = std::streamsize{64} * 1024;

std::string_view Trimmed(std::string_view text) {
    // Blanks are spaces, tabs and carriage returns, so a CRLF file trims the same as an LF one; an
    // all-blank line comes back empty.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Covers code points up to 0xFFFF in one to three bytes, which is all a four-digit \x escape can
// give: 0xE9, for example, becomes the two bytes C3 A9.
void AppendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A value as QSettings writes a string: parts in double quotes keep their
// blanks, a backslash escapes the next character (\n, \t, \xHHHH ...) and a
// leading "@@" stands for one "@" (QSettings keeps "@" for its own types).
std::string Unescaped(std::string_view raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Quotes are dropped wherever they stand; the blanks inside them survive because the value
        // was trimmed before it got here.
        if (c == '"') {
            continue;
        }
        // A lone backslash at the very end is not an escape and is kept as it is.
        if (c == '\\' && i + 1 < raw.size()) {
            const char next = raw[++i];
            switch (next) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case '0':
                    out += '\0';
                    break;
                case 'x': {
                    size_t end = i + 1;
                    unsigned long code = 0;
                    // Takes at most four hex digits after the x. With no digits, code stays 0 and
                    // a NUL byte is appended.
                    while (end < raw.size() && end < i + 5 && HexDigit(raw[end]) >= 0) {
                        code = code * 16 + static_cast<unsigned long>(HexDigit(raw[end]));
                        ++end;
                    }
                    AppendUtf8(out, code);
                    // Leaves i on the last digit taken, so the loop's ++i moves on to the next
                    // character.
                    i = end - 1;
                    break;
                }
                default:
                    out += next;
            }
            continue;
        }
        out += c;
    }
    // Checked after unescaping, and only at the start: a leading "@@" becomes "@", and an "@@"
    // elsewhere is untouched.
    if (out.rfind("@@", 0) == 0) {
        out.erase(0, 1);
    }
    return out;
}

}  // namespace

std::string PreferenceFile::UserPath() {
    std::string config;
    // XDG_CONFIG_HOME counts only when it is an absolute path; an empty or relative value falls
    // back to HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        config = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        config = std::string(home) + "/.config";
    } else {
        return {};
    }
    return config + "/" + kOrganization + "/" + kProfile + ".ini";
}

std::optional<std::string> PreferenceFile::Value(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    bool inSection = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line =
            Trimmed(text.substr(0, end == std::string_view::npos ? text.size() : end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // A header must end in ']' and match the section exactly, case included. Anything
            // else, such as "[General", leaves the following keys outside every section until a
            // proper header.
            inSection = line.size() >= 2 && line.back() == ']' &&
                        line.substr(1, line.size() - 2) == section;
            continue;
        }
        const size_t equals = line.find('=');
        // The first match in the section wins, and a later duplicate is never reached. The key
        // compares exactly once the blanks around it are trimmed.
        if (inSection && equals != std::string_view::npos &&
            Trimmed(line.substr(0, equals)) == key) {
            return Unescaped(Trimmed(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

std::optional<std::string> PreferenceFile::ReadValue(const std::string& path,
                                                     std::string_view section,
                                                     std::string_view key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Reads into a buffer of the full cap, then shrinks it to what arrived. A longer file is cut
    // at 64 KiB, and a line split there is parsed in its shortened form.
    std::string text(static_cast<size_t>(kMaxFileBytes), '\0');
    in.read(text.data(), kMaxFileBytes);
    text.resize(static_cast<size_t>(in.gcount()));
    return Value(text, section, key);
}

}  // namespace platform
