#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CameraModel;

// What one setting is and takes on a camera model, as a script or a person
// asks before writing to it: put together from the setting table and from
// what every write is checked against (camera/setting_values.h), so what it
// says a setting takes is what set, write-all and a save let through. The
// command line's --list-settings --json and the Python module's settings()
// both give it.
struct SettingInfo {
    struct Choice {
        int32_t value;
        std::string text;  // the control panel's caption; empty where it has none
    };

    int index = 0;
    std::string key;        // unique, as read-all keys it ("PIXEL GAIN #50")
    std::string name;       // the setting table's name
    bool readable = false;  // read-all reads it from the camera
    bool writable = false;  // write-all sends it, and settings files carry it
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t defaultValue = 0;  // the model's default
    // Every value the setting takes, where it is one of a few; empty when
    // it takes any value from minimum to maximum.
    std::vector<Choice> choices;
    std::string unit;  // what one step of the value is; empty for a plain number

    // Every setting, in index order.
    static std::vector<SettingInfo> AllOf(const CameraModel& model);
};
