#pragma once

#include <string>

struct CameraModel;

// The text the form shows for value of setting on model: the caption of the
// radio that carries it ("1TRIG", "AGC&AES", "1/60 sec"), or the value text
// of the bar that shows it, in the bar's unit ("18.0074 dB", "1/30.12 sec",
// "128"); a value no radio carries, and a setting the form does not show,
// as its number.
std::string ShownValueText(const CameraModel& model, int setting, int value);
