/*
 * Builds the SettingInfo list for a camera model by walking every setting index. The name and the
 * read and write flags come from the setting table; the range, the choice list and the default
 * come from the model. Two local tables add the rest: one maps a setting and value to the
 * control-panel radio whose shown caption becomes that value's text, and one gives units for the
 * partial-scan settings. Both tables are scanned linearly, and a setting or value with no row gets
 * empty text.
 */
#include "setting_info.h"

#include <utility>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/setting_values.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"
#include "setting_names.h"

namespace {

using namespace res::form;

// Which radio of the control panel writes a value: its caption is that
// value's text. The form's own wiring has the same rows (a test holds the
// two together); this copy keeps the tools free of the windows.
struct ChoiceControl {
    int setting;
    int32_t value;
    // A control id on the IDD_WXR70_FORM dialog; ChoiceText reads that control's shown caption.
    int control;
};

// A setting has one row per radio. A value with no row here still passes the range check where the
// range allows it, but it gets an empty caption.
constexpr ChoiceControl kChoiceControls[] = {
    {kSetTriggerMode, 0, IDC_TRIGGER_OFF},
    {kSetTriggerMode, 1, IDC_TRIGGER_FIXED},
    {kSetTriggerMode, 2, IDC_TRIGGER_1TRIG},
    {kSetTriggerMode, 4, IDC_TRIGGER_VD_CONT},
    {kSetTriggerPolarity, 0, IDC_POLARITY_POSI},
    {kSetTriggerPolarity, 1, IDC_POLARITY_NEGA},
    {kSetTriggerSource, 0, IDC_SOURCE_CC1},
    {kSetTriggerSource, 1, IDC_SOURCE_12PIN},
    {kSetDataBit, 0, IDC_DATABIT_24},
    {kSetDataBit, 1, IDC_DATABIT_30},
    {kSetDataBit, 2, IDC_DATABIT_36},
    {kSetVdFval, 0, IDC_SYNC_VD},
    {kSetVdFval, 1, IDC_SYNC_FVAL},
    {kSetHdLval, 0, IDC_SYNC_HD},
    {kSetHdLval, 1, IDC_SYNC_LVAL},
    {kSetPartialScan, 0, IDC_PARTIAL_OFF},
    {kSetPartialScan, 1, IDC_PARTIAL_ON},
    {kSetKnee, 0, IDC_KNEE_OFF},
    {kSetKnee, 1, IDC_KNEE_ON},
    {kSetAgc, 0, IDC_ALC_OFF},
    {kSetAgc, 1, IDC_ALC_AGC},
    {kSetAgc, 2, IDC_ALC_AES},
    {kSetAgc, 3, IDC_ALC_AGC_AES},
    {kSetWhiteBalanceMode, 0, IDC_WB_ATW},
    {kSetWhiteBalanceMode, 1, IDC_WB_AWC},
    {kSetWhiteBalanceMode, 2, IDC_WB_MANUAL},
    {kSetGammaOnOff, 0, IDC_GAMMA_OFF},
    {kSetGammaOnOff, 1, IDC_GAMMA_ON},
    {kSetSharpnessOnOff, 0, IDC_SHARPNESS_OFF},
    {kSetSharpnessOnOff, 1, IDC_SHARPNESS_ON},
    {kSetMaskingOnOff, 0, IDC_MASKING_OFF},
    {kSetMaskingOnOff, 1, IDC_MASKING_ON},
    {kSetPaintOnOff, 0, IDC_PAINT_OFF},
    {kSetPaintOnOff, 1, IDC_PAINT_ON},
    {kSetFlashVd, 0, IDC_PIN12_OFF},
    {kSetFlashVd, 1, IDC_PIN12_FLASH},
    {kSetFlashVd, 2, IDC_PIN12_VD},
    {kSetShutterSpeed, 0, IDC_SHUTTER_OFF},
    {kSetShutterSpeed, 1, IDC_SHUTTER_1_30},
    {kSetShutterSpeed, 2, IDC_SHUTTER_1_60},
    {kSetShutterSpeed, 3, IDC_SHUTTER_1_100},
    {kSetShutterSpeed, 4, IDC_SHUTTER_1_250},
    {kSetShutterSpeed, 5, IDC_SHUTTER_1_1000},
    {kSetShutterSpeed, 6, IDC_SHUTTER_1_2000},
    {kSetShutterSpeed, 7, IDC_SHUTTER_1_10000},
    {kSetShutterSpeed, 8, IDC_SHUTTER_1_50000},
    {kSetShutterSpeed, 255, IDC_SHUTTER_VARIABLE},
};

struct SettingUnit {
    int setting;
    const char* unit;
};

// The partial-scan window is counted in the sensor's lines.
constexpr SettingUnit kUnits[] = {
    {kSetPartialStart, "line"},
    {kSetPartialWidth, "line"},
};

// The first row matching both setting and value wins. With no match the result is empty, which the
// JSON list prints as null.
std::string ChoiceText(int setting, int32_t value) {
    for (const ChoiceControl& row : kChoiceControls) {
        if (row.setting == setting && row.value == value) {
            return res::ShownCaption(res::IDD_WXR70_FORM, row.control);
        }
    }
    return {};
}

// This is true when any radio writes the setting. AllOf uses it for settings whose SettingValues
// has no choice list, and then lists every value of the range.
bool HasChoiceControls(int setting) {
    for (const ChoiceControl& row : kChoiceControls) {
        if (row.setting == setting) {
            return true;
        }
    }
    return false;
}

std::string UnitOf(int setting) {
    for (const SettingUnit& row : kUnits) {
        if (row.setting == setting) {
            return row.unit;
        }
    }
    return {};
}

}  // namespace

std::vector<SettingInfo> SettingInfo::AllOf(const CameraModel& model) {
    std::vector<SettingInfo> infos;
    infos.reserve(kSettingCount);
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingRow& row = GetSettingRow(i);
        const SettingValues values = SettingValues::Of(model, i);
        SettingInfo info;
        info.index = i;
        info.key = SettingKey(i);
        info.name = row.name;
        // The flags are bit masks tested separately, so one setting can be readable and writable,
        // either one, or neither.
        info.readable = (row.flags & kReadFlag) != 0;
        info.writable = (row.flags & kWriteFlag) != 0;
        info.minimum = values.minimum;
        info.maximum = values.maximum;
        info.defaultValue = model.DefaultOf(i);
        // When the model gives its own list of values, that list is used as it stands, and each
        // value is paired with its radio's caption or with empty text.
        if (!values.choices.empty()) {
            for (const int32_t value : values.choices) {
                info.choices.push_back({value, ChoiceText(i, value)});
            }
        } else if (HasChoiceControls(i)) {
            // A few radios: every value the range lets through is a choice,
            // with or without a radio of its own.
            for (int32_t value = values.minimum; value <= values.maximum; ++value) {
                // For a range of 0 to 4 with radios for 0, 1, 2 and 4, the choices are 0 through
                // 4, and 3 has an empty caption.
                info.choices.push_back({value, ChoiceText(i, value)});
            }
        }
        // The unit is empty unless the setting has a row in kUnits.
        info.unit = UnitOf(i);
        infos.push_back(std::move(info));
    }
    return infos;
}
