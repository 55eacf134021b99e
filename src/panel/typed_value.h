#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "panel/form_binding.h"

// A bar's value as the operator reads and types it: in the unit its value
// text shows (decibels, seconds, lines, or a plain number), never as the
// bar's position.

// The value text of a bar of format: " %d ", "18.0074 dB", "1/30.12 sec".
std::string BarText(Format format, int value);

// The number the value text of format shows for position, in its unit.
double ShownQuantity(Format format, int position);

// The position from min to max whose shown quantity is nearest to the one
// typed; none when text is no number in format's unit. The unit word may
// follow the number or be left out, and an exposure may be a fraction of a
// second ("1/30"). A quantity past an end lands on that end.
std::optional<int> TypedPosition(Format format, std::string_view text, int min, int max);

// What a bar from min to max takes, in its unit, with the step where it is
// not one whole unit: "0.0000 to 12.0288 dB, steps of 0.0358 dB".
std::string RangeText(Format format, int min, int max);
