/*
 * Stores the value even when it is equal. index must lie in 0 to kSettingCount - 1.
 */
#include "camera/cam_property.h"

int CCamProperty::SetValue(int index, int value) {
    const int changed = m_values[index] != value ? 1 : 0;
    m_values[index] = value;
    return changed;
}
