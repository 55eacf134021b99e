#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <map>
#include <set>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/setting_values.h"
#include "framework/control_set.h"
#include "panel/form_binding.h"
#include "panel/shown_value.h"
#include "panel/value_text.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace {

using res::ControlKind;

const res::ControlTemplate* FindControl(int id) {
    const res::DialogTemplate* form = res::FindDialog(res::IDD_WXR70_FORM);
    for (size_t i = 0; i < form->count; ++i) {
        if (form->controls[i].id == id) {
            return &form->controls[i];
        }
    }
    return nullptr;
}

bool KindFits(Role role, ControlKind kind) {
    switch (role) {
        case Role::kRadio:
            return kind == ControlKind::kRadio || kind == ControlKind::kPushLikeRadio;
        case Role::kHBar:
        case Role::kPixelGainBar:
            return kind == ControlKind::kHScrollBar;
        case Role::kVBar:
            return kind == ControlKind::kVScrollBar;
        case Role::kText:
            return kind == ControlKind::kStatic;
        case Role::kOther:
            return kind == ControlKind::kGroupBox || kind == ControlKind::kPushButton;
    }
    return false;
}

TEST(FormBinding, EveryRowNamesControlsOfTheForm) {
    for (const Binding& b : FormBindings()) {
        SCOPED_TRACE(b.id);
        const res::ControlTemplate* c = FindControl(b.id);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(KindFits(b.role, c->kind));
        for (int other : {b.text, b.label}) {
            if (other != 0) {
                const res::ControlTemplate* o = FindControl(other);
                ASSERT_NE(o, nullptr) << other;
                EXPECT_EQ(o->kind, ControlKind::kStatic) << other;
            }
        }
    }
}

TEST(FormBinding, EveryRadioAndBarOfTheFormIsBoundOnce) {
    const res::DialogTemplate* form = res::FindDialog(res::IDD_WXR70_FORM);
    std::set<int> seen;
    for (const Binding& b : FormBindings()) {
        EXPECT_TRUE(seen.insert(b.id).second) << "bound twice: " << b.id;
    }
    for (size_t i = 0; i < form->count; ++i) {
        const res::ControlTemplate& c = form->controls[i];
        const bool input = c.kind == ControlKind::kRadio || c.kind == ControlKind::kPushLikeRadio ||
                           c.kind == ControlKind::kHScrollBar || c.kind == ControlKind::kVScrollBar;
        if (input) {
            EXPECT_NE(FindBinding(c.id), nullptr) << "unbound: " << c.id;
        }
    }
}

// A bar's setting belongs to that bar alone, and a radio group's setting to
// that group alone; every setting the form writes is writable.
TEST(FormBinding, EverySettingIsBoundToOneControlOrOneGroup) {
    std::map<int, std::set<Role>> roles;
    std::map<int, int> bars;
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kRadio || b.role == Role::kHBar || b.role == Role::kVBar) {
            roles[b.setting].insert(b.role);
            bars[b.setting] += b.role == Role::kRadio ? 0 : 1;
        }
    }
    for (const auto& [setting, set] : roles) {
        SCOPED_TRACE(setting);
        EXPECT_EQ(set.size(), 1u);
        EXPECT_LE(bars[setting], 1);
        // The adjust gains are read-only for the settings files but written
        // by their hidden bars.
        const bool hidden = setting == kSetAdjustGainLeft || setting == kSetAdjustGainRight;
        EXPECT_TRUE(hidden || (GetSettingRow(setting).flags & kWriteFlag) != 0);
    }
    // Every setting that write-all sends, from 1 to 47, has its control,
    // but for the ones the form leaves to the files: HD reset, the second
    // trigger polarity and the configuration.
    for (int i = 1; i <= 47; ++i) {
        if (i == 8 || i == 10) {
            continue;
        }
        if ((GetSettingRow(i).flags & kWriteFlag) != 0) {
            EXPECT_EQ(roles.count(i), 1u) << i;
        }
    }
}

// What the form writes always passes the check every other way to the
// camera makes, on every model: each radio's value is one its setting
// takes, and each choice a setting takes has its radio (but the
// white-balance "ADJUST", a button of its own).
TEST(FormBinding, EveryValueTheFormWritesIsOneItsSettingTakes) {
    for (const CameraModel& model : CameraModel::All()) {
        SCOPED_TRACE(model.name);
        std::map<int, std::set<int>> written;
        for (const Binding& b : FormBindings()) {
            if (b.role == Role::kRadio) {
                EXPECT_TRUE(SettingValues::Of(model, b.setting).Allows(b.value)) << b.id;
                written[b.setting].insert(b.value);
            }
        }
        for (const auto& [setting, values] : written) {
            const SettingValues takes = SettingValues::Of(model, setting);
            std::set<int> all(takes.choices.begin(), takes.choices.end());
            for (int v = takes.minimum; takes.choices.empty() && v <= takes.maximum; ++v) {
                all.insert(v);
            }
            if (setting == kSetWhiteBalanceMode) {
                all.erase(3);
            }
            EXPECT_EQ(values, all) << setting;
        }
    }
}

// What the form shows for a value, as the comparison and its list say it.
TEST(FormBinding, ShownValuesAreInTheFormsOwnUnits) {
    const CameraModel& lm730 = CameraModel::Of(kModelLM730);
    const CameraModel& lm260 = CameraModel::Of(kModelLM260);
    struct Case {
        const CameraModel& model;
        int setting;
        int value;
        std::string shown;
    };
    const Case cases[] = {
        {lm730, kSetTriggerMode, 4, "VD CONT"},
        {lm730, kSetAgc, 3, "AGC&AES"},
        {lm730, kSetShutterSpeed, 2, "1/60 sec"},
        {lm730, kSetShutterSpeed, 1, "1/12 sec"},
        {lm260, kSetShutterSpeed, 1, "1/30 sec"},
        {lm730, kSetShutterSpeed, 255, "VARIABLE"},
        {lm730, kSetShutterSpeed, 100, "100"},  // no radio carries it
        {lm730, kSetGainLevel, 128, "4.5824 dB"},
        {lm730, kSetProgramableShutter, 834, ExposureText(834)},
        {lm730, kSetBlackLevel, 128, "128"},
        {lm730, kSetConfiguration, 2, "2"},  // no control shows it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownValueText(c.model, c.setting, c.value), c.shown) << c.setting;
    }
}

// The template's radio groups are the table's: the radios of one setting,
// in the table's order, and nothing else.
TEST(FormBinding, TheTemplatesRadioGroupsAreTheSettingsGroups) {
    QWidget parent;
    CControlSet controls;
    controls.Build(&parent, *res::FindDialog(res::IDD_WXR70_FORM));
    std::map<int, std::vector<int>> bySetting;
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kRadio) {
            bySetting[b.setting].push_back(b.id);
        }
    }
    for (const auto& [setting, ids] : bySetting) {
        SCOPED_TRACE(setting);
        std::vector<int> group;
        for (QAbstractButton* button : controls.RadioGroup(ids.front())) {
            group.push_back(button->property("ctrlId").toInt());
        }
        EXPECT_EQ(group, ids);
    }
}

TEST(FormBinding, TheFormsTextsAreAsDrawn) {
    QWidget parent;
    CControlSet controls;
    controls.Build(&parent, *res::FindDialog(res::IDD_WXR70_FORM));
    using namespace res::form;
    // One ampersand shows.
    EXPECT_EQ(controls.AccessibleName(IDC_ALC_AGC_AES), "AGC&AES");
    for (int id : {IDC_SAT_R_TEXT, IDC_HUE_YE_TEXT}) {
        auto* label = qobject_cast<QLabel*>(controls.Item(id));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Static");
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
        EXPECT_EQ(label->frameShadow(), QFrame::Plain);
    }
    for (int id : {IDC_GAIN_TEXT, IDC_VT_TOTAL, IDC_START_TEXT, IDC_VARIABLE_TEXT}) {
        auto* label = qobject_cast<QLabel*>(controls.Item(id));
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << id;
        EXPECT_EQ(label->frameShadow(), QFrame::Sunken) << id;
    }
    auto* gamma = qobject_cast<QLabel*>(controls.Item(IDC_GAMMA_TEXT));
    EXPECT_TRUE(gamma->alignment() & Qt::AlignLeft);
    for (int id : {IDC_ADJGAIN_BOX, IDC_ADJGAIN_LEFT_LABEL, IDC_ADJGAIN_LEFT_BAR, IDC_PIXGAIN_BOX,
                   IDC_PIXGAIN_BLUE_TEXT, IDC_PIXGAIN_BLUE_BAR}) {
        EXPECT_FALSE(controls.IsShown(id)) << id;
    }
}

}  // namespace
