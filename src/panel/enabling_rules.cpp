#include "panel/enabling_rules.h"

#include "camera/setting_table.h"

namespace {

constexpr Term Is(int setting, int value) {
    return {setting, true, 1, {value, 0}};
}

constexpr Term IsNot(int setting, int value) {
    return {setting, false, 1, {value, 0}};
}

constexpr Term OneOf(int setting, int first, int second) {
    return {setting, true, 2, {first, second}};
}

constexpr Term NoneOf(int setting, int first, int second) {
    return {setting, false, 2, {first, second}};
}

constexpr Condition Always() {
    return {0, {}};
}

// One of no values, of no setting: never holds.
constexpr Condition Never() {
    return {1, {Term{-1, true, 0, {}}}};
}

constexpr Condition When(Term term) {
    return {1, {term}};
}

constexpr Condition When(Term first, Term second) {
    return {2, {first, second}};
}

// Exposure with the trigger free-running or off, and after every ALC
// change: the ALC mode decides which of gain, video level and shutter the
// operator sets by hand.
constexpr GateRow kExposureByAlc[] = {
    {Gate::kAlc, Always()},
    {Gate::kGainLevel, When(OneOf(kSetAgc, kAlcOff, kAlcAes))},
    {Gate::kVideoLevel, When(IsNot(kSetAgc, kAlcOff))},
    {Gate::kShutterRadios, When(NoneOf(kSetAgc, kAlcAes, kAlcAgcAes))},
    {Gate::kVariable,
     When(NoneOf(kSetAgc, kAlcAes, kAlcAgcAes), Is(kSetShutterSpeed, kShutterVariable))},
};

// Exposure with a triggered camera: no ALC; "1TRIG" also times the
// exposure by the trigger. The gain level keeps its state.
constexpr GateRow kExposureByTrigger[] = {
    {Gate::kAlc, Never()},
    {Gate::kVideoLevel, Never()},
    {Gate::kShutterRadios, When(IsNot(kSetTriggerMode, kTrigger1Trig))},
    {Gate::kVariable,
     When(IsNot(kSetTriggerMode, kTrigger1Trig), Is(kSetShutterSpeed, kShutterVariable))},
};

constexpr GateRow kTriggerInput[] = {
    {Gate::kTriggerInput, When(IsNot(kSetTriggerMode, kTriggerOff))},
};
constexpr GateRow kVariableShutter[] = {
    {Gate::kVariable, When(Is(kSetShutterSpeed, kShutterVariable))},
};
constexpr GateRow kPartialScan[] = {{Gate::kPartialScan, When(Is(kSetPartialScan, kSwitchOn))}};
constexpr GateRow kKnee[] = {{Gate::kKnee, When(Is(kSetKnee, kSwitchOn))}};
constexpr GateRow kGamma[] = {{Gate::kGamma, When(Is(kSetGammaOnOff, kSwitchOn))}};
constexpr GateRow kSharpness[] = {{Gate::kSharpness, When(Is(kSetSharpnessOnOff, kSwitchOn))}};
constexpr GateRow kMasking[] = {{Gate::kMasking, When(Is(kSetMaskingOnOff, kSwitchOn))}};
constexpr GateRow kPaint[] = {{Gate::kPaint, When(Is(kSetPaintOnOff, kSwitchOn))}};
constexpr GateRow kWhiteBalance[] = {
    {Gate::kManualWhite, When(Is(kSetWhiteBalanceMode, kWhiteManual))},
    {Gate::kAwcAdjust, When(Is(kSetWhiteBalanceMode, kWhiteAwc))},
};

// In the order a refresh runs them. The ALC rule runs after the trigger's,
// so a refresh leaves the exposure controls to the ALC mode even with a
// triggered camera; clicking the trigger applies its own rule again.
constexpr EnablingRule kRules[] = {
    {kSetTriggerMode, Always(), kTriggerInput},
    {kSetTriggerMode, When(NoneOf(kSetTriggerMode, kTriggerFixed, kTrigger1Trig)), kExposureByAlc},
    {kSetTriggerMode, When(OneOf(kSetTriggerMode, kTriggerFixed, kTrigger1Trig)),
     kExposureByTrigger},
    {kSetShutterSpeed, Always(), kVariableShutter},
    {kSetPartialScan, Always(), kPartialScan},
    {kSetKnee, Always(), kKnee},
    {kSetAgc, Always(), kExposureByAlc},
    {kSetGammaOnOff, Always(), kGamma},
    {kSetSharpnessOnOff, Always(), kSharpness},
    {kSetMaskingOnOff, Always(), kMasking},
    {kSetPaintOnOff, Always(), kPaint},
    {kSetWhiteBalanceMode, Always(), kWhiteBalance},
};

bool Holds(const Term& term, const ShownChoice& shown) {
    if (term.count == 0) {
        return !term.oneOf;
    }
    const int value = shown(term.setting);
    bool among = false;
    for (int i = 0; i < term.count; ++i) {
        among = among || value == term.values[i];
    }
    return among == term.oneOf;
}

bool Holds(const Condition& condition, const ShownChoice& shown) {
    for (int i = 0; i < condition.count; ++i) {
        if (!Holds(condition.terms[i], shown)) {
            return false;
        }
    }
    return true;
}

// The rules a change of this control runs: every rule on a refresh, those
// of its setting for a radio, none for anything else.
bool Runs(const EnablingRule& rule, int changedId) {
    if (changedId == 0) {
        return true;
    }
    const Binding* changed = FindBinding(changedId);
    return changed != nullptr && changed->role == Role::kRadio && changed->setting == rule.cause;
}

}  // namespace

std::span<const EnablingRule> EnablingRules() {
    return kRules;
}

std::vector<ControlState> EnablingSteps(int changedId, const ShownChoice& shown) {
    std::vector<ControlState> steps;
    for (const EnablingRule& rule : kRules) {
        if (!Runs(rule, changedId) || !Holds(rule.applies, shown)) {
            continue;
        }
        for (const GateRow& row : rule.rows) {
            const bool enabled = Holds(row.enabledWhen, shown);
            // A bar's gate takes its value text and its label along.
            for (const Binding& b : FormBindings()) {
                if (b.gate != row.gate) {
                    continue;
                }
                for (int id : {b.id, b.text, b.label}) {
                    if (id != 0) {
                        steps.push_back({id, enabled});
                    }
                }
            }
        }
    }
    return steps;
}
