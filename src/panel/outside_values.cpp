/*
 * Builds the refusal text for settings outside what the model takes: the formatted lead, then, for
 * each such setting, its name, its value and the values it takes; empty when none is outside.
 */
#include "panel/outside_values.h"

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/setting_values.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

std::string OutsideValuesText(unsigned lead, const std::string& name, const CameraModel& model,
                              const CSettingsFile::Values& values) {
    const std::vector<int> outside = CSettingsFile::Outside(values, model);
    if (outside.empty()) {
        return std::string();
    }
    // The lead's "\n" and the "\n" that starts each line leave one blank line under the lead, and
    // the text ends without a newline.
    std::string text = res::FormatText(lead, name, model.display) + "\n";
    for (const int i : outside) {
        // Appended, not "\n" + the line: g++ 12 at -O3 takes that for an
        // overlapping copy (-Wrestrict).
        text += '\n';
        text += res::FormatText(res::IDS_OUTSIDE_LINE, GetSettingRow(i).name,
                                std::to_string(values[static_cast<size_t>(i)]),
                                SettingValues::Of(model, i).Text());
    }
    return text;
}
