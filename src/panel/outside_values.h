#pragma once

#include <string>

#include "camera/settings_file.h"

struct CameraModel;

// The one box that refuses a set of settings with values outside what their
// settings take on model: the lead text (IDS_OUTSIDE_OPEN, _SAVE or _SEND)
// with name (a file) and the model, then a line for each such setting, its
// value and what it takes ("FLASH/VD: -99999 (it takes 0..2)"). Empty when
// every setting a write of all settings sends passes.
std::string OutsideValuesText(unsigned lead, const std::string& name, const CameraModel& model,
                              const CSettingsFile::Values& values);
