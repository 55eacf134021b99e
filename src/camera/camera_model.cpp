#include "camera/camera_model.h"

#include <chrono>

#include "camera/setting_table.h"

namespace {

using namespace std::chrono_literals;

// The WX-LM730's width default lies above the setting table's range; it is
// what that camera reports, so it is kept as it stands.
constexpr CameraModel::Default kLM730Defaults[] = {
    {kSetProgramableShutter, 976},
    {kSetPartialWidth, 2050},
};
constexpr CameraModel::Default kLM410Defaults[] = {
    {kSetPartialWidth, 1220},
};

// The adjustment log's column titles in Shift-JIS, as the spreadsheets that
// read the log expect them.
constexpr char kHeaderTwoSensitivities[] =
    "\x93\xFA\x8E\x9E\x2C"                                              // 日時
    "\x8B\x40\x8E\xED\x96\xBC\x2C"                                      // 機種名
    "\x83\x56\x83\x8A\x83\x41\x83\x8B\x4E\x6F\x2E\x2C"                  // シリアルNo.
    "\x95\x57\x8F\x80\x8A\xB4\x93\x78\x31\x2C"                          // 標準感度1
    "\x95\x57\x8F\x80\x8A\xB4\x93\x78\x32\x2C"                          // 標準感度2
    "\x83\x54\x83\x75\x93\x64\x88\xB3\x2C"                              // サブ電圧
    "\x52\x83\x73\x83\x4E\x83\x5A\x83\x8B\x83\x51\x83\x43\x83\x93\x2C"  // Rピクセルゲイン
    "\x47\x52\x83\x73\x83\x4E\x83\x5A\x83\x8B\x83\x51\x83\x43\x83\x93\x2C"  // GRピクセルゲイン
    "\x47\x42\x83\x73\x83\x4E\x83\x5A\x83\x8B\x83\x51\x83\x43\x83\x93\x2C"  // GBピクセルゲイン
    "\x42\x83\x73\x83\x4E\x83\x5A\x83\x8B\x83\x51\x83\x43\x83\x93";  // Bピクセルゲイン

constexpr char kHeaderOneSensitivity[] =
    "\x93\xFA\x8E\x9E\x2C"                                              // 日時
    "\x8B\x40\x8E\xED\x96\xBC\x2C"                                      // 機種名
    "\x83\x56\x83\x8A\x83\x41\x83\x8B\x4E\x6F\x2E\x2C"                  // シリアルNo.
    "\x95\x57\x8F\x80\x8A\xB4\x93\x78\x2C"                              // 標準感度
    "\x83\x54\x83\x75\x93\x64\x88\xB3\x2C"                              // サブ電圧
    "\x52\x83\x73\x83\x4E\x83\x5A\x83\x8B\x83\x51\x83\x43\x83\x93\x2C"  // Rピクセルゲイン
    "\x47\x52\x83\x73\x83\x4E\x83\x5A\x83\x8B\x83\x51\x83\x43\x83\x93\x2C"  // GRピクセルゲイン
    "\x47\x42\x83\x73\x83\x4E\x83\x5A\x83\x8B\x83\x51\x83\x43\x83\x93\x2C"  // GBピクセルゲイン
    "\x42\x83\x73\x83\x4E\x83\x5A\x83\x8B\x83\x51\x83\x43\x83\x93";  // Bピクセルゲイン

// Panel: on the WX-LM260 and WX-LM410 the partial-scan total keeps the full
// frame's blanking shrunk by the divisor: the total base is the full total
// less sync and back porch, the extra is sync and back porch plus two
// lines. The WX-LM730's sensor has constants of its own.
//
// Log: the WX-LM410 and WX-LM260 share a file, for they have one
// sensitivity each.
//
// clang-format off
constexpr CameraModel kModels[] = {
    {.code = kModelLM730, .number = 730, .name = "WX-LM730", .display = "WX-LM730PCL/SCL",
     .defaults = kLM730Defaults,
     //         step 1   gain  lines  full frame {sync bp  active fp  total}  div  base  extra
     .layout = {"1/12",  336,  2050,  {3,   16, 2050,  10, 2079},             4,   2071, 20},
     //         xOff yOff xSpan ySpan wMax  hMax  startX startY frames fps margin  pause  right
     .adjust = {0,   0,   2448, 2050, 1224, 1025, 890,   955,   12,    12, 200ms,  100ms, true},
     .logFile = "./WX-LM730_AdjustData.csv", .logHeader = kHeaderTwoSensitivities},
    {.code = kModelLM410, .number = 410, .name = "WX-LM410", .display = "WX-LM410PCL/SCL",
     .defaults = kLM410Defaults,
     .layout = {nullptr, -1,   1220,  {3,   17, 1220,  12, 1252},             10,  1232, 22},
     .adjust = {0,   0,   1620, 1220, 810,  610,  1010,  582,   32,    30, 100ms,  0ms,   false},
     .logFile = "./WX-LM410_260_AdjustData.csv", .logHeader = kHeaderOneSensitivity},
    {.code = kModelLM260, .number = 260, .name = "WX-LM260", .display = "WX-LM260PCL/SCL",
     .defaults = {},
     .layout = {nullptr, -1,   1024,  {3,   17, 1024,  24, 1068},             10,  1048, 22},
     .adjust = {368, 15,  1360, 1024, 680,  512,  1018,  497,   32,    30, 100ms,  0ms,   false},
     .logFile = "./WX-LM410_260_AdjustData.csv", .logHeader = kHeaderOneSensitivity},
};
// clang-format on

template <typename Match>
const CameraModel* Find(Match match) {
    for (const CameraModel& row : kModels) {
        if (match(row)) {
            return &row;
        }
    }
    return nullptr;
}

// What a camera's name may start with before the model's name: the blanks
// of ASCII and of Latin-1.
bool IsBlank(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) {
        return false;
    }
    for (size_t i = 0; i < start.size(); ++i) {
        if (Lower(text[i]) != Lower(start[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

int CameraModel::DefaultOf(int index) const {
    for (const Default& row : defaults) {
        if (row.setting == index) {
            return row.value;
        }
    }
    return GetSettingRow(index).defaultValue;
}

const CameraModel& CameraModel::Of(int code) {
    const CameraModel* row = Find([code](const CameraModel& m) { return m.code == code; });
    if (row == nullptr) {
        row = Find([](const CameraModel& m) { return m.code == kModelLM260; });
    }
    return *row;
}

const CameraModel* CameraModel::Numbered(int number) {
    return Find([number](const CameraModel& m) { return m.number == number; });
}

const CameraModel* CameraModel::Named(std::string_view cameraName) {
    size_t first = 0;
    while (first < cameraName.size() && IsBlank(static_cast<unsigned char>(cameraName[first]))) {
        ++first;
    }
    const std::string_view name = cameraName.substr(first);
    return Find([name](const CameraModel& m) { return StartsWithIgnoringCase(name, m.name); });
}

std::span<const CameraModel> CameraModel::All() {
    return kModels;
}
