#pragma once

#include <span>

#include "camera/register_map.h"

// How the control panel form is wired to the camera's settings: one row per
// control that the form addresses. The form's radio groups, its refresh,
// its click and scroll handlers and its enabling rules all walk these rows;
// nothing about a single control is written anywhere else.
enum class Role {
    kRadio,         // writes `value` into `setting` when clicked
    kHBar,          // shows and writes `setting`; `text` shows its value
    kVBar,          // a partial-scan bar: as kHBar, coupled to the other kVBar
    kPixelGainBar,  // a camera register outside the settings image
    kText,          // a read-only text of its own (the V timing rows)
    kOther,         // a box or button that only follows an enabling rule
};

// Where a bar's range comes from.
enum class Range {
    kNone,
    // What the setting takes on the camera's model (camera/setting_values.h),
    // as every other way to the camera checks it: the gain level and the
    // partial-scan window differ by model.
    kSetting,
    kPixelGain,  // 0 to the pixel-gain channel's maximum
};

// How a bar's value reads in its text.
enum class Format {
    kNumber,    // " %d "
    kLines,     // " %d ", a count of sensor lines
    kDecibel,   // the gain level in dB
    kExposure,  // the variable shutter's exposure time
};

// Which of the form's enabling rules switches a control on and off. A bar's
// gate also governs its value text and its label.
enum class Gate {
    kAlways,         // never disabled by the form
    kTriggerInput,   // polarity and source: off while the trigger is "OFF"
    kShutterRadios,  // the shutter steps and their box
    kVariable,       // the variable shutter bar, text and label
    kPartialScan,
    kKnee,
    kAlc,  // the ALC box and radios
    kGainLevel,
    kVideoLevel,
    kGamma,
    kSharpness,
    kMasking,
    kPaint,
    kManualWhite,  // the red and blue gain bars
    kAwcAdjust,    // the "ADJUST" button
    kNever,        // the hidden groups' bars: only the program moves them
};

struct Binding {
    int id;
    Role role;
    int setting;  // setting index; for a pixel-gain bar its colour (0 red, 1 blue)
    int value;    // the value a radio writes
    Range range;
    Format format;
    int text;   // a bar's value text, 0 for none
    int label;  // the static whose caption names a bar and its text, 0 for none
    // Words that name the control ahead of its label's caption, or the
    // whole name when it has no label with an identifier: a radio's is
    // its setting as the form's captions call it, which the camera's own
    // register names ("AGC ON/OFF" for the ALC) are not.
    const char* context;
    Gate gate;
};

// Values the form's radios write that the enabling rules test as well.
enum Switch : int { kSwitchOff = 0, kSwitchOn = 1 };
enum TriggerChoice : int {
    kTriggerOff = 0,
    kTriggerFixed = 1,
    kTrigger1Trig = 2,
    kTriggerVdCont = 4,
};
enum AlcChoice : int { kAlcOff = 0, kAlcAgc = 1, kAlcAes = 2, kAlcAgcAes = 3 };
// "VARIABLE" is the camera's 255, not the step after the last fixed one.
constexpr int kShutterVariable = 255;
enum WhiteChoice : int { kWhiteAtw = 0, kWhiteAwc = 1, kWhiteManual = 2 };

// Colours of the pixel-gain bars: the camera's pixel-gain channels.
enum PixelColour : int { kPixelRed = reg::kPixelGainR, kPixelBlue = reg::kPixelGainB };

std::span<const Binding> FormBindings();
// The row of a control, or null.
const Binding* FindBinding(int id);
// The row of the bar whose value text is textId, or null.
const Binding* FindBarOfText(int textId);
