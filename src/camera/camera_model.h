#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "camera/adjust_model.h"
#include "camera/panel_layout.h"

// The program's code of a camera model.
enum ModelCode : int {
    kModelLM260 = 0,
    kModelLM410 = 1,
    kModelLM730 = 2,
};

// Everything the program does differently for a camera model, one row a
// model: its names, the defaults that differ from the setting table's, what
// the control panel form shows, what the adjustment window does and where
// the adjustment log goes. The camera object holds the row of the model
// chosen; windows ask the session they were handed for it.
struct CameraModel {
    // A default that differs from the setting table's.
    struct Default {
        int setting;
        int32_t value;
    };

    int code;  // a ModelCode
    // 730, 410 or 260: how the command-line tools, the Python module and
    // the simulator name the model.
    int number;
    const char* name;     // how the camera's own model name starts
    const char* display;  // as the connection dialog offers it and the caption names it
    std::span<const Default> defaults;
    PanelLayout layout;
    AdjustModel adjust;
    const char* logFile;         // the adjustment log, in the current folder
    std::string_view logHeader;  // its first line, Shift-JIS

    // The default of setting index on this model.
    int DefaultOf(int index) const;

    // The row of a model code; an unknown code gets the WX-LM260's.
    static const CameraModel& Of(int code);
    // The row of a model number (730, 410, 260); null for any other number.
    static const CameraModel* Numbered(int number);
    // The model whose name starts a camera's own model name ("WX-LM410PCL"),
    // with leading blanks and case left aside; null for a name no model's
    // name starts.
    static const CameraModel* Named(std::string_view cameraName);
    // Every model, in the order the connection dialog offers them.
    static std::span<const CameraModel> All();
};
