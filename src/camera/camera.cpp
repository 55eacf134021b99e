#include "camera/camera.h"

int CCamera::WriteSetting(int index, int value) {
    const SettingRow& row = GetSettingRow(index);
    // The value goes out unchecked against the range; callers keep to it.
    if (SendCommand(kMemoryEeprom, kFixedByte, row.writeCode, row.address, row.minimum, row.maximum,
                    value) < 0) {
        return SetError(kErrKeep);
    }
    return SetValue(index, value);
}

int CCamera::ReadSetting(int index) {
    const SettingRow& row = GetSettingRow(index);
    if ((row.flags & kReadFlag) == 0) {
        return 0;
    }
    uint32_t value = 0;
    if (ReadValue(kMemoryEeprom, kFixedByte, row.readCode, row.address, row.minimum, row.maximum,
                  value) < 0) {
        return SetError(kErrKeep);
    }
    return SetValue(index, static_cast<int>(value));
}

int CCamera::WriteAll() {
    for (int i = 0; i < kSettingCount; ++i) {
        if ((GetSettingRow(i).flags & kWriteFlag) != 0 && WriteSetting(i, GetValue(i)) < 0) {
            return SetError(kErrKeep);
        }
    }
    return 0;
}

int CCamera::ReadAll() {
    for (int i = 0; i < kSettingCount; ++i) {
        if (ReadSetting(i) < 0) {
            return SetError(kErrKeep);
        }
    }
    return 1;
}
