#pragma once

#include <string>
#include <vector>

#include "setting_info.h"

// --list-settings --json: every setting with what it takes, as the other
// commands' JSON, {"format": 1, "settings": [...]}, one object a line with "index", "key", "name",
// "readable", "writable", "minimum", "maximum", "default", "choices" (null, or a list of objects
// with "value" and "text", null where the value has no caption) and "unit" (null or a text).
std::string SettingListJson(const std::vector<SettingInfo>& settings);
