#pragma once

#include <string>

#include "camera/cam_property.h"

// Look-ups in the setting table, the model-dependent defaults and the
// camera's own character codes.
class CCamInfo : public CCamProperty {
public:
    // Starts every value at its default under the model code of the moment.
    CCamInfo();

    // The default under the model code of the moment, or under model.
    static int GetDefault(int index);
    static int GetDefaultFor(int model, int index);
    int ResetToDefault(int index);
    static int GetMin(int index) { return GetSettingRow(index).minimum; }
    static int GetMax(int index) { return GetSettingRow(index).maximum; }
    static void GetSettingName(int index, std::string& name);

    // The camera's code for a character of the Japanese single-byte set
    // (ASCII and half-width katakana), or -1 for a character it cannot show.
    static int ToCameraChar(int character);
    static bool IsCameraChar(int character) { return ToCameraChar(character) != -1; }
};
