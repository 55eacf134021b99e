#pragma once

#include <string>
#include <vector>

#include "setting_info.h"

// --list-settings --json: every setting with what it takes, one object a
// line in a list, with "index", "key", "name", "readable", "writable",
// "minimum", "maximum", "default", "choices" (null, or a list of objects with
// "value" and "text", null where the value has no caption) and "unit" (null
// or a text).
std::string SettingListJson(const std::vector<SettingInfo>& settings);
