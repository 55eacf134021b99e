#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What read-all, dump and diff print: one row per setting, with its index,
// its name and one value (read-all, dump) or two (diff). As lines, the
// fields are separated by tabs, as scripts have always cut them; as JSON, an
// object with the layout's "format" and "settings", a list of objects with
// "index", "name" and one member per value.
class CSettingsReport {
public:
    // The JSON member names of the values, such as {"value"} or
    // {"first", "second"}; every row carries one value per name.
    explicit CSettingsReport(std::vector<std::string> valueNames);

    void Add(int index, std::vector<int32_t> values);
    bool Empty() const { return m_rows.empty(); }

    // "4\tSHUTTER SPEED\t200\n" a row.
    std::string Lines() const;
    // {"format": 1, "settings": [{"index": 4, "name": "SHUTTER SPEED",
    // "value": 200}]}, a row a line; extra members (such as "\"compared\":
    // \"all\"") go after "format".
    std::string Json(const std::string& extraMembers = {}) const;

    // The version of the layout of every JSON object the tool prints; a
    // layout that changes what is there gets another.
    static constexpr int kJsonFormat = 1;
    // "{"format": 1", the start of every such object.
    static std::string JsonStart();

    // text as a JSON string, quotes included.
    static std::string JsonString(std::string_view text);

private:
    struct Row {
        int index;
        std::vector<int32_t> values;
    };

    std::vector<std::string> m_valueNames;
    std::vector<Row> m_rows;
};
