/*
 * Holds the settings image on a chosen model. Defaults come through m_model, which is set before
 * the constructor body runs, so the loop fills in that model's defaults. The character mapping
 * does not depend on the model.
 */
#include "camera/cam_info.h"

CCamInfo::CCamInfo(int modelCode) : m_model(&CameraModel::Of(modelCode)) {
    for (int i = 0; i < kSettingCount; ++i) {
        m_values[i] = GetDefault(i);
    }
}

// Stores the model's default and returns it, so the caller needs no second look-up.
int CCamInfo::ResetToDefault(int index) {
    const int value = GetDefault(index);
    m_values[index] = value;
    return value;
}

void CCamInfo::GetSettingName(int index, std::string& name) {
    name = GetSettingRow(index).name;
}

// Digits give 0 to 9 and letters 10 to 35 whatever their case, so 'b' and 'B' both give 11. Two
// byte ranges shift by fixed offsets, the other characters come from a linear search of the sign
// table, and anything not found gives -1.
int CCamInfo::ToCameraChar(int c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 0xB1 && c <= 0xDD) {
        return c - 0x29;
    }
    if (c >= 0xAC && c <= 0xAF) {
        return c + 0x17;
    }
    struct Entry {
        int character;
        int code;
    };
    static constexpr Entry kSigns[] = {
        {'!', 0xCB}, {'?', 0xCC},  {'/', 0xCD},  {' ', 0xCF}, {'+', 0xD0},  {'-', 0xD1},
        {'&', 0xDC}, {'(', 0xDD},  {')', 0xDE},  {':', 0xE1}, {';', 0xE2},  {'.', 0xE3},
        {'~', 0xE4}, {0xDE, 0xF0}, {0xDF, 0xF1}, {',', 0xF2}, {0xA6, 0xF3},
    };
    for (const Entry& e : kSigns) {
        if (e.character == c) {
            return e.code;
        }
    }
    return -1;
}
