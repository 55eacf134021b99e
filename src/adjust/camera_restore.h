#pragma once

#include <optional>
#include <vector>

#include "adjust/adjust_port.h"
#include "adjust/detect_area.h"

// What the camera is given back when the adjustment window lets it go, in
// the order the writes go out (all to the working registers): the
// measurement stopped, no channel selected, the adjust mode off, the
// camera's own detection, its own detect area, the area no longer drawn in
// the picture. The sequence stops at its first failed write.
class CCameraRestore {
public:
    // savedArea: the register values of the detect area the camera had when
    // the window opened. Without it (it was not read whole) the area is
    // left as it is: writing zeros would leave the camera with an empty
    // one.
    static std::vector<RegisterWrite> Writes(const std::optional<CDetectArea::Values>& savedArea);
};
