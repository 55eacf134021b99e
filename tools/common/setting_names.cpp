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

bool ParseInBase(const std::string& text, long& out, int base) {
    const size_t digits = text.starts_with('-') ? 1 : 0;
    if (text.size() <= digits || std::isxdigit(static_cast<unsigned char>(text[digits])) == 0) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, base);
    return errno == 0 && end != nullptr && *end == '\0';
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
    long number = 0;
    if (hash == std::string::npos || !ParseDecimal(text.substr(hash + 2), number) || number < 0 ||
        number >= kSettingCount || text[hash + 2] == '-') {
        return -1;
    }
    const int index = static_cast<int>(number);
    return strcasecmp(GetSettingRow(index).name, text.substr(0, hash).c_str()) == 0 ? index : -1;
}

}  // namespace

bool ParseDecimal(const std::string& text, long& out) {
    return ParseInBase(text, out, 10);
}

bool ParseSettingValue(const std::string& text, long& out) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return ParseInBase(text.substr(2), out, 16) && text[2] != '-';
    }
    return ParseDecimal(text, out);
}

bool ResolveSetting(const std::string& text, int& index, std::string& error) {
    long number;
    if (ParseDecimal(text, number)) {
        if (number < 0 || number >= kSettingCount) {
            error = "setting index " + text + " is outside 0..76";
            return false;
        }
        index = static_cast<int>(number);
        return true;
    }
    const std::vector<int> matches = SettingsNamed(text);
    if (matches.empty()) {
        const int keyed = KeyedIndex(text);
        if (keyed >= 0) {
            index = keyed;
            return true;
        }
        error = "no setting is named \"" + text + "\"";
        return false;
    }
    if (matches.size() > 1) {
        error = "\"" + text + "\" names more than one setting; use an index:";
        for (int m : matches) {
            error += ' ';
            error += std::to_string(m);
        }
        return false;
    }
    index = matches.front();
    return true;
}

std::string SettingKey(int index) {
    const std::string name = GetSettingRow(index).name;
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
    return model != nullptr ? *model : CameraModel::Of(kModelLM260);
}
