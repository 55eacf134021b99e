#pragma once

#include <string>

// The texts beside the form's bars.

constexpr double kDecibelsPerStep = 0.0358;
constexpr int kExposureStepsPerDecade = 256;

// " %d ": one blank either side of the number.
std::string NumberText(int value);
// The gain level in decibels, 0.0358 dB a step: "18.0074 dB".
std::string DecibelText(int value);
// The variable shutter's exposure time. Each 256 steps are one decade from
// 10 us up, linear inside the decade: "1/30.12 sec" below one tenth of a
// second, "1/1.004 sec" up to one second, "10.00 sec" from there on.
std::string ExposureText(int value);
// The exposure time that text shows, in microseconds.
double ExposureMicroseconds(int value);
