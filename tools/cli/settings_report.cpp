/*
 * Collects rows of a setting index and its values, then prints them as tab-separated lines or as
 * one JSON object. Only the index is stored; the name is looked up in the setting table when the
 * rows are printed. Add must get as many values as there are value names, because Json pairs the
 * value at each position with the name at that position. JsonStart and JsonString are the pieces
 * the tool's other JSON writers share.
 */
#include "settings_report.h"

#include <cassert>
#include <cstdio>
#include <utility>

#include "camera/setting_table.h"

CSettingsReport::CSettingsReport(std::vector<std::string> valueNames)
    : m_valueNames(std::move(valueNames)) {}

void CSettingsReport::Add(int index, std::vector<int32_t> values) {
    // Json reads m_valueNames[v] for each value position v, so a row must have exactly one value
    // per name.
    assert(values.size() == m_valueNames.size());
    m_rows.push_back({index, std::move(values)});
}

std::string CSettingsReport::Lines() const {
    std::string out;
    for (const Row& row : m_rows) {
        out += std::to_string(row.index) + "\t" + GetSettingRow(row.index).name;
        for (int32_t value : row.values) {
            out += '\t';
            out += std::to_string(value);
        }
        out += "\n";
    }
    return out;
}

std::string CSettingsReport::JsonStart() {
    return "{\"format\": " + std::to_string(kJsonFormat);
}

std::string CSettingsReport::Json(const std::string& extraMembers) const {
    std::string out =
        JsonStart() + (extraMembers.empty() ? "" : ", " + extraMembers) + ", \"settings\": [";
    // With no rows the list closes on the same line, as "settings": []}\n, with no empty line
    // between the brackets.
    if (m_rows.empty()) {
        return out + "]}\n";
    }
    out += "\n";
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        out += "  {\"index\": " + std::to_string(row.index) +
               ", \"name\": " + JsonString(GetSettingRow(row.index).name);
        for (size_t v = 0; v < row.values.size(); ++v) {
            out += ", " + JsonString(m_valueNames[v]) + ": " + std::to_string(row.values[v]);
        }
        out += r + 1 < m_rows.size() ? "},\n" : "}\n";
    }
    return out + "]}\n";
}

std::string CSettingsReport::JsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}
