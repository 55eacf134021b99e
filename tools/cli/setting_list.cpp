/*
 * Builds the --list-settings JSON from a list of SettingInfo. Each setting becomes one object on
 * its own line inside the {"format": N, "settings": [...]} wrapper shared with the other reports.
 * Strings are escaped through CSettingsReport::JsonString, and an empty caption, unit or choice
 * list is written as null.
 */
#include "setting_list.h"

#include "settings_report.h"

namespace {

std::string TextOrNull(const std::string& text) {
    // An empty text means no caption or unit, so it is written as a bare null instead of "".
    return text.empty() ? "null" : CSettingsReport::JsonString(text);
}

std::string Choices(const std::vector<SettingInfo::Choice>& choices) {
    // A setting without choices takes any value in its range, which the JSON marks as null, not as
    // an empty list.
    if (choices.empty()) {
        return "null";
    }
    std::string json = "[";
    for (size_t i = 0; i < choices.size(); ++i) {
        json += (i == 0 ? "" : ", ");
        json += "{\"value\": " + std::to_string(choices[i].value) +
                ", \"text\": " + TextOrNull(choices[i].text) + "}";
    }
    return json + "]";
}

const char* Bool(bool value) {
    return value ? "true" : "false";
}

}  // namespace

std::string SettingListJson(const std::vector<SettingInfo>& settings) {
    std::string json = CSettingsReport::JsonStart() + ", \"settings\": [\n";
    for (size_t i = 0; i < settings.size(); ++i) {
        const SettingInfo& s = settings[i];
        json += "  {\"index\": " + std::to_string(s.index) +
                ", \"key\": " + CSettingsReport::JsonString(s.key) +
                ", \"name\": " + CSettingsReport::JsonString(s.name) +
                ", \"readable\": " + Bool(s.readable) + ", \"writable\": " + Bool(s.writable) +
                ", \"minimum\": " + std::to_string(s.minimum) +
                ", \"maximum\": " + std::to_string(s.maximum) +
                ", \"default\": " + std::to_string(s.defaultValue) +
                ", \"choices\": " + Choices(s.choices) + ", \"unit\": " + TextOrNull(s.unit) + "}";
        // JSON allows no trailing comma. With three settings, objects 0 and 1 end in ",\n" and
        // object 2 ends in "\n".
        json += i + 1 < settings.size() ? ",\n" : "\n";
    }
    return json + "]}\n";
}
