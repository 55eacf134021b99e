#pragma once

#include <optional>
#include <string>

#include "platform/result.h"

struct CameraModel;

// How the tools name settings and check what is written to them: the
// command line and the Python module take the same names and numbers.

// Decimal, with an optional minus sign: a leading zero is no octal prefix
// ("010" is ten). None when text is anything else or out of range.
std::optional<long> ParseDecimal(const std::string& text);

// A value to write: decimal, or hexadecimal with 0x (0x5A3C).
std::optional<long> ParseSettingValue(const std::string& text);

// An index 0..76, a setting name (case does not matter) or a key as
// SettingKey gives it ("PIXEL GAIN #50): the setting's index, or a message
// when nothing or more than one setting matches.
CResultOf<int, std::string> ResolveSetting(const std::string& text);

// The name of setting index, made unique where several settings share it
// (ignoring case, as ResolveSetting does): "PIXEL GAIN #50". Lists and
// dictionaries of all settings are keyed with it.
std::string SettingKey(int index);

// Whether value may be written to setting index on model: within its range
// or one of its choices there (camera/setting_values.h).
bool SettingValueAllowed(int index, long long value, const CameraModel& model);
// "setting 4 (SHUTTER SPEED): 256 is not one of 0..8, 255", or "setting 6
// (GAIN LEVEL): 400 is outside 0..336 on the WX-LM730" where the range is
// the model's own, with the value as it was given.
std::string OutsideRangeText(int index, const std::string& value, const CameraModel& model);

// The model of a model number 730, 410 or 260; any other number is taken
// as the WX-LM260, as an unknown model code is.
const CameraModel& ModelNumbered(int number);
