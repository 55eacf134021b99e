#include "settings_watch.h"

#include <ctime>

#include "camera/setting_table.h"
#include "settings_report.h"

CSettingsWatch::CSettingsWatch(std::optional<CSettingsFile::Values> against,
                               CSettingsFile::Scope scope)
    : m_against(against), m_scope(scope) {}

std::vector<CSettingsWatch::Change> CSettingsWatch::Take(const CSettingsFile::Values& read) {
    std::vector<Change> changes;
    // The first read is compared with the file, if any; later ones with the
    // read before. Either way on the settings a read brings, as diff does;
    // against a file on those diff compares with it, so a change of what
    // the file leaves out is no change from the file either.
    const CSettingsFile::Values* earlier = m_last ? &*m_last : m_against ? &*m_against : nullptr;
    const CSettingsFile::Scope scope = m_against ? m_scope : CSettingsFile::Scope::kAll;
    if (earlier != nullptr) {
        for (const int i :
             CSettingsFile::Differences(*earlier, read, CSettingsFile::Against::kCamera, scope)) {
            const auto at = static_cast<size_t>(i);
            changes.push_back({i, m_against ? (*m_against)[at] : (*earlier)[at], read[at]});
        }
    }
    m_last = read;
    return changes;
}

std::string CSettingsWatch::Line(const std::string& time, const Change& change) const {
    return time + "\t" + std::to_string(change.index) + "\t" + GetSettingRow(change.index).name +
           "\t" + std::to_string(change.before) + "\t" + std::to_string(change.now) + "\n";
}

std::string CSettingsWatch::JsonLine(const std::string& time, const Change& change) const {
    return CSettingsReport::JsonStart() + ", \"time\": " + CSettingsReport::JsonString(time) +
           ", \"index\": " + std::to_string(change.index) +
           ", \"name\": " + CSettingsReport::JsonString(GetSettingRow(change.index).name) + ", \"" +
           (m_against ? "file" : "before") + "\": " + std::to_string(change.before) +
           ", \"value\": " + std::to_string(change.now) + "}\n";
}

std::string CSettingsWatch::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local) == 0) {
        return "?";
    }
    // "+0100" as "+01:00", as RFC 3339 and most readers of times take it.
    std::string stamp = text;
    stamp.insert(stamp.end() - 2, ':');
    return stamp;
}
