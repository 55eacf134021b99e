#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "camera/settings_file.h"

// What watch reports from one read of the camera to the next: the settings
// that changed since the last read, or, compared with a settings file, those
// that differ from it at the first read and those that changed again since.
// Only the settings the camera is read for are compared; against a file,
// only those of the scope (by default, what a write of all settings sets).
class CSettingsWatch {
public:
    struct Change {
        int index;
        int32_t before;  // the last read's value, or the file's
        int32_t now;

        bool operator==(const Change&) const = default;
    };

    explicit CSettingsWatch(std::optional<CSettingsFile::Values> against = std::nullopt,
                            CSettingsFile::Scope scope = CSettingsFile::Scope::kWritten);

    // Takes one read's values and returns what to report, in index order.
    // The first read without a file only sets the values to compare with.
    std::vector<Change> Take(const CSettingsFile::Values& read);

    bool AgainstFile() const { return m_against.has_value(); }

    // One change as a line, "TIME\tINDEX\tNAME\tBEFORE\tNOW\n", or as one
    // JSON object a line whose "before" member is "file" against a file.
    std::string Line(const std::string& time, const Change& change) const;
    std::string JsonLine(const std::string& time, const Change& change) const;

    // The local time as 2026-12-13T09:41:05+01:00.
    static std::string Now();

private:
    std::optional<CSettingsFile::Values> m_against;
    CSettingsFile::Scope m_scope;
    std::optional<CSettingsFile::Values> m_last;
};
