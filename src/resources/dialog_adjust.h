/*
 * Declares the adjustment window's 71-entry control table and the constexpr template binding it to
 * IDD_ADJUST, its caption, size and font.
 */
#pragma once

#include <cstddef>

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace res {

// Template 131, the factory adjustment window, in a Japanese face.
inline constexpr size_t kAdjustControlCount = 71;
// The array bound lets the template below take the count before the table's definition;
// dialog_adjust.cpp asserts its last entry is IDOK.
extern const ControlTemplate kAdjustControls[kAdjustControlCount];
inline constexpr DialogTemplate kAdjustDialog = {IDD_ADJUST,
                                                 "ADJUST",
                                                 416,
                                                 313,
                                                 "ＭＳ Ｐゴシック",
                                                 9,
                                                 kModalFrame | kCaption | kSysMenu,
                                                 kAdjustControls,
                                                 kAdjustControlCount};

}  // namespace res
