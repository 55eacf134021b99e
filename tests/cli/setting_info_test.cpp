// The texts of the setting list's choices are the form's: every radio of the
// control panel is a choice of its setting with the radio's caption, and
// every choice with a text is a radio. The list keeps its own copy of the
// radios so that the tools need no windows; this holds the two together.
#include <gtest/gtest.h>

#include <string>

#include "camera/camera_model.h"
#include "panel/form_binding.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"
#include "setting_info.h"

namespace {

std::string CaptionOf(int id) {
    const res::DialogTemplate* form = res::FindDialog(res::IDD_WXR70_FORM);
    for (size_t i = 0; i < form->count; ++i) {
        if (form->controls[i].id == id) {
            std::string text = form->controls[i].caption;
            // "AGC&&AES" shows as "AGC&AES".
            for (size_t at = text.find("&&"); at != std::string::npos;
                 at = text.find("&&", at + 1)) {
                text.erase(at, 1);
            }
            return text;
        }
    }
    return "?";
}

const SettingInfo::Choice* ChoiceOf(const SettingInfo& info, int value) {
    for (const SettingInfo::Choice& choice : info.choices) {
        if (choice.value == value) {
            return &choice;
        }
    }
    return nullptr;
}

}  // namespace

TEST(SettingInfo, EveryRadioOfTheFormIsAChoiceWithItsCaption) {
    for (const int number : {730, 410, 260}) {
        const std::vector<SettingInfo> infos = SettingInfo::AllOf(*CameraModel::Numbered(number));
        int radios = 0;
        for (const Binding& binding : FormBindings()) {
            if (binding.role != Role::kRadio) {
                continue;
            }
            ++radios;
            const SettingInfo::Choice* choice =
                ChoiceOf(infos[static_cast<size_t>(binding.setting)], binding.value);
            ASSERT_NE(choice, nullptr) << "radio " << binding.id;
            EXPECT_EQ(choice->text, CaptionOf(binding.id)) << "radio " << binding.id;
        }
        int texts = 0;
        for (const SettingInfo& info : infos) {
            for (const SettingInfo::Choice& choice : info.choices) {
                texts += choice.text.empty() ? 0 : 1;
            }
        }
        EXPECT_EQ(texts, radios) << "a choice has a text no radio shows";
    }
}
