/*
 * Defines, entirely inline, the three-control template of the white-balance wait window: two
 * centred lines of text and a default CLOSE button.
 */
#pragma once

#include <iterator>

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

// "AWC SETUP": the small window that tells the operator to wait while the
// camera balances its white.
namespace res::awc {

using K = ControlKind;

// Each entry starts a group (kGroup), so each control stands in its own group; only CLOSE takes
// Tab.
inline constexpr ControlTemplate kAutoMsgControls[] = {
    {K::kStatic, IDC_STATIC, "AUTO WHITE", 8, 8, 96, 10, kGroup | kAlignCenter},
    {K::kStatic, IDC_COMMENT, "COMMENT", 8, 22, 96, 10, kGroup | kAlignCenter},
    {K::kDefPushButton, IDC_CLOSE, "CLOSE", 36, 38, 40, 14, kGroup | kTabStop},
};

// std::size takes the count from the array, so adding a control needs no other change here.
inline constexpr DialogTemplate kAutoMsgTemplate = {IDD_AUTO_MSG,
                                                    "AWC SETUP",
                                                    112,
                                                    58,
                                                    "MS Sans Serif",
                                                    8,
                                                    kModalFrame | kCaption | kSysMenu,
                                                    kAutoMsgControls,
                                                    std::size(kAutoMsgControls)};

}  // namespace res::awc
