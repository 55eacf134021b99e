#pragma once

#include <cstdint>
#include <span>
#include <string>

struct CameraModel;

// What a write of one setting may carry on a camera model: a range, or a
// few choices inside it. Every way a value reaches the camera or a settings
// file checks it here (the form's bars take their ranges from it too), so a
// file, a script and a click all agree on what a setting takes.
struct SettingValues {
    int32_t minimum;
    int32_t maximum;
    // Empty: every value from minimum to maximum.
    std::span<const int32_t> choices;

    bool Allows(int64_t value) const;
    // "0..255", or the choices: "0, 1, 2, 4", with a longer run as "0..8, 255".
    std::string Text() const;

    // What setting index takes on model.
    static SettingValues Of(const CameraModel& model, int index);
    // Whether setting index takes values of its own on each model (the gain
    // level, the partial-scan window): a message then names the model.
    static bool DependsOnModel(int index);
};
