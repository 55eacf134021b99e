#pragma once

#include <cstdint>

#include "camera/setting_table.h"

// The settings image: one value per setting index. It is the only copy of
// the settings in the program; documents and windows read and change it.
// Nothing of it can fail, so it keeps no error register: failures are the
// line's.
class CCamProperty {
public:
    int GetValue(int index) const { return m_values[index]; }
    // Stores value; 1 if it differs from what was stored, else 0.
    int SetValue(int index, int value);

protected:
    int32_t m_values[kSettingCount] = {};
};
