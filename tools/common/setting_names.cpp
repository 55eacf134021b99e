/*
 * Turns what a person types into setting indices and values. It accepts decimal numbers, values in
 * 0x hex, names matched without regard to case, and "NAME #index" keys for names that several
 * settings share. SettingKey builds those keys in the same form KeyedIndex reads, so a key printed
 * by read-all resolves back to its index. Value checks and range messages go through the model's
 * SettingValues.
 */
#include "setting_names.h"

#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/setting_values.h"

namespace {

std::optional<long> ParseInBase(const std::string& text, int base) {
    const size_t digits = text.starts_with('-') ? 1 : 0;
    // The character after an optional minus must be a digit or a hex letter. strtol would
    // otherwise skip leading spaces and accept a plus sign, so " 5" and "+5" are refused here.
    if (text.size() <= digits || std::isxdigit(static_cast<unsigned char>(text[digits])) == 0) {
        return std::nullopt;
    }
    // strtol sets errno only on overflow, so errno is cleared first. Leftover text such as "12x"
    // leaves end short of the terminator, and the parse fails.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, base);
    if (errno != 0 || end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    return number;
}

std::vector<int> SettingsNamed(const std::string& name) {
    std::vector<int> matches;
    for (int i = 0; i < kSettingCount; ++i) {
        if (strcasecmp(GetSettingRow(i).name, name.c_str()) == 0) {
            matches.push_back(i);
        }
    }
    return matches;
}

// "NAME #index" naming the setting at that index: its index, else -1.
int KeyedIndex(const std::string& text) {
    const size_t hash = text.rfind(" #");
    // A minus after "#" is refused here, before ParseDecimal could read a negative number.
    if (hash == std::string::npos || text[hash + 2] == '-') {
        return -1;
    }
    const std::optional<long> number = ParseDecimal(text.substr(hash + 2));
    if (!number || *number < 0 || *number >= kSettingCount) {
        return -1;
    }
    const int index = static_cast<int>(*number);
    // The name before " #" must also be the name of that index, so "GAIN #4" is refused when
    // setting 4 is not called GAIN.
    return strcasecmp(GetSettingRow(index).name, text.substr(0, hash).c_str()) == 0 ? index : -1;
}

}  // namespace

std::optional<long> ParseDecimal(const std::string& text) {
    return ParseInBase(text, 10);
}

std::optional<long> ParseSettingValue(const std::string& text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // "0x-5" is refused; without this check, ParseInBase would read it as a negative hex
        // number.
        if (text.size() > 2 && text[2] == '-') {
            return std::nullopt;
        }
        return ParseInBase(text.substr(2), 16);
    }
    return ParseDecimal(text);
}

CResultOf<int, std::string> ResolveSetting(const std::string& text) {
    // A decimal number is always taken as an index; names are tried only when the text is not one.
    if (const std::optional<long> number = ParseDecimal(text)) {
        if (*number < 0 || *number >= kSettingCount) {
            return "setting index " + text + " is outside 0..76";
        }
        return static_cast<int>(*number);
    }
    const std::vector<int> matches = SettingsNamed(text);
    if (matches.empty()) {
        // The key form is tried only when no setting's whole name matches.
        const int keyed = KeyedIndex(text);
        if (keyed >= 0) {
            return keyed;
        }
        return "no setting is named \"" + text + "\"";
    }
    if (matches.size() > 1) {
        // For matches at indices 12 and 40, the message ends with "use an index: 12 40".
        std::string error = "\"" + text + "\" names more than one setting; use an index:";
        for (int m : matches) {
            error += ' ';
            error += std::to_string(m);
        }
        return error;
    }
    return matches.front();
}

std::string SettingKey(int index) {
    const std::string name = GetSettingRow(index).name;
    // Only a name that several settings share gets the " #index" suffix; a name used once is its
    // own key.
    return SettingsNamed(name).size() > 1 ? name + " #" + std::to_string(index) : name;
}

bool SettingValueAllowed(int index, long long value, const CameraModel& model) {
    return SettingValues::Of(model, index).Allows(value);
}

std::string OutsideRangeText(int index, const std::string& value, const CameraModel& model) {
    const SettingValues values = SettingValues::Of(model, index);
    std::string text =
        "setting " + std::to_string(index) + " (" + GetSettingRow(index).name + "): " + value +
        (values.choices.empty() ? " is outside " : " is not one of ") + values.Text();
    if (SettingValues::DependsOnModel(index)) {
        text += std::string(" on the ") + model.name;
    }
    return text;
}

const CameraModel& ModelNumbered(int number) {
    const CameraModel* model = CameraModel::Numbered(number);
    // An unknown model number falls back to the kModelLM260 entry instead of failing.
    return model != nullptr ? *model : CameraModel::Of(kModelLM260);
}
