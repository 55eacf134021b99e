/*
 * Holds one constant table that ties each form control's identifier to its role, setting, radio
 * value, range, value format, companion text and label, naming context and enabling gate. Small
 * constexpr builders fill in the fields for each kind of control, so each row of the table states
 * only what differs. FormBindings exposes the whole table in order, and FindBinding and
 * FindBarOfText search it linearly, by control or by a bar's value text. The form's refresh, its
 * handlers and the enabling rules all read this table, so the order of its rows is the order in
 * which they walk it.
 */
#include "panel/form_binding.h"

#include <iterator>

#include "camera/setting_table.h"
#include "resources/resource_ids.h"

namespace {

using namespace res::form;

// A radio has no range, text or label. Its context is the whole name, shared by every radio of its
// group. The gate defaults to kAlways, which no enabling rule names, so such a radio is never
// switched by the rules.
constexpr Binding Radio(int id, int setting, int value, const char* name,
                        Gate gate = Gate::kAlways) {
    return {id, Role::kRadio, setting, value, Range::kNone, Format::kNumber, 0, 0, name, gate};
}

// A horizontal bar writes its own setting, so value stays 0. The range defaults to what the camera
// model allows for that setting, and the format to a plain number. The gain and variable-shutter
// bars override the format with decibels and exposure time. context, when given, is placed before
// the label's caption, as with the six SATURATION bars and the six HUE bars.
constexpr Binding Bar(int id, int setting, int text, int label, Gate gate,
                      const char* context = nullptr, Range range = Range::kSetting,
                      Format format = Format::kNumber) {
    return {id, Role::kHBar, setting, 0, range, format, text, label, context, gate};
}

// The partial-scan start and width bars are vertical, read as line counts and share the
// kPartialScan gate, so both switch together with the PARTIAL SCAN radio.
constexpr Binding ScanBar(int id, int setting, int text, int label) {
    return {id,    Role::kVBar, setting,           0, Range::kSetting, Format::kLines, text,
            label, nullptr,     Gate::kPartialScan};
}

// The setting field carries the pixel-gain colour, which is a camera register from reg and not an
// index into the settings image. The range runs from 0 to that channel's maximum. The gate kNever
// is named by no enabling rule.
constexpr Binding PixelGainBar(int id, PixelColour colour, int text, int label) {
    return {id,    Role::kPixelGainBar, colour,      0, Range::kPixelGain, Format::kNumber, text,
            label, "PIXEL GAIN",        Gate::kNever};
}

// A read-only text has no setting (-1) and carries its whole name in context, because the V timing
// labels have no identifier of their own.
constexpr Binding Text(int id, const char* name) {
    return {id, Role::kText, -1, 0, Range::kNone, Format::kNumber, 0, 0, name, Gate::kAlways};
}

// A box or button with no setting (-1) and no name; only its gate matters. Through the gate the
// polarity, source, shutter and ALC boxes switch together with their radios, and the ADJUST button
// follows the AWC choice.
constexpr Binding Other(int id, Gate gate) {
    return {id, Role::kOther, -1, 0, Range::kNone, Format::kNumber, 0, 0, nullptr, gate};
}

// Radio groups in the order the refresh checks them, then the bars in the
// order the initial update gives them their ranges.
constexpr Binding kBindings[] = {
    Radio(IDC_TRIGGER_OFF, kSetTriggerMode, kTriggerOff, "TRIGGER MODE"),
    Radio(IDC_TRIGGER_FIXED, kSetTriggerMode, kTriggerFixed, "TRIGGER MODE"),
    Radio(IDC_TRIGGER_1TRIG, kSetTriggerMode, kTrigger1Trig, "TRIGGER MODE"),
    Radio(IDC_TRIGGER_VD_CONT, kSetTriggerMode, kTriggerVdCont, "TRIGGER MODE"),
    Radio(IDC_POLARITY_POSI, kSetTriggerPolarity, 0, "TRIGGER POLARITY", Gate::kTriggerInput),
    Radio(IDC_POLARITY_NEGA, kSetTriggerPolarity, 1, "TRIGGER POLARITY", Gate::kTriggerInput),
    Radio(IDC_SOURCE_CC1, kSetTriggerSource, 0, "TRIGGER SOURCE", Gate::kTriggerInput),
    Radio(IDC_SOURCE_12PIN, kSetTriggerSource, 1, "TRIGGER SOURCE", Gate::kTriggerInput),
    Radio(IDC_DATABIT_24, kSetDataBit, 0, "DATA BIT"),
    Radio(IDC_DATABIT_30, kSetDataBit, 1, "DATA BIT"),
    Radio(IDC_DATABIT_36, kSetDataBit, 2, "DATA BIT"),
    Radio(IDC_SYNC_VD, kSetVdFval, 0, "SYNC VD/FVAL"),
    Radio(IDC_SYNC_FVAL, kSetVdFval, 1, "SYNC VD/FVAL"),
    Radio(IDC_SYNC_HD, kSetHdLval, 0, "SYNC HD/LVAL"),
    Radio(IDC_SYNC_LVAL, kSetHdLval, 1, "SYNC HD/LVAL"),
    Radio(IDC_PARTIAL_OFF, kSetPartialScan, kSwitchOff, "PARTIAL SCAN"),
    Radio(IDC_PARTIAL_ON, kSetPartialScan, kSwitchOn, "PARTIAL SCAN"),
    Radio(IDC_KNEE_OFF, kSetKnee, kSwitchOff, "KNEE"),
    Radio(IDC_KNEE_ON, kSetKnee, kSwitchOn, "KNEE"),
    Radio(IDC_ALC_OFF, kSetAgc, kAlcOff, "ALC", Gate::kAlc),
    Radio(IDC_ALC_AGC, kSetAgc, kAlcAgc, "ALC", Gate::kAlc),
    Radio(IDC_ALC_AES, kSetAgc, kAlcAes, "ALC", Gate::kAlc),
    Radio(IDC_ALC_AGC_AES, kSetAgc, kAlcAgcAes, "ALC", Gate::kAlc),
    Radio(IDC_WB_ATW, kSetWhiteBalanceMode, kWhiteAtw, "WHITE BALANCE"),
    Radio(IDC_WB_AWC, kSetWhiteBalanceMode, kWhiteAwc, "WHITE BALANCE"),
    Radio(IDC_WB_MANUAL, kSetWhiteBalanceMode, kWhiteManual, "WHITE BALANCE"),
    Radio(IDC_GAMMA_OFF, kSetGammaOnOff, kSwitchOff, "GAMMA"),
    Radio(IDC_GAMMA_ON, kSetGammaOnOff, kSwitchOn, "GAMMA"),
    Radio(IDC_SHARPNESS_OFF, kSetSharpnessOnOff, kSwitchOff, "SHARPNESS"),
    Radio(IDC_SHARPNESS_ON, kSetSharpnessOnOff, kSwitchOn, "SHARPNESS"),
    Radio(IDC_MASKING_OFF, kSetMaskingOnOff, kSwitchOff, "MASKING"),
    Radio(IDC_MASKING_ON, kSetMaskingOnOff, kSwitchOn, "MASKING"),
    Radio(IDC_PAINT_OFF, kSetPaintOnOff, kSwitchOff, "PAINT BLACK"),
    Radio(IDC_PAINT_ON, kSetPaintOnOff, kSwitchOn, "PAINT BLACK"),
    Radio(IDC_PIN12_OFF, kSetFlashVd, 0, "12pinOUT"),
    Radio(IDC_PIN12_FLASH, kSetFlashVd, 1, "12pinOUT"),
    Radio(IDC_PIN12_VD, kSetFlashVd, 2, "12pinOUT"),
    Radio(IDC_SHUTTER_OFF, kSetShutterSpeed, 0, "SHUTTER SPEED", Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_30, kSetShutterSpeed, 1, "SHUTTER SPEED", Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_60, kSetShutterSpeed, 2, "SHUTTER SPEED", Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_100, kSetShutterSpeed, 3, "SHUTTER SPEED", Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_250, kSetShutterSpeed, 4, "SHUTTER SPEED", Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_1000, kSetShutterSpeed, 5, "SHUTTER SPEED", Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_2000, kSetShutterSpeed, 6, "SHUTTER SPEED", Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_10000, kSetShutterSpeed, 7, "SHUTTER SPEED", Gate::kShutterRadios),
    Radio(IDC_SHUTTER_1_50000, kSetShutterSpeed, 8, "SHUTTER SPEED", Gate::kShutterRadios),
    Radio(IDC_SHUTTER_VARIABLE, kSetShutterSpeed, kShutterVariable, "SHUTTER SPEED",
          Gate::kShutterRadios),

    Bar(IDC_RGAIN_BAR, kSetRedGain, IDC_RGAIN_TEXT, IDC_RGAIN_LABEL, Gate::kManualWhite),
    Bar(IDC_BGAIN_BAR, kSetBlueGain, IDC_BGAIN_TEXT, IDC_BGAIN_LABEL, Gate::kManualWhite),
    Bar(IDC_GAIN_BAR, kSetGainLevel, IDC_GAIN_TEXT, IDC_GAIN_LABEL, Gate::kGainLevel, nullptr,
        Range::kSetting, Format::kDecibel),
    Bar(IDC_BRIGHTNESS_BAR, kSetBlackLevel, IDC_BRIGHTNESS_TEXT, IDC_BRIGHTNESS_LABEL,
        Gate::kAlways),
    Bar(IDC_VARIABLE_BAR, kSetProgramableShutter, IDC_VARIABLE_TEXT, IDC_VARIABLE_LABEL,
        Gate::kVariable, nullptr, Range::kSetting, Format::kExposure),
    Bar(IDC_KNEE_POINT_BAR, kSetKneePoint, IDC_KNEE_POINT_TEXT, IDC_KNEE_POINT_LABEL, Gate::kKnee),
    Bar(IDC_KNEE_SLOPE_BAR, kSetKneeSlope, IDC_KNEE_SLOPE_TEXT, IDC_KNEE_SLOPE_LABEL, Gate::kKnee),
    Bar(IDC_SAT_R_BAR, kSetRedSaturation, IDC_SAT_R_TEXT, IDC_SAT_R_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_CY_BAR, kSetCyanSaturation, IDC_SAT_CY_TEXT, IDC_SAT_CY_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_G_BAR, kSetGreenSaturation, IDC_SAT_G_TEXT, IDC_SAT_G_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_MG_BAR, kSetMagentaSaturation, IDC_SAT_MG_TEXT, IDC_SAT_MG_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_B_BAR, kSetBlueSaturation, IDC_SAT_B_TEXT, IDC_SAT_B_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_SAT_YE_BAR, kSetYellowSaturation, IDC_SAT_YE_TEXT, IDC_SAT_YE_LABEL, Gate::kMasking,
        "SATURATION"),
    Bar(IDC_HUE_R_BAR, kSetRedHue, IDC_HUE_R_TEXT, IDC_HUE_R_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_CY_BAR, kSetCyanHue, IDC_HUE_CY_TEXT, IDC_HUE_CY_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_G_BAR, kSetGreenHue, IDC_HUE_G_TEXT, IDC_HUE_G_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_MG_BAR, kSetMagentaHue, IDC_HUE_MG_TEXT, IDC_HUE_MG_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_B_BAR, kSetBlueHue, IDC_HUE_B_TEXT, IDC_HUE_B_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_HUE_YE_BAR, kSetYellowHue, IDC_HUE_YE_TEXT, IDC_HUE_YE_LABEL, Gate::kMasking, "HUE"),
    Bar(IDC_PAINT_R_BAR, kSetRedPaint, IDC_PAINT_R_TEXT, IDC_PAINT_R_LABEL, Gate::kPaint, "PAINT"),
    Bar(IDC_PAINT_G_BAR, kSetGreenPaint, IDC_PAINT_G_TEXT, IDC_PAINT_G_LABEL, Gate::kPaint,
        "PAINT"),
    Bar(IDC_PAINT_B_BAR, kSetBluePaint, IDC_PAINT_B_TEXT, IDC_PAINT_B_LABEL, Gate::kPaint, "PAINT"),
    Bar(IDC_SHARPNESS_BAR, kSetSharpness, IDC_SHARPNESS_TEXT, IDC_SHARPNESS_LABEL, Gate::kSharpness,
        "SHARPNESS"),
    Bar(IDC_VIDEO_BAR, kSetVideoLevel, IDC_VIDEO_TEXT, IDC_VIDEO_LABEL, Gate::kVideoLevel),
    Bar(IDC_GAMMA_BAR, kSetGammaLevel, IDC_GAMMA_TEXT, IDC_GAMMA_LABEL, Gate::kGamma, "GAMMA"),
    Bar(IDC_ADJGAIN_LEFT_BAR, kSetAdjustGainLeft, IDC_ADJGAIN_LEFT_TEXT, IDC_ADJGAIN_LEFT_LABEL,
        Gate::kNever, "ADJUST GAIN"),
    Bar(IDC_ADJGAIN_RIGHT_BAR, kSetAdjustGainRight, IDC_ADJGAIN_RIGHT_TEXT, IDC_ADJGAIN_RIGHT_LABEL,
        Gate::kNever, "ADJUST GAIN"),
    ScanBar(IDC_START_BAR, kSetPartialStart, IDC_START_TEXT, IDC_START_LABEL),
    ScanBar(IDC_WIDTH_BAR, kSetPartialWidth, IDC_WIDTH_TEXT, IDC_WIDTH_LABEL),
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

// Returns the whole table in declaration order. The span points at static storage, so it stays
// valid for the whole run.
std::span<const Binding> FormBindings() {
    return kBindings;
}

// A linear search of the 88 rows that returns the first match. Any id not in the table gives null,
// which is how callers tell a control the form does not address.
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
        // Radios, texts and other controls all carry text 0, so without the b.text != 0 test a
        // lookup of 0 would return the first radio. With the test, 0 finds nothing.
        if (b.text == textId && b.text != 0) {
            return &b;
        }
    }
    return nullptr;
}
