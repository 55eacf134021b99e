/*
 * Defines the control panel form as constant data: one ordered table of control templates, and the
 * dialog template that points at it with the form's size, font and child style. The order of the
 * table matters, because a control with kGroup closes whatever radio group came before it, so
 * moving a row can merge or split radio groups. The style constants name the bit sets the rows
 * reuse. dialog_templates.cpp copies kFormTemplate into its list of dialogs, where FindDialog and
 * ShownCaption find it by IDD_WXR70_FORM, and the control identifiers come from res::form.
 */
#pragma once

#include <iterator>

#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

// The control panel form: every camera setting the operator adjusts, laid
// out in dialog units. Which setting each control shows and writes is the
// panel's binding table; this is only what the operator sees.
namespace res::form {

// Every control but the second and later radio of a group starts a group,
// so that each radio group ends where the next control begins.
constexpr unsigned kFirstRadio = kGroup | kTabStop;
// Scroll bars carry the same bits as a first radio. kGroup closes a radio group that sits just
// before a bar, and kTabStop lets the keyboard reach it. Every visible bar uses this, both the
// horizontal ones and the vertical START and WIDTH bars of PARTIAL SCAN. The hidden bars use
// kHiddenBar instead, which has no kTabStop.
constexpr unsigned kBar = kGroup | kTabStop;
// A label has kGroup but no kTabStop. The group bit matters where a label follows radios.
// IDC_VARIABLE_LABEL comes right after IDC_SHUTTER_VARIABLE, so the shutter group holds exactly
// the ten radios from OFF to VARIABLE. In the same way the LEVEL, KNEE POINT, VIDEOLEVEL, RED and
// START labels end the radio groups of gamma, sharpness, knee, ALC, paint black and partial scan.
constexpr unsigned kLabel = kGroup;
// Group boxes start a group too, so a box that follows radios ends their group. The POLARITY box
// ends the four TRIGGER MODE radios, the SOURCE box ends POSI and NEGA, and the DATA BIT box ends
// HD and LVAL.
constexpr unsigned kBox = kGroup;
// Sunken value text without an alignment bit. It sits beside the gamma, sharpness, knee, video
// level, brightness, white-balance gain and paint bars, and each of these texts starts with an
// empty caption.
constexpr unsigned kTextLeft = kGroup | kSunken;
// The same sunken text, aligned right. It is used for the variable shutter value, the gain level,
// the partial scan START and WIDTH and the five V TIMING values. The hidden gain groups add
// kHidden to it.
constexpr unsigned kTextRight = kGroup | kSunken | kAlignRight;
// Centred and not sunken. It is used for the twelve saturation and hue values of MASKING, the only
// texts on the form whose caption starts as "Static" rather than empty.
constexpr unsigned kMaskText = kGroup | kAlignCenter;
// The adjust-gain and pixel-gain groups are never shown, and their bars
// take no input: only the program scrolls them.
constexpr unsigned kHiddenBar = kGroup | kHidden | kDisabled;

using K = ControlKind;

// The rows run box by box. Within a box, a radio with kFirstRadio opens a group, and each
// following radio with style 0 joins it until the next row with kGroup. SYNC holds two groups in
// one box, VD/FVAL and HD/LVAL, because HD carries kFirstRadio. The white-balance ADJUST button
// spells out kGroup | kTabStop, which ends the ATW/AWC/MANUAL group. inline constexpr gives one
// definition to every file that includes this header, and std::size counts the rows, so adding a
// row changes no count by hand.
inline constexpr ControlTemplate kFormControls[] = {
    // TRIGGER
    {K::kGroupBox, IDC_STATIC, "TRIGGER", 7, 7, 108, 100, kBox},
    {K::kGroupBox, IDC_STATIC, "MODE", 13, 17, 46, 72, kBox},
    {K::kPushLikeRadio, IDC_TRIGGER_OFF, "OFF", 17, 28, 38, 14, kFirstRadio},
    {K::kPushLikeRadio, IDC_TRIGGER_FIXED, "FIXED", 17, 42, 38, 14, 0},
    {K::kPushLikeRadio, IDC_TRIGGER_1TRIG, "1TRIG", 17, 56, 38, 14, 0},
    {K::kPushLikeRadio, IDC_TRIGGER_VD_CONT, "VD CONT", 17, 70, 38, 14, 0},
    {K::kGroupBox, IDC_POLARITY_BOX, "POLARITY", 63, 17, 47, 43, kBox},
    {K::kPushLikeRadio, IDC_POLARITY_POSI, "POSI", 67, 29, 38, 14, kFirstRadio},
    {K::kPushLikeRadio, IDC_POLARITY_NEGA, "NEGA", 67, 43, 38, 14, 0},
    {K::kGroupBox, IDC_SOURCE_BOX, "SOURCE", 63, 62, 47, 41, kBox},
    {K::kPushLikeRadio, IDC_SOURCE_CC1, "CC1", 67, 72, 38, 14, kFirstRadio},
    {K::kPushLikeRadio, IDC_SOURCE_12PIN, "12pin", 67, 86, 38, 14, 0},

    // CAMERA LINK
    {K::kGroupBox, IDC_STATIC, "CAMERA LINK", 7, 113, 108, 89, kBox},
    {K::kGroupBox, IDC_STATIC, "SYNC", 13, 121, 46, 76, kBox},
    {K::kPushLikeRadio, IDC_SYNC_VD, "VD", 17, 132, 38, 14, kFirstRadio},
    {K::kPushLikeRadio, IDC_SYNC_FVAL, "FVAL", 17, 146, 38, 14, 0},
    {K::kPushLikeRadio, IDC_SYNC_HD, "HD", 17, 165, 38, 14, kFirstRadio},
    {K::kPushLikeRadio, IDC_SYNC_LVAL, "LVAL", 17, 179, 38, 14, 0},
    {K::kGroupBox, IDC_STATIC, "DATA BIT", 63, 121, 47, 57, kBox},
    {K::kPushLikeRadio, IDC_DATABIT_24, "24bit", 67, 132, 38, 14, kFirstRadio},
    {K::kPushLikeRadio, IDC_DATABIT_30, "30bit", 67, 146, 38, 14, 0},
    {K::kPushLikeRadio, IDC_DATABIT_36, "36bit", 67, 160, 38, 14, 0},

    // SHUTTER SPEED
    {K::kGroupBox, IDC_SHUTTER_BOX, "SHUTTER SPEED", 7, 209, 108, 120, kBox},
    {K::kRadio, IDC_SHUTTER_OFF, "OFF", 18, 221, 36, 10, kFirstRadio},
    {K::kRadio, IDC_SHUTTER_1_30, "1/30", 18, 235, 39, 10, 0},
    {K::kRadio, IDC_SHUTTER_1_60, "1/60", 18, 249, 35, 10, 0},
    {K::kRadio, IDC_SHUTTER_1_100, "1/100", 18, 263, 39, 10, 0},
    {K::kRadio, IDC_SHUTTER_1_250, "1/250", 18, 277, 38, 10, 0},
    {K::kRadio, IDC_SHUTTER_1_1000, "1/1000", 58, 221, 43, 10, 0},
    {K::kRadio, IDC_SHUTTER_1_2000, "1/2000", 58, 235, 40, 10, 0},
    {K::kRadio, IDC_SHUTTER_1_10000, "1/10000", 58, 249, 44, 10, 0},
    {K::kRadio, IDC_SHUTTER_1_50000, "1/50000", 58, 263, 44, 10, 0},
    {K::kRadio, IDC_SHUTTER_VARIABLE, "VARIABLE", 58, 277, 49, 10, 0},
    {K::kStatic, IDC_VARIABLE_LABEL, "Variable Value", 12, 297, 44, 8, kLabel},
    {K::kStatic, IDC_VARIABLE_TEXT, "", 57, 296, 50, 10, kTextRight},
    {K::kHScrollBar, IDC_VARIABLE_BAR, nullptr, 15, 308, 92, 10, kBar},

    // GAMMA
    {K::kGroupBox, IDC_STATIC, "GAMMA", 119, 7, 99, 55, kBox},
    {K::kRadio, IDC_GAMMA_OFF, "OFF", 137, 19, 28, 10, kFirstRadio},
    {K::kRadio, IDC_GAMMA_ON, "ON", 173, 19, 36, 10, 0},
    {K::kStatic, IDC_GAMMA_LABEL, "LEVEL", 129, 36, 31, 8, kLabel},
    {K::kHScrollBar, IDC_GAMMA_BAR, nullptr, 128, 45, 80, 10, kBar},
    {K::kStatic, IDC_GAMMA_TEXT, "", 178, 32, 30, 11, kTextLeft},

    // SHARPNESS
    {K::kGroupBox, IDC_STATIC, "SHARPNESS", 119, 66, 99, 55, kBox},
    {K::kRadio, IDC_SHARPNESS_OFF, "OFF", 135, 79, 28, 10, kFirstRadio},
    {K::kRadio, IDC_SHARPNESS_ON, "ON", 173, 79, 36, 10, 0},
    {K::kStatic, IDC_SHARPNESS_LABEL, "LEVEL", 129, 96, 22, 8, kLabel},
    {K::kHScrollBar, IDC_SHARPNESS_BAR, nullptr, 128, 106, 80, 10, kBar},
    {K::kStatic, IDC_SHARPNESS_TEXT, "", 178, 93, 30, 11, kTextLeft},

    // KNEE
    {K::kGroupBox, IDC_STATIC, "KNEE", 119, 126, 99, 79, kBox},
    {K::kRadio, IDC_KNEE_OFF, "OFF", 135, 138, 29, 10, kFirstRadio},
    {K::kRadio, IDC_KNEE_ON, "ON", 173, 138, 26, 10, 0},
    {K::kStatic, IDC_KNEE_POINT_LABEL, "KNEE POINT", 129, 153, 41, 8, kLabel},
    {K::kHScrollBar, IDC_KNEE_POINT_BAR, nullptr, 127, 163, 80, 10, kBar},
    {K::kStatic, IDC_KNEE_POINT_TEXT, "", 177, 150, 30, 11, kTextLeft},
    {K::kStatic, IDC_KNEE_SLOPE_LABEL, "KNEE SLOPE", 129, 179, 43, 8, kLabel},
    {K::kHScrollBar, IDC_KNEE_SLOPE_BAR, nullptr, 127, 189, 80, 10, kBar},
    {K::kStatic, IDC_KNEE_SLOPE_TEXT, "", 177, 176, 30, 11, kTextLeft},

    // ALC, then gain level and brightness without a box
    {K::kGroupBox, IDC_ALC_BOX, "ALC", 119, 209, 99, 66, kBox},
    {K::kRadio, IDC_ALC_OFF, "OFF", 131, 221, 28, 10, kFirstRadio},
    {K::kRadio, IDC_ALC_AGC, "AGC", 131, 233, 36, 10, 0},
    {K::kRadio, IDC_ALC_AES, "AES", 168, 221, 36, 10, 0},
    // The doubled ampersand shows as one.
    {K::kRadio, IDC_ALC_AGC_AES, "AGC&&AES", 168, 233, 46, 10, 0},
    {K::kStatic, IDC_VIDEO_LABEL, "VIDEOLEVEL", 129, 250, 42, 8, kLabel},
    {K::kHScrollBar, IDC_VIDEO_BAR, nullptr, 128, 260, 80, 10, kBar},
    {K::kStatic, IDC_VIDEO_TEXT, "", 178, 247, 30, 11, kTextLeft},
    {K::kStatic, IDC_GAIN_LABEL, "GAINLEVEL", 129, 282, 36, 8, kLabel},
    {K::kHScrollBar, IDC_GAIN_BAR, nullptr, 128, 292, 80, 10, kBar},
    {K::kStatic, IDC_GAIN_TEXT, "", 172, 280, 36, 11, kTextRight},
    {K::kStatic, IDC_BRIGHTNESS_LABEL, "BRIGHTNESS", 129, 308, 46, 8, kLabel},
    {K::kHScrollBar, IDC_BRIGHTNESS_BAR, nullptr, 128, 317, 80, 10, kBar},
    {K::kStatic, IDC_BRIGHTNESS_TEXT, "", 178, 305, 30, 11, kTextLeft},

    // WHITE BALANCE
    {K::kGroupBox, IDC_STATIC, "WHITE BALANCE", 224, 7, 89, 114, kBox},
    {K::kPushLikeRadio, IDC_WB_ATW, "ATW", 232, 19, 32, 14, kFirstRadio},
    {K::kPushLikeRadio, IDC_WB_AWC, "AWC", 232, 33, 32, 14, 0},
    {K::kPushLikeRadio, IDC_WB_MANUAL, "MANUAL", 232, 47, 42, 14, 0},
    {K::kPushButton, IDC_WB_ADJUST, "ADJUST", 272, 28, 35, 19, kGroup | kTabStop},
    {K::kStatic, IDC_RGAIN_LABEL, "R-GAIN", 236, 66, 31, 8, kLabel},
    {K::kHScrollBar, IDC_RGAIN_BAR, nullptr, 234, 76, 63, 10, kBar},
    {K::kStatic, IDC_RGAIN_TEXT, "", 272, 64, 25, 10, kTextLeft},
    {K::kStatic, IDC_BGAIN_LABEL, "B-GAIN", 236, 93, 31, 8, kLabel},
    {K::kHScrollBar, IDC_BGAIN_BAR, nullptr, 234, 103, 63, 10, kBar},
    {K::kStatic, IDC_BGAIN_TEXT, "", 272, 91, 25, 10, kTextLeft},

    // PAINT BLACK
    {K::kGroupBox, IDC_STATIC, "PAINT BLACK", 317, 7, 74, 114, kBox},
    {K::kRadio, IDC_PAINT_OFF, "OFF", 325, 22, 27, 10, kFirstRadio},
    {K::kRadio, IDC_PAINT_ON, "ON", 357, 22, 23, 10, 0},
    {K::kStatic, IDC_PAINT_R_LABEL, "RED", 324, 39, 31, 8, kLabel},
    {K::kHScrollBar, IDC_PAINT_R_BAR, nullptr, 322, 49, 63, 10, kBar},
    {K::kStatic, IDC_PAINT_R_TEXT, "", 357, 37, 26, 10, kTextLeft},
    {K::kStatic, IDC_PAINT_G_LABEL, "GREEN", 324, 66, 31, 8, kLabel},
    {K::kHScrollBar, IDC_PAINT_G_BAR, nullptr, 322, 76, 63, 10, kBar},
    {K::kStatic, IDC_PAINT_G_TEXT, "", 357, 64, 26, 10, kTextLeft},
    {K::kStatic, IDC_PAINT_B_LABEL, "BLUE", 324, 93, 31, 8, kLabel},
    {K::kHScrollBar, IDC_PAINT_B_BAR, nullptr, 322, 103, 63, 10, kBar},
    {K::kStatic, IDC_PAINT_B_TEXT, "", 357, 91, 26, 10, kTextLeft},

    // MASKING: six rows 26 units apart in each of the two inner boxes
    {K::kGroupBox, IDC_STATIC, "MASKING", 224, 126, 167, 203, kBox},
    {K::kRadio, IDC_MASKING_OFF, "OFF", 275, 138, 27, 10, kFirstRadio},
    {K::kRadio, IDC_MASKING_ON, "ON", 314, 138, 23, 10, 0},
    {K::kGroupBox, IDC_STATIC, "SATURATION", 229, 150, 76, 173, kBox},
    {K::kStatic, IDC_SAT_R_LABEL, "R", 237, 166, 19, 9, kLabel},
    {K::kStatic, IDC_SAT_R_TEXT, "Static", 273, 163, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_SAT_R_BAR, nullptr, 235, 176, 63, 10, kBar},
    {K::kStatic, IDC_SAT_CY_LABEL, "Cy", 237, 192, 19, 9, kLabel},
    {K::kStatic, IDC_SAT_CY_TEXT, "Static", 273, 189, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_SAT_CY_BAR, nullptr, 235, 202, 63, 10, kBar},
    {K::kStatic, IDC_SAT_G_LABEL, "G", 237, 218, 19, 9, kLabel},
    {K::kStatic, IDC_SAT_G_TEXT, "Static", 273, 215, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_SAT_G_BAR, nullptr, 235, 228, 63, 10, kBar},
    {K::kStatic, IDC_SAT_MG_LABEL, "Mg", 237, 244, 19, 9, kLabel},
    {K::kStatic, IDC_SAT_MG_TEXT, "Static", 273, 241, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_SAT_MG_BAR, nullptr, 235, 254, 63, 10, kBar},
    {K::kStatic, IDC_SAT_B_LABEL, "B", 237, 270, 19, 9, kLabel},
    {K::kStatic, IDC_SAT_B_TEXT, "Static", 273, 267, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_SAT_B_BAR, nullptr, 235, 280, 63, 10, kBar},
    {K::kStatic, IDC_SAT_YE_LABEL, "Ye", 237, 296, 19, 9, kLabel},
    {K::kStatic, IDC_SAT_YE_TEXT, "Static", 273, 293, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_SAT_YE_BAR, nullptr, 235, 306, 63, 10, kBar},
    {K::kGroupBox, IDC_STATIC, "HUE", 310, 150, 76, 173, kBox},
    {K::kStatic, IDC_HUE_R_LABEL, "R", 318, 166, 19, 9, kLabel},
    {K::kStatic, IDC_HUE_R_TEXT, "Static", 354, 163, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_HUE_R_BAR, nullptr, 316, 176, 63, 10, kBar},
    {K::kStatic, IDC_HUE_CY_LABEL, "Cy", 318, 192, 19, 9, kLabel},
    {K::kStatic, IDC_HUE_CY_TEXT, "Static", 354, 189, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_HUE_CY_BAR, nullptr, 316, 202, 63, 10, kBar},
    {K::kStatic, IDC_HUE_G_LABEL, "G", 318, 218, 19, 9, kLabel},
    {K::kStatic, IDC_HUE_G_TEXT, "Static", 354, 215, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_HUE_G_BAR, nullptr, 316, 228, 63, 10, kBar},
    {K::kStatic, IDC_HUE_MG_LABEL, "Mg", 318, 244, 19, 9, kLabel},
    {K::kStatic, IDC_HUE_MG_TEXT, "Static", 354, 241, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_HUE_MG_BAR, nullptr, 316, 254, 63, 10, kBar},
    {K::kStatic, IDC_HUE_B_LABEL, "B", 318, 270, 19, 9, kLabel},
    {K::kStatic, IDC_HUE_B_TEXT, "Static", 354, 267, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_HUE_B_BAR, nullptr, 316, 280, 63, 10, kBar},
    {K::kStatic, IDC_HUE_YE_LABEL, "Ye", 318, 296, 19, 9, kLabel},
    {K::kStatic, IDC_HUE_YE_TEXT, "Static", 354, 293, 23, 11, kMaskText},
    {K::kHScrollBar, IDC_HUE_YE_BAR, nullptr, 316, 306, 63, 10, kBar},

    // PARTIAL SCAN
    {K::kGroupBox, IDC_PARTIAL_BOX, "PARTIAL SCAN", 395, 7, 74, 226, kBox},
    {K::kRadio, IDC_PARTIAL_OFF, "OFF", 404, 20, 27, 10, kFirstRadio},
    {K::kRadio, IDC_PARTIAL_ON, "ON", 436, 20, 23, 10, 0},
    {K::kStatic, IDC_START_LABEL, "START", 406, 37, 24, 8, kLabel},
    {K::kStatic, IDC_START_TEXT, "", 404, 45, 26, 10, kTextRight},
    {K::kVScrollBar, IDC_START_BAR, nullptr, 412, 59, 10, 80, kBar},
    {K::kStatic, IDC_WIDTH_LABEL, "WIDTH", 439, 37, 23, 8, kLabel},
    {K::kStatic, IDC_WIDTH_TEXT, "", 437, 45, 26, 10, kTextRight},
    {K::kVScrollBar, IDC_WIDTH_BAR, nullptr, 445, 59, 10, 80, kBar},
    {K::kGroupBox, IDC_STATIC, "V TIMING", 399, 153, 64, 74, kBox},
    {K::kStatic, IDC_STATIC, "Sync", 404, 164, 25, 8, kLabel},
    {K::kStatic, IDC_VT_SYNC, "", 432, 163, 26, 10, kTextRight},
    {K::kStatic, IDC_STATIC, "Bporch", 404, 176, 25, 8, kLabel},
    {K::kStatic, IDC_VT_BPORCH, "", 432, 175, 26, 10, kTextRight},
    {K::kStatic, IDC_STATIC, "Active", 404, 188, 25, 8, kLabel},
    {K::kStatic, IDC_VT_ACTIVE, "", 432, 187, 26, 10, kTextRight},
    {K::kStatic, IDC_STATIC, "Fporch", 404, 200, 25, 8, kLabel},
    {K::kStatic, IDC_VT_FPORCH, "", 432, 199, 26, 10, kTextRight},
    {K::kStatic, IDC_STATIC, "Total", 404, 212, 25, 8, kLabel},
    {K::kStatic, IDC_VT_TOTAL, "", 432, 211, 26, 10, kTextRight},

    // 12pinOUT
    {K::kGroupBox, IDC_PIN12_BOX, "12pinOUT", 408, 248, 51, 61, kBox},
    {K::kPushLikeRadio, IDC_PIN12_OFF, "OFF", 415, 260, 38, 14, kFirstRadio},
    {K::kPushLikeRadio, IDC_PIN12_FLASH, "FLASH", 415, 274, 38, 14, 0},
    {K::kPushLikeRadio, IDC_PIN12_VD, "VD", 415, 288, 38, 14, 0},

    // ADJUST GAIN and PIXEL GAIN, kept hidden
    {K::kGroupBox, IDC_ADJGAIN_BOX, "ADJUST GAIN", 7, 334, 242, 40, kBox | kHidden},
    {K::kStatic, IDC_ADJGAIN_LEFT_LABEL, "LEFT", 13, 345, 30, 8, kLabel | kHidden},
    {K::kStatic, IDC_ADJGAIN_LEFT_TEXT, "", 94, 343, 30, 10, kTextRight | kHidden},
    {K::kHScrollBar, IDC_ADJGAIN_LEFT_BAR, nullptr, 13, 356, 111, 11, kHiddenBar},
    {K::kStatic, IDC_ADJGAIN_RIGHT_LABEL, "RIGHT", 131, 345, 30, 8, kLabel | kHidden},
    {K::kStatic, IDC_ADJGAIN_RIGHT_TEXT, "", 212, 343, 30, 10, kTextRight | kHidden},
    {K::kHScrollBar, IDC_ADJGAIN_RIGHT_BAR, nullptr, 131, 356, 111, 11, kHiddenBar},
    {K::kGroupBox, IDC_PIXGAIN_BOX, "PIXEL GAIN", 253, 334, 216, 40, kBox | kHidden},
    {K::kStatic, IDC_PIXGAIN_RED_LABEL, "RED", 259, 345, 30, 8, kLabel | kHidden},
    {K::kStatic, IDC_PIXGAIN_RED_TEXT, "", 327, 343, 30, 10, kTextRight | kHidden},
    {K::kHScrollBar, IDC_PIXGAIN_RED_BAR, nullptr, 259, 357, 98, 11, kHiddenBar},
    {K::kStatic, IDC_PIXGAIN_BLUE_LABEL, "BLUE", 365, 345, 30, 8, kLabel | kHidden},
    {K::kStatic, IDC_PIXGAIN_BLUE_TEXT, "", 433, 343, 30, 10, kTextRight | kHidden},
    {K::kHScrollBar, IDC_PIXGAIN_BLUE_BAR, nullptr, 365, 357, 98, 11, kHiddenBar},
};

// The form has a null caption and, being a kChild form, no kCaption style. Its 476 by 382 units
// enclose every control. The rightmost edges are the PARTIAL SCAN box and the hidden PIXEL GAIN
// box, both at 395 + 74 = 253 + 216 = 469. The lowest edge is the hidden gain boxes at 334 + 40 =
// 374. The count is taken from the array, so it cannot drift from kFormControls.
inline constexpr DialogTemplate kFormTemplate = {IDD_WXR70_FORM,
                                                 nullptr,
                                                 476,
                                                 382,
                                                 "MS Sans Serif",
                                                 8,
                                                 kChild | kThinBorder,
                                                 kFormControls,
                                                 std::size(kFormControls)};

}  // namespace res::form
