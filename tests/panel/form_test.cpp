/*
 * Checks the panel form against the camera session in five areas: each model's ranges, caption and
 * full-frame V timing, what a refresh shows and asks the camera for, which controls enable under
 * which switches, the single wait window, and what a screen reader hears. Every test starts a
 * model with StartWith, puts values in with Show, Hold or straight into the session image, then
 * reads the controls back through Text, Checked, Enabled and Controls(). ModelFormTest and
 * EnableTest are parameterised over case tables, and PrintTo gives each case a readable name in
 * failures.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <map>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "framework/frame_wnd.h"
#include "panel/form_binding.h"
#include "panel_fixture.h"
#include "resources/dialog_template.h"
#include "session/camera_session.h"

namespace {

using namespace res::form;

// ---- What each model changes ----

struct ModelFormCase {
    int model;
    const char* caption;
    const char* shutterStep1;
    int gainMax;
    int scanMax;
    // The five V timing texts in the order of the texts array below: Sync, Bporch, Active, Fporch,
    // Total.
    const char* fullFrame[5];
};

// gtest finds this overload by argument lookup and prints the caption in a failure message, not
// the struct's raw bytes.
void PrintTo(const ModelFormCase& c, std::ostream* os) {
    *os << c.caption;
}

class ModelFormTest : public PanelTest, public ::testing::WithParamInterface<ModelFormCase> {};

// One model per run; the case table below lists the three models and what each should show.
TEST_P(ModelFormTest, RangesCaptionsAndFullFrameFollowTheModel) {
    const ModelFormCase c = GetParam();
    StartWith(c.model);
    EXPECT_EQ(app->MainFrame()->windowTitle(), QString(c.caption));
    EXPECT_EQ(Text(IDC_SHUTTER_1_30), QString(c.shutterStep1));
    EXPECT_EQ(Controls().ScrollMax(IDC_GAIN_BAR), c.gainMax);
    // START and WIDTH both run from 1 to the model's scan height, for example 1 to 2050 on the
    // WX-LM730.
    for (int bar : {IDC_START_BAR, IDC_WIDTH_BAR}) {
        EXPECT_EQ(Controls().ScrollMin(bar), 1);
        EXPECT_EQ(Controls().ScrollMax(bar), c.scanMax);
    }
    // Ranges from the setting table, and the pixel gains' own.
    const std::pair<int, int> ranges[][2] = {
        {{IDC_VARIABLE_BAR, 0}, {1536, 0}},     {{IDC_KNEE_POINT_BAR, 0}, {32, 0}},
        {{IDC_KNEE_SLOPE_BAR, 0}, {159, 0}},    {{IDC_ADJGAIN_LEFT_BAR, 0}, {1023, 0}},
        {{IDC_PIXGAIN_BLUE_BAR, 0}, {4095, 0}}, {{IDC_HUE_YE_BAR, 0}, {255, 0}},
    };
    // Each entry holds {bar, minimum} in r[0] and the maximum in r[1].first; for example the KNEE
    // POINT bar spans 0 to 32 on every model.
    for (const auto& r : ranges) {
        EXPECT_EQ(Controls().ScrollMin(r[0].first), r[0].second) << r[0].first;
        EXPECT_EQ(Controls().ScrollMax(r[0].first), r[1].first) << r[0].first;
    }
    // Partial scan off: the full frame, whatever START and WIDTH hold.
    Show({{kSetPartialScan, 0}, {kSetPartialStart, 300}, {kSetPartialWidth, 200}});
    // Same order as ModelFormCase::fullFrame, so index i compares like with like.
    const int texts[] = {IDC_VT_SYNC, IDC_VT_BPORCH, IDC_VT_ACTIVE, IDC_VT_FPORCH, IDC_VT_TOTAL};
    // Total is the sum of the other four: on the WX-LM730, 3 + 16 + 2050 + 10 = 2079. With partial
    // scan off, Active is the full scan height whatever START and WIDTH hold.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Text(texts[i]), QString(c.fullFrame[i])) << i;
    }
}

// The name generator turns each model constant into the test's suffix, so the three model values
// must differ.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelFormTest,
    ::testing::Values(ModelFormCase{kModelLM260,
                                    " WX-LM260PCL/SCL",
                                    "1/30",
                                    503,
                                    1024,
                                    {" 3 ", " 17 ", " 1024 ", " 24 ", " 1068 "}},
                      ModelFormCase{kModelLM410,
                                    " WX-LM410PCL/SCL",
                                    "1/30",
                                    503,
                                    1220,
                                    {" 3 ", " 17 ", " 1220 ", " 12 ", " 1252 "}},
                      ModelFormCase{kModelLM730,
                                    " WX-LM730PCL/SCL",
                                    "1/12",
                                    336,
                                    2050,
                                    {" 3 ", " 16 ", " 2050 ", " 10 ", " 2079 "}}),
    [](const auto& info) { return std::to_string(info.param.model); });

// ---- The refresh ----

TEST_F(PanelTest, TheRefreshShowsTheImage) {
    StartWith(kModelLM260);
    // TRIGGER 2 checks 1TRIG and SHUTTER 255 checks VARIABLE. GAINLEVEL 503, the WX-LM260's gain
    // end, reads 18.0074 dB, and PROGRAMABLE SHUTTER 1280 reads 1.00 sec.
    Show({{kSetTriggerMode, 2},
          {kSetShutterSpeed, 255},
          {kSetGainLevel, 503},
          {kSetProgramableShutter, 1280},
          {kSetBlackLevel, 77},
          {kSetRedSaturation, 3},
          {kSetKnee, 1},
          {kSetWhiteBalanceMode, 1}});
    EXPECT_TRUE(Checked(IDC_TRIGGER_1TRIG));
    EXPECT_TRUE(Checked(IDC_SHUTTER_VARIABLE));
    EXPECT_TRUE(Checked(IDC_KNEE_ON));
    // White balance 1 checks AWC and leaves MANUAL clear; MANUAL's own value, 2, is used in
    // kEverySwitchOn below.
    EXPECT_TRUE(Checked(IDC_WB_AWC));
    EXPECT_FALSE(Checked(IDC_WB_MANUAL));
    EXPECT_EQ(Text(IDC_GAIN_TEXT), "18.0074 dB");
    EXPECT_EQ(Text(IDC_VARIABLE_TEXT), "1.00 sec");
    EXPECT_EQ(Text(IDC_BRIGHTNESS_TEXT), " 77 ");
    EXPECT_EQ(Text(IDC_SAT_R_TEXT), " 3 ");
    EXPECT_EQ(Controls().ScrollPos(IDC_SAT_R_BAR), 3);
    // A refresh asks the camera for nothing but the two pixel gains.
    doc->UpdateAllViews(nullptr);
    // The expected list is exact and in order, so any other query a refresh sent would fail here.
    EXPECT_EQ(Sent(), std::vector<std::string>({"00FF8210000000", "00FF8211000000",
                                                "00FF8216000000", "00FF8217000000"}));
}

// A value with no radio of its own must clear the whole group rather than leave the last radio
// checked.
TEST_F(PanelTest, ValuesNoRadioCarriesLeaveTheGroupUnchecked) {
    StartWith(kModelLM260);
    struct Case {
        int setting;
        int value;
        int first;
        int last;
    };
    const Case cases[] = {
        {kSetTriggerMode, 3, IDC_TRIGGER_OFF, IDC_TRIGGER_VD_CONT},
        {kSetShutterSpeed, 9, IDC_SHUTTER_OFF, IDC_SHUTTER_VARIABLE},
        {kSetShutterSpeed, 254, IDC_SHUTTER_OFF, IDC_SHUTTER_VARIABLE},
        {kSetWhiteBalanceMode, 3, IDC_WB_ATW, IDC_WB_MANUAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Show({{c.setting, c.value}});
        // GetCheckedRadioButton gives 0 when no radio between first and last is checked.
        EXPECT_EQ(Controls().GetCheckedRadioButton(c.first, c.last), 0);
    }
    // No trigger radio checked counts as "VD CONT": polarity and source on.
    Show({{kSetTriggerMode, 3}, {kSetShutterSpeed, 0}});
    // With no trigger radio checked, the trigger rule treats the mode as VD CONT, so polarity and
    // source stay on.
    EXPECT_TRUE(Enabled(IDC_POLARITY_POSI));
    EXPECT_TRUE(Enabled(IDC_SOURCE_BOX));
    // Each shutter step checks its own radio.
    for (int v = 0; v <= 8; ++v) {
        Show({{kSetShutterSpeed, v}});
        EXPECT_EQ(Controls().GetCheckedRadioButton(IDC_SHUTTER_OFF, IDC_SHUTTER_VARIABLE),
                  IDC_SHUTTER_OFF + v);
    }
}

// The thumb is clamped and the text is not. GAINLEVEL 400 sits past the WX-LM730's end of 336, so
// the thumb is at 336 while the text reads 14.3200 dB. Black level -5 puts the thumb at 0 and the
// text at -5.
TEST_F(PanelTest, AValueOutsideTheBarPutsTheThumbAtTheEndAndTellsTheValue) {
    StartWith(kModelLM730);
    Show({{kSetGainLevel, 400}, {kSetPartialWidth, 2050}, {kSetBlackLevel, -5}});
    EXPECT_EQ(Controls().ScrollPos(IDC_GAIN_BAR), 336);
    EXPECT_EQ(Text(IDC_GAIN_TEXT), "14.3200 dB");
    EXPECT_EQ(Controls().ScrollPos(IDC_BRIGHTNESS_BAR), 0);
    EXPECT_EQ(Text(IDC_BRIGHTNESS_TEXT), " -5 ");
}

TEST_F(PanelTest, ASilentCameraShowsMinusOneForThePixelGainsAndTheImageForTheRest) {
    StartWith(kModelLM410);
    // Raw replies for the red pixel gain, read back on refresh as 2748 in both the text and the
    // bar.
    cam->Core().SetRaw(0, 0x02, 0x10, {0x0A, 0, 0});
    cam->Core().SetRaw(0, 0x02, 0x11, {0xBC, 0, 0});
    Refresh();
    EXPECT_EQ(Text(IDC_PIXGAIN_RED_TEXT), " 2748 ");
    EXPECT_EQ(Controls().ScrollPos(IDC_PIXGAIN_RED_BAR), 2748);
    // From here the camera answers nothing. The pixel gains, which are read from the camera, show
    // -1 with the thumb at 0. Brightness comes from the session image and still shows 33, and the
    // failure opens no box.
    Fault("silent");
    Show({{kSetBlackLevel, 33}});
    EXPECT_EQ(Text(IDC_PIXGAIN_RED_TEXT), " -1 ");
    EXPECT_EQ(Text(IDC_PIXGAIN_BLUE_TEXT), " -1 ");
    EXPECT_EQ(Controls().ScrollPos(IDC_PIXGAIN_RED_BAR), 0);
    EXPECT_EQ(Text(IDC_BRIGHTNESS_TEXT), " 33 ");
    EXPECT_TRUE(boxes.Boxes().empty());
    // A failed first read makes no second one.
    EXPECT_EQ(view->ReadPixelGain(kPixelRed), -1);
}

// ---- Enabling rules ----

struct EnableCase {
    // Pairs of setting index and value, written straight into the session image before the
    // refresh.
    const char* name;
    std::vector<std::pair<int, int>> image;
    int click;  // 0: none
    std::vector<int> enabled;
    std::vector<int> disabled;
};

void PrintTo(const EnableCase& c, std::ostream* os) {
    *os << c.name;
}

class EnableTest : public PanelTest, public ::testing::WithParamInterface<EnableCase> {};

// Writing into Image() and then calling Refresh runs every rule in refresh order. A click
// afterwards then applies only the clicked control's rule, which is why some cases end differently
// after a click than after a refresh.
TEST_P(EnableTest, ControlsFollowTheChecks) {
    const EnableCase c = GetParam();
    StartWith(kModelLM260);
    for (const auto& [index, value] : c.image) {
        app->Session().Image().SetValue(index, value);
    }
    Refresh();
    if (c.click != 0) {
        ClickOn(c.click);
    }
    for (int id : c.enabled) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    for (int id : c.disabled) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
}

// Everything the shutter group holds, radios, box, bar, text and label, which the ALC and trigger
// rules enable or disable as one.
const std::vector<int> kShutterAll = {IDC_SHUTTER_OFF,  IDC_SHUTTER_VARIABLE, IDC_SHUTTER_BOX,
                                      IDC_VARIABLE_BAR, IDC_VARIABLE_TEXT,    IDC_VARIABLE_LABEL};
const std::vector<int> kAlcAll = {IDC_ALC_BOX, IDC_ALC_OFF, IDC_ALC_AGC_AES};

// Every group whose switch frees its controls switched on, the white
// balance on MANUAL.
const std::vector<std::pair<int, int>> kEverySwitchOn = {
    {kSetPartialScan, 1},  {kSetKnee, 1},       {kSetGammaOnOff, 1},      {kSetSharpnessOnOff, 1},
    {kSetMaskingOnOff, 1}, {kSetPaintOnOff, 1}, {kSetWhiteBalanceMode, 2}};

// Concatenates the lists in order and keeps duplicates; the checks only loop over the ids, so a
// repeat is checked twice.
std::vector<int> Join(std::initializer_list<std::vector<int>> lists) {
    std::vector<int> out;
    for (const auto& l : lists) {
        out.insert(out.end(), l.begin(), l.end());
    }
    return out;
}

// Each case's name becomes the test name, so names must be unique and made of identifier
// characters.
INSTANTIATE_TEST_SUITE_P(
    Rules, EnableTest,
    ::testing::Values(
        EnableCase{"TriggerOffLocksPolarityAndSource",
                   {{kSetTriggerMode, 0}},
                   0,
                   {IDC_ALC_BOX, IDC_ALC_AGC},
                   {IDC_POLARITY_BOX, IDC_POLARITY_POSI, IDC_POLARITY_NEGA, IDC_SOURCE_BOX,
                    IDC_SOURCE_CC1, IDC_SOURCE_12PIN}},
        // After a refresh the ALC rule runs last and wins over the trigger's.
        EnableCase{"RefreshWithFixedEndsOnTheAlcRule",
                   {{kSetTriggerMode, 1}, {kSetShutterSpeed, 255}, {kSetAgc, 0}},
                   0,
                   Join({kShutterAll, kAlcAll, {IDC_POLARITY_POSI, IDC_GAIN_BAR}}),
                   {IDC_VIDEO_BAR, IDC_VIDEO_TEXT, IDC_VIDEO_LABEL}},
        EnableCase{"RefreshWith1TrigEndsOnTheAlcRule",
                   {{kSetTriggerMode, 2}, {kSetShutterSpeed, 255}, {kSetAgc, 1}},
                   0,
                   Join({kShutterAll, kAlcAll, {IDC_VIDEO_BAR}}),
                   {IDC_GAIN_BAR, IDC_GAIN_TEXT, IDC_GAIN_LABEL}},
        EnableCase{"ClickingFixedAppliesTheTriggerRule",
                   {{kSetTriggerMode, 4}, {kSetShutterSpeed, 255}, {kSetAgc, 1}},
                   IDC_TRIGGER_FIXED,
                   Join({kShutterAll}),
                   Join({kAlcAll, {IDC_VIDEO_BAR, IDC_VIDEO_TEXT, IDC_VIDEO_LABEL, IDC_GAIN_BAR}})},
        EnableCase{"Clicking1TrigLocksTheShutterToo",
                   {{kSetTriggerMode, 4}, {kSetShutterSpeed, 255}, {kSetAgc, 0}},
                   IDC_TRIGGER_1TRIG,
                   {IDC_GAIN_BAR, IDC_POLARITY_NEGA},
                   Join({kShutterAll, kAlcAll, {IDC_VIDEO_BAR}})},
        EnableCase{"AesTakesTheShutterAndLeavesTheGain",
                   {{kSetTriggerMode, 0}, {kSetShutterSpeed, 255}, {kSetAgc, 2}},
                   0,
                   {IDC_GAIN_BAR, IDC_GAIN_TEXT, IDC_VIDEO_BAR, IDC_ALC_BOX},
                   kShutterAll},
        EnableCase{"AgcTakesTheGain",
                   {{kSetTriggerMode, 0}, {kSetShutterSpeed, 255}, {kSetAgc, 1}},
                   0,
                   Join({kShutterAll, {IDC_VIDEO_BAR, IDC_VIDEO_LABEL}}),
                   {IDC_GAIN_BAR, IDC_GAIN_TEXT, IDC_GAIN_LABEL}},
        EnableCase{"ClickingAgcAndAesTakesBoth",
                   {{kSetTriggerMode, 0}, {kSetShutterSpeed, 255}, {kSetAgc, 0}},
                   IDC_ALC_AGC_AES,
                   {IDC_VIDEO_BAR},
                   Join({kShutterAll, {IDC_GAIN_BAR}})},
        EnableCase{"AFixedShutterStepLocksTheVariableBar",
                   {{kSetShutterSpeed, 3}},
                   0,
                   {IDC_SHUTTER_OFF, IDC_SHUTTER_BOX},
                   {IDC_VARIABLE_BAR, IDC_VARIABLE_TEXT, IDC_VARIABLE_LABEL}},
        EnableCase{"ClickingVariableFreesItsBar",
                   {{kSetShutterSpeed, 3}},
                   IDC_SHUTTER_VARIABLE,
                   {IDC_VARIABLE_BAR, IDC_VARIABLE_TEXT, IDC_VARIABLE_LABEL},
                   {}},
        EnableCase{"EverySwitchOn",
                   kEverySwitchOn,
                   0,
                   {IDC_START_BAR, IDC_START_TEXT, IDC_START_LABEL, IDC_WIDTH_BAR,
                    IDC_KNEE_POINT_BAR, IDC_KNEE_SLOPE_LABEL, IDC_GAMMA_BAR, IDC_GAMMA_LABEL,
                    IDC_SHARPNESS_TEXT, IDC_SAT_R_BAR, IDC_HUE_YE_TEXT, IDC_SAT_MG_LABEL,
                    IDC_PAINT_R_BAR, IDC_PAINT_B_LABEL, IDC_RGAIN_BAR, IDC_BGAIN_TEXT},
                   {IDC_WB_ADJUST}},
        EnableCase{
            "EverySwitchOff",
            {{kSetPartialScan, 0},
             {kSetKnee, 0},
             {kSetGammaOnOff, 0},
             {kSetSharpnessOnOff, 0},
             {kSetMaskingOnOff, 0},
             {kSetPaintOnOff, 0},
             {kSetWhiteBalanceMode, 1}},
            0,
            {IDC_WB_ADJUST, IDC_BRIGHTNESS_BAR},
            {IDC_START_BAR, IDC_WIDTH_TEXT, IDC_WIDTH_LABEL, IDC_KNEE_SLOPE_BAR, IDC_GAMMA_TEXT,
             IDC_SHARPNESS_BAR, IDC_SHARPNESS_LABEL, IDC_HUE_R_BAR, IDC_SAT_YE_TEXT,
             IDC_HUE_CY_LABEL, IDC_PAINT_G_TEXT, IDC_RGAIN_LABEL, IDC_BGAIN_BAR}},
        EnableCase{"ClickingManualFreesTheGainsAndLocksAdjust",
                   {{kSetWhiteBalanceMode, 1}},
                   IDC_WB_MANUAL,
                   {IDC_RGAIN_BAR, IDC_RGAIN_TEXT, IDC_BGAIN_LABEL},
                   {IDC_WB_ADJUST}},
        EnableCase{"TheHiddenGroupsStayDisabled",
                   kEverySwitchOn,
                   0,
                   {},
                   {IDC_ADJGAIN_LEFT_BAR, IDC_ADJGAIN_RIGHT_BAR, IDC_PIXGAIN_RED_BAR,
                    IDC_PIXGAIN_BLUE_BAR}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The wait window and accessibility ----

TEST_F(PanelTest, ASecondInitialUpdateKeepsOneWaitWindow) {
    // The wait window belongs to the view, starts hidden and reads WAIT.
    StartWith(kModelLM260);
    CAutoMsg* first = &view->AutoMsg();
    EXPECT_EQ(first->ParentWindow(), view);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->Comment(), "WAIT.");
    // A new document runs the initial update again.
    ASSERT_NE(app->OnFileNew(), nullptr);
    // findChildren counts every CAutoMsg under the view. If the second initial update built
    // another window, the count would be 2.
    const auto windows = view->findChildren<CAutoMsg*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0], first);
    EXPECT_FALSE(first->isVisible());
}

// A screen reader reads a value text as the value it shows and learns from
// its description which setting that is; a bar is called after its label
// and carries its value text as description.
TEST_F(PanelTest, ValueTextsReadAsTheirValuesAndBarsAfterTheirLabels) {
    StartWith(kModelLM260);
    // Partial scan off, so the V timing texts below show the WX-LM260's full frame rather than
    // START 500 and WIDTH 100.
    Hold({{kSetGainLevel, 0},
          {kSetProgramableShutter, 834},
          {kSetPartialScan, 0},
          {kSetRedGain, 77},
          {kSetPartialStart, 500},
          {kSetPartialWidth, 100}});
    struct Case {
        int id;
        const char* name;
        const char* description;
    };
    // A null name or description skips that check for the control.
    const Case cases[] = {
        {IDC_GAIN_TEXT, "0.0000 dB", "GAINLEVEL"},
        {IDC_GAIN_BAR, "GAINLEVEL", "0.0000 dB"},
        {IDC_VARIABLE_TEXT, "1/30.12 sec", "Variable Value"},
        {IDC_VARIABLE_BAR, "Variable Value", "1/30.12 sec"},
        {IDC_RGAIN_TEXT, "77", "R-GAIN"},
        {IDC_RGAIN_BAR, "R-GAIN", "77"},
        {IDC_START_BAR, "START", "500"},
        {IDC_WIDTH_TEXT, "100", "WIDTH"},
        {IDC_SAT_R_BAR, "SATURATION R", nullptr},
        {IDC_HUE_YE_BAR, "HUE Ye", nullptr},
        {IDC_GAMMA_BAR, "GAMMA LEVEL", nullptr},
        {IDC_SHARPNESS_BAR, "SHARPNESS LEVEL", nullptr},
        {IDC_PAINT_G_TEXT, nullptr, "PAINT GREEN"},
        {IDC_PIXGAIN_BLUE_BAR, "PIXEL GAIN BLUE", nullptr},
        // The WX-LM260's full frame, partial scan being off.
        {IDC_VT_SYNC, "3", "V TIMING Sync"},
        {IDC_VT_BPORCH, "17", "V TIMING Bporch"},
        {IDC_VT_ACTIVE, "1024", "V TIMING Active"},
        {IDC_VT_FPORCH, "24", "V TIMING Fporch"},
        {IDC_VT_TOTAL, "1068", "V TIMING Total"},
        {IDC_ALC_AGC_AES, "AGC&AES", nullptr},
    };
    for (const Case& c : cases) {
        if (c.name != nullptr) {
            EXPECT_EQ(Controls().AccessibleName(c.id), QString(c.name)) << c.id;
        }
        if (c.description != nullptr) {
            EXPECT_EQ(Controls().AccessibleDescription(c.id), QString(c.description)) << c.id;
        }
    }
    // A new value is what the screen reader says next.
    Hold({{kSetGainLevel, 503}});
    EXPECT_EQ(Controls().AccessibleName(IDC_GAIN_TEXT), QString("18.0074 dB"));
    EXPECT_EQ(Controls().AccessibleDescription(IDC_GAIN_BAR), QString("18.0074 dB"));

    // Bar names stay apart, and so do the settings the value texts name.
    QStringList names;
    QStringList settings;
    int bars = 0;
    // Bindings with a nonzero text are bars with a value text. If no two of them share a name or a
    // setting, removeDuplicates drops nothing. Were two bars both called GAINLEVEL, names would
    // end one shorter than bars.
    for (const Binding& b : FormBindings()) {
        if (b.text != 0) {
            names << Controls().AccessibleName(b.id);
            settings << Controls().AccessibleDescription(b.text);
            ++bars;
        }
    }
    names.removeDuplicates();
    settings.removeDuplicates();
    EXPECT_EQ(names.size(), bars);
    EXPECT_EQ(settings.size(), bars);
}

// A screen reader hears each control inside the group box that frames
// it ("GAMMA, ON, radio button"), boxes inside boxes included, and each
// radio names its own setting in the form's words.
TEST_F(PanelTest, ControlsReadInsideTheGroupsThatFrameThem) {
    StartWith(kModelLM730);
    // The accessible parent of a control, or nullptr when the control has no accessible interface.
    auto parentOf = [this](int id) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view->GetDlgItem(id));
        return iface != nullptr ? iface->parent() : nullptr;
    };
    const std::pair<int, const char*> framed[] = {
        {IDC_TRIGGER_OFF, "MODE"},
        {IDC_POLARITY_NEGA, "POLARITY"},
        {IDC_SOURCE_CC1, "SOURCE"},
        {IDC_SYNC_VD, "SYNC"},
        {IDC_SYNC_LVAL, "SYNC"},
        {IDC_DATABIT_36, "DATA BIT"},
        {IDC_SHUTTER_VARIABLE, "SHUTTER SPEED"},
        {IDC_VARIABLE_BAR, "SHUTTER SPEED"},
        {IDC_GAMMA_ON, "GAMMA"},
        {IDC_GAMMA_TEXT, "GAMMA"},
        {IDC_SHARPNESS_OFF, "SHARPNESS"},
        {IDC_KNEE_ON, "KNEE"},
        {IDC_ALC_AGC_AES, "ALC"},
        {IDC_VIDEO_BAR, "ALC"},
        {IDC_WB_MANUAL, "WHITE BALANCE"},
        {IDC_WB_ADJUST, "WHITE BALANCE"},
        {IDC_PAINT_OFF, "PAINT BLACK"},
        {IDC_MASKING_ON, "MASKING"},
        {IDC_SAT_R_BAR, "SATURATION"},
        {IDC_HUE_YE_TEXT, "HUE"},
        {IDC_PARTIAL_ON, "PARTIAL SCAN"},
        {IDC_VT_TOTAL, "V TIMING"},
        {IDC_PIN12_VD, "12pinOUT"},
    };
    for (const auto& [id, caption] : framed) {
        SCOPED_TRACE(caption);
        QAccessibleInterface* group = parentOf(id);
        ASSERT_NE(group, nullptr) << id;
        EXPECT_EQ(group->role(), QAccessible::Grouping) << id;
        // The group's name is the caption of the box that frames the control, for example MODE for
        // the trigger radios.
        EXPECT_EQ(group->text(QAccessible::Name), QString(caption)) << id;
        // The group lists it among its children, as a reader walks down.
        EXPECT_GE(group->indexOfChild(QAccessible::queryAccessibleInterface(view->GetDlgItem(id))),
                  0)
            << id;
    }
    // Boxes inside boxes, and what no box frames.
    EXPECT_EQ(parentOf(IDC_TRIGGER_OFF)->parent()->text(QAccessible::Name), QString("TRIGGER"));
    EXPECT_EQ(parentOf(IDC_SAT_R_BAR)->parent()->text(QAccessible::Name), QString("MASKING"));
    EXPECT_NE(parentOf(IDC_GAIN_BAR)->role(), QAccessible::Grouping);

    // Every radio is in a named group, and names its setting as the form
    // calls it; no two settings share a name.
    std::map<QString, int> settingOf;
    // Maps each spoken setting name to the setting that first used it. emplace keeps the first
    // entry, so the same words coming later from another setting make it->second differ and fail.
    for (const Binding& b : FormBindings()) {
        QString words;
        if (b.role == Role::kRadio) {
            QAccessibleInterface* group = parentOf(b.id);
            ASSERT_NE(group, nullptr) << b.id;
            EXPECT_EQ(group->role(), QAccessible::Grouping) << b.id;
            EXPECT_FALSE(group->text(QAccessible::Name).isEmpty()) << b.id;
            // A radio names its setting through its description. The radios of one group share it,
            // so they meet the same map entry each time.
            words = Controls().AccessibleDescription(b.id);
        } else if (b.role == Role::kHBar || b.role == Role::kVBar) {
            words = Controls().AccessibleName(b.id);
        } else {
            continue;
        }
        const auto [it, added] = settingOf.emplace(words, b.setting);
        EXPECT_EQ(it->second, b.setting) << words.toStdString();
    }
    for (int id : {IDC_ALC_OFF, IDC_ALC_AGC, IDC_ALC_AES, IDC_ALC_AGC_AES}) {
        EXPECT_EQ(Controls().AccessibleDescription(id), QString("ALC")) << id;
    }
    EXPECT_EQ(Controls().AccessibleDescription(IDC_PIN12_OFF), QString("12pinOUT"));
    EXPECT_EQ(Controls().AccessibleDescription(IDC_SYNC_HD), QString("SYNC HD/LVAL"));

    // Nothing moved: every control stands where its template puts it on
    // the form.
    const res::DialogTemplate* tmpl = res::FindDialog(res::IDD_WXR70_FORM);
    ASSERT_NE(tmpl, nullptr);
    ASSERT_EQ(Controls().Controls().size(), tmpl->count);
    for (size_t i = 0; i < tmpl->count; ++i) {
        const res::ControlTemplate& c = tmpl->controls[i];
        QWidget* w = Controls().Controls()[i].widget;
        // ToPixels turns the template's dialog units into pixels with the form's font; mapTo gives
        // the widget's place relative to the form, so a widget nested in a box is still measured
        // from the form's corner.
        EXPECT_EQ(QRect(w->mapTo(view->Form(), QPoint(0, 0)), w->size()),
                  CControlSet::ToPixels(view->Form()->font(), c.x, c.y, c.cx, c.cy))
            << i << " " << (c.caption != nullptr ? c.caption : "");
    }
}

}  // namespace
