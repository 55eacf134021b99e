#pragma once

#include "sim/camera_config.h"
#include "sim/register_file.h"

namespace sim {

// True for the model numbers the simulator knows: 730, 410 and 260.
bool IsKnownModel(int model);

// "WX-LM730PCL" and so on; nullptr for an unknown model.
const char* DefaultModelName(int model);

// Puts the registers of a camera fresh from the factory into both memories:
// every setting at its default for the model, the information block, the
// pixel gains and the detect area.
void LoadFactoryState(const CameraConfig& config, RegisterFile* registers);

}  // namespace sim
