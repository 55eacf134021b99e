/*
 * Turns a setting's value into the text the form shows for it by searching the form's bindings. A
 * radio that carries the value gives its caption; otherwise a bar that shows the setting gives its
 * trimmed value text, and anything else gives the plain number.
 */
#include "panel/shown_value.h"

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "panel/form_binding.h"
#include "panel/typed_value.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace {

std::string CaptionOf(const CameraModel& model, int id) {
    // Models with a caption of their own for this shutter step get it here, so the text matches
    // the radio on the form.
    if (id == res::form::IDC_SHUTTER_1_30 && model.layout.shutterStep1 != nullptr) {
        return model.layout.shutterStep1;
    }
    return res::ShownCaption(res::IDD_WXR70_FORM, id);
}

// Blanks around a number text are the form's spacing, not its value.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    // Example: " 128 " gives first 1 and last 3, so substr(1, 3) is "128".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ShownValueText(const CameraModel& model, int setting, int value) {
    // Once any radio binds the setting, the bars are skipped: a value no radio carries, or a
    // caption that is empty, falls through to its number.
    bool hasRadios = false;
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kRadio && b.setting == setting) {
            hasRadios = true;
            if (b.value != value) {
                continue;
            }
            std::string caption = CaptionOf(model, b.id);
            if (caption.empty()) {
                break;
            }
            // The shutter's steps are fractions of a second, as the
            // variable shutter's text says it.
            if (setting == kSetShutterSpeed && caption.starts_with("1/")) {
                caption += " sec";
            }
            return caption;
        }
    }
    if (!hasRadios) {
        for (const Binding& b : FormBindings()) {
            if ((b.role == Role::kHBar || b.role == Role::kVBar) && b.setting == setting) {
                return Trimmed(BarText(b.format, value));
            }
        }
    }
    return std::to_string(value);
}
