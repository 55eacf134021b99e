#include "camera/setting_values.h"

#include "camera/camera_model.h"
#include "camera/setting_table.h"

namespace {

constexpr int32_t kTriggerChoices[] = {0, 1, 2, 4};
constexpr int32_t kShutterChoices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 255};

// Where what a setting takes is not the setting table's range. That range
// also decides how wide the value is on the wire, so it stays as the
// camera's protocol has it; these rows say what the camera is meant to hold.
struct ValueRow {
    int setting;
    SettingValues values;
};

constexpr ValueRow kRows[] = {
    // The trigger radios write 0, 1, 2 and 4 ("VD CONT"): no mode is 3.
    {kSetTriggerMode, {0, 4, kTriggerChoices}},
    // Eight fixed steps, and 255 for the variable shutter.
    {kSetShutterSpeed, {0, 255, kShutterChoices}},
    // The table's 0..0 only keeps the value field narrow; "ON" writes 1.
    {kSetPaintOnOff, {0, 1, {}}},
};

// A run of this many consecutive choices or more is told as a range.
constexpr size_t kShortestRun = 4;

}  // namespace

bool SettingValues::Allows(int64_t value) const {
    if (value < minimum || value > maximum) {
        return false;
    }
    if (choices.empty()) {
        return true;
    }
    for (const int32_t choice : choices) {
        if (choice == value) {
            return true;
        }
    }
    return false;
}

std::string SettingValues::Text() const {
    if (choices.empty()) {
        return std::to_string(minimum) + ".." + std::to_string(maximum);
    }
    std::string text;
    for (size_t first = 0; first < choices.size();) {
        size_t last = first;
        while (last + 1 < choices.size() && choices[last + 1] == choices[last] + 1) {
            ++last;
        }
        if (!text.empty()) {
            text += ", ";
        }
        if (last - first + 1 >= kShortestRun) {
            text += std::to_string(choices[first]) + ".." + std::to_string(choices[last]);
            first = last + 1;
        } else {
            text += std::to_string(choices[first]);
            ++first;
        }
    }
    return text;
}

SettingValues SettingValues::Of(const CameraModel& model, int index) {
    const SettingRow& row = GetSettingRow(index);
    SettingValues values{row.minimum, row.maximum, {}};
    for (const ValueRow& r : kRows) {
        if (r.setting == index) {
            values = r.values;
        }
    }
    // What differs by model is the model's row: the top of the gain, and
    // the sensor's lines for the partial-scan window.
    switch (index) {
        case kSetGainLevel:
            if (model.layout.gainMax >= 0) {
                values.maximum = model.layout.gainMax;
            }
            break;
        case kSetPartialStart:
        case kSetPartialWidth:
            values.minimum = 1;
            values.maximum = model.layout.scanLines;
            break;
        default:
            break;
    }
    return values;
}

bool SettingValues::DependsOnModel(int index) {
    return index == kSetGainLevel || index == kSetPartialStart || index == kSetPartialWidth;
}
