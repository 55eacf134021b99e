#pragma once

#include <functional>
#include <span>
#include <vector>

#include "panel/form_binding.h"

// Which of the form's controls the operator may use, as rules over the
// values its radio groups show: each rule belongs to one setting, runs when
// that setting's radio is clicked (or on a refresh, when every rule runs in
// table order) and switches gates on or off. A gate is a set of controls
// (see Gate); a rule never names a control by its identifier.
//
// The rules follow the radios, not the settings image: a value no radio
// carries leaves its group unchecked, and counts as that, kNoChoice.
// What a group shows when none of its radios is checked.
inline constexpr int kNoChoice = -1;

// A test of the value one setting's group shows: it is one of `values`
// (or, with oneOf false, none of them).
struct Term {
    int setting;
    bool oneOf;
    int count;
    int values[2];
};

// All terms hold; no terms always hold.
struct Condition {
    int count;
    Term terms[2];
};

// A gate under a rule: enabled exactly while `enabledWhen` holds.
struct GateRow {
    Gate gate;
    Condition enabledWhen;
};

struct EnablingRule {
    int cause;          // the setting whose radio sets it off
    Condition applies;  // the rule does nothing unless this holds
    std::span<const GateRow> rows;
};

// One control switched on or off, in the order the rules switch them.
struct ControlState {
    int id;
    bool enabled;
};

// The value the form's group of a setting shows, or kNoChoice.
using ShownChoice = std::function<int(int setting)>;

std::span<const EnablingRule> EnablingRules();

// What the rules do after the control `changedId` took a value, or, with
// 0, after a refresh of the whole form. Only radios set off rules; a bar's
// move changes nothing. A control may come more than once: the last state
// is the one it keeps.
std::vector<ControlState> EnablingSteps(int changedId, const ShownChoice& shown);
