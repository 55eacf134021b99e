#include "panel/form_binding.h"

#include <iterator>

#include "resources/resource_ids.h"

namespace panel {

namespace {

using namespace res::form;

// The settings the form shows, by their rows in the setting table.
enum Setting : int {
    kTriggerMode = 1,
    kTriggerSource = 2,
    kFlashVd = 3,
    kShutterSpeed = 4,
    kAgc = 5,
    kGainLevel = 6,
    kTriggerPolarity = 7,
    kProgramableShutter = 9,
    kDataBit = 11,
    kVdFval = 12,
    kHdLval = 13,
    kBlackLevel = 14,
    kAdjustGainLeft = 15,
    kAdjustGainRight = 16,
    kPartialScan = 17,
    kPartialStart = 18,
    kPartialWidth = 19,
    kGammaOnOff = 20,
    kGammaLevel = 21,
    kVideoLevel = 22,
    kSharpnessOnOff = 23,
    kSharpness = 24,
    kWhiteBalanceMode = 25,
    kRedGain = 26,
    kBlueGain = 27,
    kMaskingOnOff = 28,
    kRedSaturation = 29,
    kRedHue = 30,
    kCyanSaturation = 31,
    kCyanHue = 32,
    kGreenSaturation = 33,
    kGreenHue = 34,
    kMagentaSaturation = 35,
    kMagentaHue = 36,
    kBlueSaturation = 37,
    kBlueHue = 38,
    kYellowSaturation = 39,
    kYellowHue = 40,
    kPaintOnOff = 41,
    kRedPaint = 42,
    kGreenPaint = 43,
    kBluePaint = 44,
    kKnee = 45,
    kKneePoint = 46,
    kKneeSlope = 47,
};

constexpr Binding Radio(int id, int setting, int value, Gate gate = Gate::kAlways) {
    return {id, Role::kRadio, setting, value, Range::kNone, Format::kNumber, 0, 0, nullptr, gate};
}

constexpr Binding Bar(int id, int setting, int text, int label, Gate gate,
                      const char* context = nullptr, Range range = Range::kSetting,
                      Format format = Format::kNumber) {
    return {id, Role::kHBar, setting, 0, range, format, text, label, context, gate};
}

constexpr Binding ScanBar(int id, int setting, int text, int label) {
    return {id,    Role::kVBar, setting,           0, Range::kPartialScan, Format::kNumber, text,
            label, nullptr,     Gate::kPartialScan};
}

constexpr Binding PixelGainBar(int id, PixelColour colour, int text, int label) {
    return {id,    Role::kPixelGainBar, colour,      0, Range::kPixelGain, Format::kNumber, text,
            label, "PIXEL GAIN",        Gate::kNever};
}

constexpr Binding Text(int id, const char* name) {
    return {id, Role::kText, -1, 0, Range::kNone, Format::kNumber, 0, 0, name, Gate::kAlways};
}

constexpr Binding Other(int id, Gate gate) {
    return {id, Role::kOther, -1, 0, Range::kNone, Format::kNumber, 0, 0, nullptr, gate};
}

// Radio groups in the order the refresh checks them, then the bars in the
// order the initial update gives them their ranges.
constexpr Binding kBindings[] = {
    Radio(IDC_TRIGGER_OFF, kTriggerMode, 0),
    Radio(IDC_TRIGGER_FIXED, kTriggerMode, 1),
    Radio(IDC_TRIGGER_1TRIG, kTriggerMode, 2),
    Radio(IDC_TRIGGER_VD_CONT, kTriggerMode, 4),
    Radio(IDC_POLARITY_POSI, kTriggerPolarity, 0, Gate::kTriggerInput),
    Radio(IDC_POLARITY_NEGA, kTriggerPolarity, 1, Gate::kTriggerInput),
    Radio(IDC_SOURCE_CC1, kTriggerSource, 0, Gate::kTriggerInput),
    Radio(IDC_SOURCE_12PIN, kTriggerSource, 1, Gate::kTriggerInput),
    Radio(IDC_DATABIT_24, kDataBit, 0),
    Radio(IDC_DATABIT_30, kDataBit, 1),
    Radio(IDC_DATABIT_36, kDataBit, 2),
    Radio(IDC_SYNC_VD, kVdFval, 0),
    Radio(IDC_SYNC_FVAL, kVdFval, 1),
    Radio(IDC_SYNC_HD, kHdLval, 0),
    Radio(IDC_SYNC_LVAL, kHdLval, 1),
    Radio(IDC_PARTIAL_OFF, kPartialScan, 0),
    Radio(IDC_PARTIAL_ON, kPartialScan, 1),
    Radio(IDC_KNEE_OFF, kKnee, 0),
    Radio(IDC_KNEE_ON, kKnee, 1),
    Radio(IDC_ALC_OFF, kAgc, 0, Gate::kAlc),
    Radio(IDC_ALC_AGC, kAgc, 1, Gate::kAlc),
    Radio(IDC_ALC_AES, kAgc, 2, Gate::kAlc),
    Radio(IDC_ALC_AGC_AES, kAgc, 3, Gate::kAlc),
    Radio(IDC_WB_ATW, kWhiteBalanceMode, 0),
    Radio(IDC_WB_AWC, kWhiteBalanceMode, 1),
    Radio(IDC_WB_MANUAL, kWhiteBalanceMode, 2),
    Radio(IDC_GAMMA_OFF, kGammaOnOff, 0),
    Radio(IDC_GAMMA_ON, kGammaOnOff, 1),
    Radio(IDC_SHARPNESS_OFF, kSharpnessOnOff, 0),
    Radio(IDC_SHARPNESS_ON, kSharpnessOnOff, 1),
    Radio(IDC_MASKING_OFF, kMaskingOnOff, 0),
    Radio(IDC_MASKING_ON, kMaskingOnOff, 1),
    Radio(IDC_PAINT_OFF, kPaintOnOff, 0),
    Radio(IDC_PAINT_ON, kPaintOnOff, 1),
    Radio(IDC_PIN12_OFF, kFlashVd, 0),
    Radio(IDC_PIN12_FLASH, kFlashVd, 1),
    Radio(IDC_PIN12_VD, kFlashVd, 2),
    // "VARIABLE" is the camera's 255, not the next step.
    Radio(IDC_SHUTTER_OFF, kShutterSpeed, 0, Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_30, kShutterSpeed, 1, Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_60, kShutterSpeed, 2, Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_100, kShutterSpeed, 3, Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_250, kShutterSpeed, 4, Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_1000, kShutterSpeed, 5, Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_2000, kShutterSpeed, 6, Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_10000, kShutterSpeed, 7, Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_50000, kShutterSpeed, 8, Gate::kShutterRadios),
    Radio(IDC_SHUTTER_VARIABLE, kShutterSpeed, 255, Gate::kShutterRadios),

    Bar(IDC_RGAIN_BAR, kRedGain, IDC_RGAIN_TEXT, IDC_RGAIN_LABEL, Gate::kManualWhite),
    Bar(IDC_BGAIN_BAR, kBlueGain, IDC_BGAIN_TEXT, IDC_BGAIN_LABEL, Gate::kManualWhite),
    Bar(IDC_GAIN_BAR, kGainLevel, IDC_GAIN_TEXT, IDC_GAIN_LABEL, Gate::kGainLevel, nullptr,
        Range::kGain, Format::kDecibel),
    Bar(IDC_BRIGHTNESS_BAR, kBlackLevel, IDC_BRIGHTNESS_TEXT, IDC_BRIGHTNESS_LABEL, Gate::kAlways),
    Bar(IDC_VARIABLE_BAR, kProgramableShutter, IDC_VARIABLE_TEXT, IDC_VARIABLE_LABEL,
        Gate::kVariable, nullptr, Range::kSetting, Format::kExposure),
    Bar(IDC_KNEE_POINT_BAR, kKneePoint, IDC_KNEE_POINT_TEXT, IDC_KNEE_POINT_LABEL, Gate::kKnee),
    Bar(IDC_KNEE_SLOPE_BAR, kKneeSlope, IDC_KNEE_SLOPE_TEXT, IDC_KNEE_SLOPE_LABEL, Gate::kKnee),
    Bar(IDC_SAT_R_BAR, kRedSaturation, IDC_SAT_R_TEXT, IDC_SAT_R_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_CY_BAR, kCyanSaturation, IDC_SAT_CY_TEXT, IDC_SAT_CY_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_G_BAR, kGreenSaturation, IDC_SAT_G_TEXT, IDC_SAT_G_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_MG_BAR, kMagentaSaturation, IDC_SAT_MG_TEXT, IDC_SAT_MG_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_B_BAR, kBlueSaturation, IDC_SAT_B_TEXT, IDC_SAT_B_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_YE_BAR, kYellowSaturation, IDC_SAT_YE_TEXT, IDC_SAT_YE_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_HUE_R_BAR, kRedHue, IDC_HUE_R_TEXT, IDC_HUE_R_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_CY_BAR, kCyanHue, IDC_HUE_CY_TEXT, IDC_HUE_CY_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_G_BAR, kGreenHue, IDC_HUE_G_TEXT, IDC_HUE_G_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_MG_BAR, kMagentaHue, IDC_HUE_MG_TEXT, IDC_HUE_MG_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_B_BAR, kBlueHue, IDC_HUE_B_TEXT, IDC_HUE_B_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_YE_BAR, kYellowHue, IDC_HUE_YE_TEXT, IDC_HUE_YE_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_PAINT_R_BAR, kRedPaint, IDC_PAINT_R_TEXT, IDC_PAINT_R_LABEL, Gate::kPaint, "PAINT"),
    Bar(IDC_PAINT_G_BAR, kGreenPaint, IDC_PAINT_G_TEXT, IDC_PAINT_G_LABEL, Gate::kPaint, "PAINT"),
    Bar(IDC_PAINT_B_BAR, kBluePaint, IDC_PAINT_B_TEXT, IDC_PAINT_B_LABEL, Gate::kPaint, "PAINT"),
    Bar(IDC_SHARPNESS_BAR, kSharpness, IDC_SHARPNESS_TEXT, IDC_SHARPNESS_LABEL, Gate::kSharpness,
        "SHARPNESS"),
    Bar(IDC_VIDEO_BAR, kVideoLevel, IDC_VIDEO_TEXT, IDC_VIDEO_LABEL, Gate::kVideoLevel),
    Bar(IDC_GAMMA_BAR, kGammaLevel, IDC_GAMMA_TEXT, IDC_GAMMA_LABEL, Gate::kGamma, "GAMMA"),
    Bar(IDC_ADJGAIN_LEFT_BAR, kAdjustGainLeft, IDC_ADJGAIN_LEFT_TEXT, IDC_ADJGAIN_LEFT_LABEL,
        Gate::kNever, "ADJUST GAIN"),
    Bar(IDC_ADJGAIN_RIGHT_BAR, kAdjustGainRight, IDC_ADJGAIN_RIGHT_TEXT, IDC_ADJGAIN_RIGHT_LABEL,
        Gate::kNever, "ADJUST GAIN"),
    ScanBar(IDC_START_BAR, kPartialStart, IDC_START_TEXT, IDC_START_LABEL),
    ScanBar(IDC_WIDTH_BAR, kPartialWidth, IDC_WIDTH_TEXT, IDC_WIDTH_LABEL),
    PixelGainBar(IDC_PIXGAIN_RED_BAR, kPixelRed, IDC_PIXGAIN_RED_TEXT, IDC_PIXGAIN_RED_LABEL),
    PixelGainBar(IDC_PIXGAIN_BLUE_BAR, kPixelBlue, IDC_PIXGAIN_BLUE_TEXT, IDC_PIXGAIN_BLUE_LABEL),

    // The V timing rows' labels have no identifier of their own.
    Text(IDC_VT_SYNC, "V TIMING Sync"),
    Text(IDC_VT_BPORCH, "V TIMING Bporch"),
    Text(IDC_VT_ACTIVE, "V TIMING Active"),
    Text(IDC_VT_FPORCH, "V TIMING Fporch"),
    Text(IDC_VT_TOTAL, "V TIMING Total"),

    Other(IDC_POLARITY_BOX, Gate::kTriggerInput),
    Other(IDC_SOURCE_BOX, Gate::kTriggerInput),
    Other(IDC_SHUTTER_BOX, Gate::kShutterRadios),
    Other(IDC_ALC_BOX, Gate::kAlc),
    Other(IDC_WB_ADJUST, Gate::kAwcAdjust),
};

}  // namespace

std::span<const Binding> FormBindings() {
    return kBindings;
}

const Binding* FindBinding(int id) {
    for (const Binding& b : kBindings) {
        if (b.id == id) {
            return &b;
        }
    }
    return nullptr;
}

const Binding* FindBarOfText(int textId) {
    for (const Binding& b : kBindings) {
        if (b.text == textId && b.text != 0) {
            return &b;
        }
    }
    return nullptr;
}

}  // namespace panel
