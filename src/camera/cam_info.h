#pragma once

#include <string>

#include "camera/cam_property.h"
#include "camera/camera_model.h"

// Look-ups in the setting table, the camera model with its defaults, and the
// camera's own character codes.
class CCamInfo : public CCamProperty {
public:
    // Starts every value at its default on the model (a model code; an
    // unknown one is taken as the WX-LM260).
    explicit CCamInfo(int modelCode = kModelLM260);

    // The model the camera is taken for. A new model changes what later
    // defaults are; the values held stay as they are.
    const CameraModel& Model() const { return *m_model; }
    void SetModel(int modelCode) { m_model = &CameraModel::Of(modelCode); }

    // The default on this camera's model.
    int GetDefault(int index) const { return m_model->DefaultOf(index); }
    int ResetToDefault(int index);
    static int GetMin(int index) { return GetSettingRow(index).minimum; }
    static int GetMax(int index) { return GetSettingRow(index).maximum; }
    static void GetSettingName(int index, std::string& name);

    // The camera's code for a character of the Japanese single-byte set
    // (ASCII and half-width katakana), or -1 for a character it cannot show.
    static int ToCameraChar(int character);
    static bool IsCameraChar(int character) { return ToCameraChar(character) != -1; }

private:
    const CameraModel* m_model;
};
