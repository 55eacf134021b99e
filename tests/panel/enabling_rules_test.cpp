/*
 * Tests that call EnablingSteps with a changed control id and a ShownChoice lookup, then check the
 * ControlState steps it returns. FinalStates folds those steps into each control's last state, so
 * most tests check only where a form would end. The parameterised cases list controls that must
 * end enabled, end disabled, or get no step at all. Two plain tests cover what the fold hides:
 * that only a radio of a ruled group produces steps, and the order in which a refresh switches a
 * control.
 */
#include "panel/enabling_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "camera/setting_table.h"
#include "resources/resource_ids.h"

// The enabling rules without a form: the choices the radio groups show go
// in, the controls switched on and off come out.
namespace {

using namespace res::form;

// What a form would end with: each control the rules touched, at its last
// state.
std::map<int, bool> FinalStates(int changedId, const std::map<int, int>& shown) {
    // Keyed by control id, so each later step for the same control overwrites the earlier one; a
    // control switched off and then on again ends as true.
    std::map<int, bool> states;
    // Any setting missing from the case's map reads as kNoChoice, so an empty map means no group
    // shows a choice, as in the NoWhiteChoiceLocksGainsAndAdjust case.
    const ShownChoice choice = [&shown](int setting) {
        const auto it = shown.find(setting);
        return it == shown.end() ? kNoChoice : it->second;
    };
    // Steps are applied in the order EnablingSteps returns them, which is what makes the last one
    // win.
    for (const ControlState& step : EnablingSteps(changedId, choice)) {
        states[step.id] = step.enabled;
    }
    return states;
}

// Returns nullopt rather than false for a control that got no step, so an untouched control can be
// told apart from one the rules switched off.
std::optional<bool> StateOf(const std::map<int, bool>& states, int id) {
    const auto it = states.find(id);
    return it == states.end() ? std::nullopt : std::optional<bool>(it->second);
}

// One row of the table: each id in enabled must end true, each in disabled must end false, and
// each in untouched must have no step at all.
struct RuleCase {
    const char* name;
    std::map<int, int> shown;  // setting -> the choice its group shows
    int changed;               // the control that changed, 0: a refresh
    std::vector<int> enabled;
    std::vector<int> disabled;
    std::vector<int> untouched;
};

// gtest prints a parameter with this on failure, so a failing case shows its name rather than the
// struct's raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// Every control of the shutter group, including the variable bar, its text and label, for cases
// where the whole group is switched together.
const std::vector<int> kShutterAll = {
    IDC_SHUTTER_OFF,     IDC_SHUTTER_1_30,     IDC_SHUTTER_1_60,   IDC_SHUTTER_1_100,
    IDC_SHUTTER_1_250,   IDC_SHUTTER_1_1000,   IDC_SHUTTER_1_2000, IDC_SHUTTER_1_10000,
    IDC_SHUTTER_1_50000, IDC_SHUTTER_VARIABLE, IDC_SHUTTER_BOX,    IDC_VARIABLE_BAR,
    IDC_VARIABLE_TEXT,   IDC_VARIABLE_LABEL};
// The variable-speed controls alone, a subset of kShutterAll, for cases where only the shutter
// rule's own bar moves.
const std::vector<int> kVariable = {IDC_VARIABLE_BAR, IDC_VARIABLE_TEXT, IDC_VARIABLE_LABEL};
const std::vector<int> kAlcAll = {IDC_ALC_BOX, IDC_ALC_OFF, IDC_ALC_AGC, IDC_ALC_AES,
                                  IDC_ALC_AGC_AES};
const std::vector<int> kGain = {IDC_GAIN_BAR, IDC_GAIN_TEXT, IDC_GAIN_LABEL};
const std::vector<int> kVideo = {IDC_VIDEO_BAR, IDC_VIDEO_TEXT, IDC_VIDEO_LABEL};
const std::vector<int> kTriggerInputs = {IDC_POLARITY_BOX, IDC_POLARITY_POSI, IDC_POLARITY_NEGA,
                                         IDC_SOURCE_BOX,   IDC_SOURCE_CC1,    IDC_SOURCE_12PIN};
// A sample of the controls that on/off groups and the white-balance mode switch; EverySwitchOn
// expects all of them enabled and IDC_WB_ADJUST disabled, and EverySwitchOff expects the reverse.
const std::vector<int> kSwitched = {
    IDC_START_BAR,      IDC_START_TEXT,     IDC_START_LABEL,      IDC_WIDTH_BAR,    IDC_WIDTH_TEXT,
    IDC_WIDTH_LABEL,    IDC_KNEE_POINT_BAR, IDC_KNEE_SLOPE_LABEL, IDC_GAMMA_BAR,    IDC_GAMMA_LABEL,
    IDC_SHARPNESS_TEXT, IDC_SAT_R_BAR,      IDC_HUE_YE_TEXT,      IDC_SAT_MG_LABEL, IDC_PAINT_R_BAR,
    IDC_PAINT_B_LABEL,  IDC_RGAIN_BAR,      IDC_BGAIN_TEXT};
// Only the program moves the hidden groups' bars; the brightness is free.
const std::vector<int> kNeverSwitched = {
    IDC_ADJGAIN_LEFT_BAR, IDC_ADJGAIN_RIGHT_BAR, IDC_PIXGAIN_RED_BAR,
    IDC_PIXGAIN_BLUE_BAR, IDC_BRIGHTNESS_BAR,    IDC_DATABIT_24,
    IDC_SYNC_VD,          IDC_PIN12_OFF,         IDC_TRIGGER_OFF,
    IDC_WB_ATW,           IDC_VT_TOTAL};

// Concatenates the lists in order and keeps duplicates; that does no harm, because each id is
// checked on its own.
std::vector<int> Join(std::initializer_list<std::vector<int>> lists) {
    std::vector<int> out;
    for (const auto& l : lists) {
        out.insert(out.end(), l.begin(), l.end());
    }
    return out;
}

class EnablingRulesTest : public ::testing::TestWithParam<RuleCase> {};

// Each id is streamed into the failure message, so a failing expectation names the control it was
// about.
TEST_P(EnablingRulesTest, SwitchTheControlsTheChoicesGovern) {
    const RuleCase c = GetParam();
    // One fold of the steps serves all three lists, so a control named in two lists of one case
    // would fail one of them.
    const std::map<int, bool> states = FinalStates(c.changed, c.shown);
    for (int id : c.enabled) {
        EXPECT_EQ(StateOf(states, id), true) << id;
    }
    for (int id : c.disabled) {
        EXPECT_EQ(StateOf(states, id), false) << id;
    }
    for (int id : c.untouched) {
        EXPECT_EQ(StateOf(states, id), std::nullopt) << id;
    }
}

// Every on/off group on and white balance manual; with these choices the switched controls end
// enabled and the white-balance adjust button ends disabled.
const std::map<int, int> kAllOn = {{kSetPartialScan, 1},
                                   {kSetKnee, 1},
                                   {kSetGammaOnOff, 1},
                                   {kSetSharpnessOnOff, 1},
                                   {kSetMaskingOnOff, 1},
                                   {kSetPaintOnOff, 1},
                                   {kSetWhiteBalanceMode, kWhiteManual}};
// The opposite of kAllOn: every group off and white balance on AWC, which frees only the adjust
// button.
const std::map<int, int> kAllOff = {{kSetPartialScan, 0},
                                    {kSetKnee, 0},
                                    {kSetGammaOnOff, 0},
                                    {kSetSharpnessOnOff, 0},
                                    {kSetMaskingOnOff, 0},
                                    {kSetPaintOnOff, 0},
                                    {kSetWhiteBalanceMode, kWhiteAwc}};

// The name lambda makes each case's name part of the test's name, so names must stay unique and be
// valid identifiers. A changed value of 0 runs every rule, as a refresh does. Any other value runs
// only the rule of the group that control belongs to: IDC_SHUTTER_1_100, for example, disables
// only the variable controls and leaves the ALC and the gain untouched.
INSTANTIATE_TEST_SUITE_P(
    Rules, EnablingRulesTest,
    ::testing::Values(RuleCase{"TriggerOffLocksPolarityAndSource",
                               {{kSetTriggerMode, kTriggerOff}, {kSetAgc, kAlcOff}},
                               0,
                               Join({kAlcAll, kGain}),
                               Join({kTriggerInputs, kVideo}),
                               {}},
                      // After a refresh the ALC rule runs last and wins over the trigger's.
                      RuleCase{"RefreshWithFixedEndsOnTheAlcRule",
                               {{kSetTriggerMode, kTriggerFixed},
                                {kSetShutterSpeed, kShutterVariable},
                                {kSetAgc, kAlcOff}},
                               0,
                               Join({kShutterAll, kAlcAll, kTriggerInputs, kGain}),
                               kVideo,
                               {}},
                      RuleCase{"RefreshWith1TrigEndsOnTheAlcRule",
                               {{kSetTriggerMode, kTrigger1Trig},
                                {kSetShutterSpeed, kShutterVariable},
                                {kSetAgc, kAlcAgc}},
                               0,
                               Join({kShutterAll, kAlcAll, kVideo}),
                               kGain,
                               {}},
                      // A value no trigger radio carries counts as "VD CONT".
                      RuleCase{"NoTriggerCheckedFreesPolarityAndSource",
                               {{kSetShutterSpeed, 0}, {kSetAgc, kAlcAgc}},
                               IDC_TRIGGER_VD_CONT,
                               Join({kTriggerInputs, kAlcAll, kVideo}),
                               Join({kGain, kVariable}),
                               {}},
                      RuleCase{"ClickingFixedAppliesTheTriggerRuleAndLeavesTheGain",
                               {{kSetTriggerMode, kTriggerFixed},
                                {kSetShutterSpeed, kShutterVariable},
                                {kSetAgc, kAlcAgc}},
                               IDC_TRIGGER_FIXED,
                               Join({kShutterAll, kTriggerInputs}),
                               Join({kAlcAll, kVideo}),
                               kGain},
                      RuleCase{"Clicking1TrigLocksTheShutterToo",
                               {{kSetTriggerMode, kTrigger1Trig},
                                {kSetShutterSpeed, kShutterVariable},
                                {kSetAgc, kAlcOff}},
                               IDC_TRIGGER_1TRIG,
                               kTriggerInputs,
                               Join({kShutterAll, kAlcAll, kVideo}),
                               kGain},
                      RuleCase{"AesTakesTheShutterAndLeavesTheGain",
                               {{kSetTriggerMode, kTriggerOff},
                                {kSetShutterSpeed, kShutterVariable},
                                {kSetAgc, kAlcAes}},
                               IDC_ALC_AES,
                               Join({kGain, kVideo, kAlcAll}),
                               kShutterAll,
                               kTriggerInputs},
                      RuleCase{"AgcTakesTheGain",
                               {{kSetShutterSpeed, kShutterVariable}, {kSetAgc, kAlcAgc}},
                               IDC_ALC_AGC,
                               Join({kShutterAll, kVideo}),
                               kGain,
                               {}},
                      RuleCase{"AgcAndAesTakeBoth",
                               {{kSetShutterSpeed, kShutterVariable}, {kSetAgc, kAlcAgcAes}},
                               IDC_ALC_AGC_AES,
                               kVideo,
                               Join({kShutterAll, kGain}),
                               {}},
                      // The ALC rule frees the ALC even with a triggered camera.
                      RuleCase{"AnAlcClickFreesTheAlcUnderATrigger",
                               {{kSetTriggerMode, kTriggerFixed}, {kSetAgc, kAlcOff}},
                               IDC_ALC_OFF,
                               Join({kAlcAll, kGain}),
                               Join({kVideo, kVariable}),
                               kTriggerInputs},
                      RuleCase{"AFixedShutterStepLocksTheVariableBar",
                               {{kSetShutterSpeed, 3}, {kSetAgc, kAlcAes}},
                               IDC_SHUTTER_1_100,
                               {},
                               kVariable,
                               Join({kAlcAll, kGain, kVideo, {IDC_SHUTTER_OFF, IDC_SHUTTER_BOX}})},
                      // The shutter rule alone does not ask the ALC.
                      RuleCase{"ClickingVariableFreesItsBarWhateverTheAlc",
                               {{kSetShutterSpeed, kShutterVariable}, {kSetAgc, kAlcAes}},
                               IDC_SHUTTER_VARIABLE,
                               kVariable,
                               {},
                               {IDC_SHUTTER_OFF, IDC_SHUTTER_BOX, IDC_ALC_BOX}},
                      RuleCase{"EverySwitchOn", kAllOn, 0, kSwitched, {IDC_WB_ADJUST}, {}},
                      RuleCase{"EverySwitchOff", kAllOff, 0, {IDC_WB_ADJUST}, kSwitched, {}},
                      RuleCase{"NoWhiteChoiceLocksGainsAndAdjust",
                               {},
                               IDC_WB_ATW,
                               {},
                               {IDC_RGAIN_BAR, IDC_BGAIN_LABEL, IDC_WB_ADJUST},
                               {IDC_GAMMA_BAR}},
                      RuleCase{"AKneeClickSwitchesOnlyTheKnee",
                               {{kSetKnee, 1}, {kSetGammaOnOff, 0}},
                               IDC_KNEE_ON,
                               {IDC_KNEE_POINT_BAR, IDC_KNEE_POINT_TEXT, IDC_KNEE_SLOPE_LABEL},
                               {},
                               {IDC_GAMMA_BAR, IDC_START_BAR, IDC_ALC_BOX}},
                      RuleCase{"TheHiddenGroupsAndTheFreeControlsAreNeverSwitched",
                               kAllOn,
                               0,
                               {},
                               {},
                               kNeverSwitched}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a radio sets a rule off: a bar that moves, a radio of a group no
// rule reads, or a control of no row changes nothing.
TEST(EnablingRules, OnlyARadioOfARuledGroupSwitchesAnything) {
    // Bars, radios of groups no rule reads, IDC_WB_ADJUST (which the rules do switch) and 12345,
    // the id of no control; as the changed id, none of them may start a rule.
    const int quiet[] = {IDC_PAINT_R_BAR, IDC_GAIN_BAR,   IDC_VARIABLE_BAR, IDC_PIXGAIN_BLUE_BAR,
                         IDC_START_BAR,   IDC_DATABIT_30, IDC_SYNC_FVAL,    IDC_POLARITY_NEGA,
                         IDC_PIN12_VD,    IDC_WB_ADJUST,  IDC_VT_SYNC,      12345};
    // kAllOn is passed so that any rule that did run would produce steps; an empty map proves that
    // no rule ran, not merely that no choice was shown.
    for (int id : quiet) {
        EXPECT_TRUE(FinalStates(id, kAllOn).empty()) << id;
    }
}

// A refresh runs the trigger's rule before the ALC's, so a triggered
// camera's exposure controls are switched off and on again: the order is
// the form's, not only the end.
TEST(EnablingRules, ARefreshRunsTheRulesInTheFormsOrder) {
    // Trigger mode shows Fixed and every other setting shows kAlcOff, shutter speed included, so
    // only the trigger and ALC groups carry the choices this test reads.
    const ShownChoice shown = [](int setting) {
        return setting == kSetTriggerMode ? int{kTriggerFixed} : int{kAlcOff};
    };
    // Collects every step for the ALC box in order instead of folding, because the fold would keep
    // only the final true.
    std::vector<bool> alcBox;
    for (const ControlState& step : EnablingSteps(0, shown)) {
        if (step.id == IDC_ALC_BOX) {
            alcBox.push_back(step.enabled);
        }
    }
    // Two steps in this order: the trigger rule under Fixed switches the box off, then the ALC
    // rule with ALC off switches it back on. A single true, or the reverse order, fails.
    EXPECT_EQ(alcBox, (std::vector<bool>{false, true}));
}

}  // namespace
