#pragma once

#include <array>

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

// The controls of the engineering windows' templates: the serial port
// choice, the manual command window and the register command menu. The
// template list in dialog_templates.cpp refers to them.
namespace res {

extern const ControlTemplate kPortControls[11];
extern const ControlTemplate kManualControls[7];

// The register command menu: its fixed controls and four per grid row.
constexpr size_t kPrimitiveFixedCount = 25;
constexpr size_t kPrimitiveControlCount =
    kPrimitiveFixedCount + 4 * static_cast<size_t>(primitive::kRows);
extern const std::array<ControlTemplate, kPrimitiveControlCount> kPrimitiveControls;

}  // namespace res
