#pragma once

#include <cstdint>

#include "camera/setting_table.h"
#include "comm/erreg.h"

// The settings image: one value per setting index. It is the only copy of
// the settings in the program; documents and windows read and change it.
class CCamProperty : public virtual CErreg {
public:
    int GetValue(int index) const { return m_values[index]; }
    // Stores value; 1 if it differs from what was stored, else 0.
    int SetValue(int index, int value);

protected:
    int32_t m_values[kSettingCount] = {};
};
