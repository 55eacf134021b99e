#include "resources/dialog_adjust.h"

namespace res {

using C = ControlKind;
using namespace adjust;

// clang-format off
// The adjustment items on the left, the automatic adjustment on the right,
// the camera's information and its serial number below, and under all of
// them the line that says how READ && RESET and WRITE ended. Value fields
// sit to the right of their bars and sliders.
constexpr ControlTemplate kAdjustControls[kAdjustControlCount] = {
    {C::kGroupBox, IDC_STATIC, "ADJUST ITEM", 7, 4, 198, 212, 0},
    {C::kStatic, IDC_STATIC, "SUB-V", 14, 19, 30, 8, 0},
    {C::kHScrollBar, IDC_SUBV_BAR, nullptr, 46, 17, 108, 11, kTabStop},
    {C::kStatic, IDC_SUBV_VALUE, "", 158, 17, 40, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "ADJUST GAIN LEFT", 14, 35, 140, 8, 0},
    {C::kHScrollBar, IDC_GAIN_LEFT_BAR, nullptr, 14, 45, 140, 11, kTabStop},
    {C::kStatic, IDC_GAIN_LEFT_VALUE, "", 158, 45, 40, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "ADJUST GAIN RIGHT (LM730PCL/SCL only)", 14, 61, 184, 8, 0},
    {C::kHScrollBar, IDC_GAIN_RIGHT_BAR, nullptr, 14, 71, 140, 11, kTabStop},
    {C::kStatic, IDC_GAIN_RIGHT_VALUE, "", 158, 71, 40, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "PIXEL GAIN R", 14, 87, 140, 8, 0},
    {C::kHScrollBar, IDC_PIXEL_GAIN_R_BAR, nullptr, 14, 97, 140, 11, kTabStop},
    {C::kStatic, IDC_PIXEL_GAIN_R_VALUE, "", 158, 97, 40, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "PIXEL GAIN R-G", 14, 113, 140, 8, 0},
    {C::kHScrollBar, IDC_PIXEL_GAIN_RG_BAR, nullptr, 14, 123, 140, 11, kTabStop},
    {C::kStatic, IDC_PIXEL_GAIN_RG_VALUE, "", 158, 123, 40, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "PIXEL GAIN B-G", 14, 139, 140, 8, 0},
    {C::kHScrollBar, IDC_PIXEL_GAIN_BG_BAR, nullptr, 14, 149, 140, 11, kTabStop},
    {C::kStatic, IDC_PIXEL_GAIN_BG_VALUE, "", 158, 149, 40, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "PIXEL GAIN B", 14, 165, 140, 8, 0},
    {C::kHScrollBar, IDC_PIXEL_GAIN_B_BAR, nullptr, 14, 175, 140, 11, kTabStop},
    {C::kStatic, IDC_PIXEL_GAIN_B_VALUE, "", 158, 175, 40, 11, kSunken | kAlignCenter},
    {C::kPushButton, IDC_READ, "READ", 148, 195, 50, 14, kTabStop},

    {C::kGroupBox, IDC_STATIC, "AUTO ADJUSTMENT", 211, 4, 198, 212, 0},
    {C::kGroupBox, IDC_STATIC, "DETECT AREA", 217, 15, 186, 74, 0},
    {C::kStatic, IDC_STATIC, "START X", 223, 29, 34, 8, 0},
    {C::kTrackbar, IDC_START_X, nullptr, 257, 27, 104, 13, kTabStop},
    {C::kStatic, IDC_START_X_VALUE, "****", 364, 28, 33, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "WIDTH", 223, 44, 34, 8, 0},
    {C::kTrackbar, IDC_WIDTH, nullptr, 257, 42, 104, 13, kTabStop},
    {C::kStatic, IDC_WIDTH_VALUE, "****", 364, 43, 33, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "START Y", 223, 59, 34, 8, 0},
    {C::kTrackbar, IDC_START_Y, nullptr, 257, 57, 104, 13, kTabStop},
    {C::kStatic, IDC_START_Y_VALUE, "****", 364, 58, 33, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "HEIGHT", 223, 74, 34, 8, 0},
    {C::kTrackbar, IDC_HEIGHT, nullptr, 257, 72, 104, 13, kTabStop},
    {C::kStatic, IDC_HEIGHT_VALUE, "****", 364, 73, 33, 11, kSunken | kAlignCenter},
    {C::kCheckBox, IDC_INDICATE_AREA, "INDICATE AREA", 223, 93, 90, 10, kTabStop},
    {C::kStatic, IDC_STATIC, "R", 217, 112, 10, 8, kAlignRight},
    {C::kStatic, IDC_RESULT_R, "***.**", 229, 111, 33, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "GR", 264, 112, 12, 8, kAlignRight},
    {C::kStatic, IDC_RESULT_GR, "***.**", 278, 111, 33, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "GB", 313, 112, 12, 8, kAlignRight},
    {C::kStatic, IDC_RESULT_GB, "***.**", 327, 111, 33, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "B", 362, 112, 10, 8, kAlignRight},
    {C::kStatic, IDC_RESULT_B, "***.**", 374, 111, 29, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "OK is", 217, 133, 24, 8, 0},
    {C::kTrackbar, IDC_TARGET, nullptr, 242, 131, 110, 13, kTabStop},
    {C::kStatic, IDC_TARGET_VALUE, "***", 355, 132, 22, 11, kSunken | kAlignCenter},
    {C::kStatic, IDC_STATIC, "±1.0", 380, 133, 23, 8, 0},
    {C::kCheckBox, IDC_AUTO_ADJUST, "AUTO ADJUST", 223, 153, 90, 10, kTabStop},
    {C::kPushLikeCheckBox, IDC_LEVEL_DETECT, "LEVEL DETECT START", 223, 172, 180, 20, kTabStop},
    {C::kStatic, IDC_DETECT_STATUS, "Not measuring", 223, 196, 180, 16, 0},

    {C::kGroupBox, IDC_STATIC, "CAMERA INFORMATION", 7, 220, 228, 72, 0},
    {C::kStatic, IDC_STATIC, "VENDOR NAME :", 14, 233, 64, 8, 0},
    {C::kStatic, IDC_VENDOR_NAME, "****************", 80, 233, 90, 8, 0},
    {C::kStatic, IDC_STATIC, "MODEL NAME :", 14, 246, 64, 8, 0},
    {C::kStatic, IDC_MODEL_NAME, "*****************", 80, 246, 90, 8, 0},
    {C::kStatic, IDC_STATIC, "SERIAL NUMBER :", 14, 259, 64, 8, 0},
    {C::kStatic, IDC_SERIAL_NUMBER, "********", 80, 259, 90, 8, 0},
    {C::kStatic, IDC_STATIC, "VERSION :", 14, 272, 64, 8, 0},
    {C::kStatic, IDC_VERSION, "******", 80, 272, 90, 8, 0},
    {C::kPushButton, IDC_READ_RESET, "READ && RESET", 172, 270, 57, 14, kTabStop},

    {C::kGroupBox, IDC_STATIC, "SET SERIAL NUMBER", 241, 220, 168, 50, 0},
    {C::kEdit, IDC_SERIAL_EDIT, "", 248, 234, 58, 13, kBorder | kAutoHScroll | kTabStop},
    {C::kUpDown, IDC_SERIAL_SPIN, nullptr, 306, 234, 10, 13, kTabStop},
    {C::kRadio, IDC_SEVEN_DIGIT, "7 digit", 326, 232, 46, 10, kGroup | kTabStop},
    {C::kRadio, IDC_EIGHT_DIGIT, "8 digit", 326, 245, 46, 10, 0},
    {C::kPushButton, IDC_WRITE_SERIAL, "WRITE", 248, 251, 50, 14, kGroup | kTabStop},
    {C::kStatic, IDC_ADJUST_STATUS, "", 7, 297, 402, 12, kSunken},
    {C::kDefPushButton, IDOK, "CLOSE", 359, 278, 50, 14, kTabStop},
};
// clang-format on

static_assert(kAdjustControls[kAdjustControlCount - 1].id == IDOK,
              "kAdjustControlCount must count every control of the template");

}  // namespace res
