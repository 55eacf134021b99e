#pragma once

// Identifiers of the string table, menus, accelerators and dialog templates.
namespace res {

enum StringId : unsigned {
    IDS_DOC_TEMPLATE = 128,  // the seven "\n"-separated parts of the document template
    IDS_APP_NAME = 57344,    // " WX-LM730_410_260PCL/SCL"
    IDS_UNTITLED = 61440,
    IDS_ASK_TO_SAVE = 61441,     // "Save changes to %1?"
    IDS_INVALID_FORMAT = 61442,  // "Unexpected file format."
    IDS_SAVE_FAILED = 61443,
    IDS_OPEN_FAILED = 61444,
    IDS_ALL_FILES_FILTER = 61445,
    IDS_UPLOADING = 62000,  // "Uploading %1 data from camera..."
    IDS_SENDING = 62001,    // "Sending %1 data to camera..."
    IDS_READY = 62002,      // "Ready"
    IDS_FILE_TYPE_MISMATCH = 62100,
    // The messages of the error codes (comm/erreg.h), one a code;
    // the last two sit above the "ERROR - %1" frame around them.
    IDS_ERROR_CODE0 = 62101,
    IDS_ERROR_CODE1 = 62102,
    IDS_ERROR_CODE2 = 62103,
    IDS_ERROR_CODE3 = 62104,
    IDS_ERROR_CODE4 = 62105,
    IDS_ERROR_CODE5 = 62106,
    IDS_ERROR_CODE6 = 62107,
    IDS_ERROR_CODE7 = 62108,
    IDS_ERROR_CODE8 = 62109,
    IDS_ERROR_CODE9 = 62110,
    IDS_ERROR_CODE10 = 62111,
    IDS_ERROR_CODE11 = 62112,
    IDS_ERROR_CODE12 = 62113,
    IDS_ERROR_CODE13 = 62114,
    IDS_ERROR_CODE14 = 62115,
    IDS_ERROR_CODE15 = 62116,
    IDS_ERROR_CODE16 = 62117,
    IDS_ERROR_CODE17 = 62118,
    IDS_ERROR_CODE18 = 62119,
    IDS_ERROR_CODE19 = 62120,
    IDS_ERROR_CODE20 = 62121,
    IDS_ERROR_CODE21 = 62122,
    IDS_ERROR_CODE22 = 62123,
    IDS_ERROR_CODE23 = 62124,
    IDS_ERROR_CODE24 = 62125,
    IDS_ERROR_CODE25 = 62126,
    IDS_ERROR_FORMAT = 62127,  // "ERROR - %1"
    IDS_ERROR_CODE26 = 62128,
    IDS_ERROR_CODE27 = 62129,
    // The program's own texts for operations on the camera: what runs, how
    // far it came, and whether the camera is there.
    IDS_READING_SETTINGS = 63000,   // "Reading settings"
    IDS_WRITING_SETTINGS = 63001,   // "Writing settings"
    IDS_READING_REGISTERS = 63002,  // "Reading registers"
    IDS_WRITING_REGISTERS = 63003,  // "Writing registers"
    IDS_RESETTING = 63004,          // "Resetting the camera"
    IDS_ASK_RESET = 63005,          // READ && RESET asks before it resets; No is the default
    IDS_PROGRESS = 63010,           // "%1 %2": a label and "12/76"
    IDS_STOPPED_AT = 63011,         // "%1 stopped at %2"
    IDS_FAILED_AT = 63012,          // "%1 failed at %2"
    IDS_NOT_CONNECTED = 63020,      // "%1 - not connected"
    IDS_STOP = 63021,               // "Stop"
    IDS_NOT_FROM_CAMERA = 63022,    // the form's values were not read from the camera
    IDS_CHECK_CABLE = 63023,        // what to do when the camera is gone
    // The form compared with a settings file.
    IDS_DIFFERS_FROM = 63030,   // "camera %1, %2 %3": both values and the file's name
    IDS_ONE_DIFFERS = 63031,    // "1 setting differs from %1"
    IDS_SOME_DIFFER = 63032,    // "%1 settings differ from %2"
    IDS_NONE_DIFFER = 63033,    // "No setting differs from %1"
    IDS_COMPARE_TITLE = 63034,  // the file dialog's title
    IDS_COMPARE_RULE = 63035,   // "%1": how many settings, those a write of all settings sets
    IDS_DIFF_TITLE = 63036,     // "Differences from %1"
    IDS_DIFF_COLUMNS =
        63037,  // "Setting\nCamera": the list's first columns; the file names the third
    IDS_DIFF_APPLY = 63038,      // the button that writes the chosen row's value
    IDS_DIFF_APPLY_ALL = 63039,  // the button that writes the whole file
    // Refusals of the engineering and adjustment windows.
    IDS_FACTORY_CAPTION = 63040,      // "WX-LMXXPCL/SCL": boxes about the factory registers
    IDS_WRITE_PROTECT_ERROR = 63041,  // the hidden bars' unlock or lock failed
    IDS_BAD_ADDRESS = 63042,          // a register address that is not two hex digits
    IDS_BAD_DATA = 63043,             // the register menu's data of the wrong form
    IDS_BAD_REGISTER_DATA = 63044,    // the adjustment window's data of the wrong form
    IDS_SERIAL_REFUSED = 63045,       // the camera refused the factory access
    IDS_SERIAL_BAD_LENGTH = 63046,    // "%1": the number of digits wanted
    IDS_SERIAL_BAD_CHARACTER = 63047,
    IDS_ADJUST_FINISHED = 63048,  // "Auto adjustment finish."
    // The adjustment log.
    IDS_LOG_CAPTION = 63050,       // "Serial Number"
    IDS_LOG_BUSY = 63051,          // "%1": the log's name
    IDS_LOG_SPREADSHEET = 63052,   // "%1": the spreadsheet's lock file
    IDS_LOG_FAILED = 63053,        // "%1": the log's name, "%2": the system's reason
    IDS_LOG_NOTHING_SENT = 63054,  // the detail of a log refused before the write
    IDS_LOG_LOST = 63055,          // "%1": the number the camera holds without a line
    IDS_LOG_UNREADABLE = 63057,    // "%1": the log's name, "%2": the system's reason
    IDS_ASK_LOGGED_AGAIN = 63058,  // "%1": the number, "%2": the log's path, "%3": its line's time
    // The byte trace of --trace.
    IDS_TRACE_REFUSED = 63060,  // "%1": why the file cannot be the trace
    IDS_TRACE_FAILED = 63061,   // "%1": why writing it failed later
    // A set of settings with values outside what their settings take.
    IDS_OUTSIDE_OPEN = 63070,  // "%1": the file, "%2": the model; then a line a setting
    IDS_OUTSIDE_SAVE = 63071,
    IDS_OUTSIDE_SEND = 63072,
    IDS_OUTSIDE_LINE = 63073,  // "%1: %2 (it takes %3)"
    // What READ && RESET and WRITE came to, in the adjustment window's own
    // status line.
    IDS_RESET_DONE = 63080,
    IDS_RESET_FAILED_READING = 63081,
    IDS_RESET_STOPPED_READING = 63082,
    IDS_RESET_FAILED_AT = 63083,   // "%1" of "%2" settings were reset
    IDS_RESET_STOPPED_AT = 63084,  // the same
    IDS_WRITE_DONE = 63085,        // "%1": the number, "%2": the log's path
    IDS_WRITE_DONE_GAPS = 63086,   // the same, some values not read
    IDS_WRITE_REFUSED = 63087,
    IDS_WRITE_BAD_NUMBER = 63088,
    IDS_WRITE_FAILED = 63089,          // "%1": the number
    IDS_WRITE_STOPPED = 63090,         // "%1": the number
    IDS_WRITE_NO_LOG = 63091,          // "%1": the log's path
    IDS_WRITE_NOT_LOGGED = 63092,      // "%1": the number, "%2": the log's path
    IDS_WRITE_ALREADY_LOGGED = 63093,  // "%1": the number, "%2": the log's path
    // A bar's value typed in the unit its text shows.
    IDS_BAR_TIP = 63094,        // "%1": the bar's name, "%2": its range in that unit
    IDS_ENTRY_REFUSED = 63095,  // "%1": what was typed, "%2": the bar, "%3": its range
};

// Resources of the main frame share the document template's identifier.
constexpr unsigned IDR_MAINFRAME = 128;

// Commands. The framework's standard commands keep their classic values; the
// program's own commands sit in the 32768 range.
enum CommandId : unsigned {
    ID_SERIAL_PORT_KEY = 32771,
    ID_SERIAL_PORT = 32772,
    ID_READ_FROM_CAMERA = 32773,
    ID_READ_FROM_CAMERA_KEY = 32774,
    ID_WRITE_TO_CAMERA = 32775,
    ID_WRITE_TO_CAMERA_KEY = 32776,
    ID_MANUAL_COMMAND = 32777,
    ID_COMMAND_MENU = 32779,
    ID_COMMAND_MENU_KEY = 32780,
    ID_ADJUST = 32781,
    ID_FILE_COMPARE = 32782,
    ID_FILE_DIFFERENCES = 32783,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FIRST = 57616,  // "Recent File"; the list uses 57616..57619
    ID_FILE_MRU_SECOND = 57617,
    ID_FILE_MRU_THIRD = 57618,
    ID_FILE_MRU_LAST = 57619,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_INDICATOR_COM = 59142,
    ID_INDICATOR_COMPARE = 59143,
};

constexpr int kRecentFileCount = 4;

// Dialog identities of the Enter and Escape keys.
enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

enum DialogId : unsigned {
    IDD_ABOUTBOX = 100,
    IDD_WXR70_FORM = 101,
    IDD_AUTO_MSG = 130,
    IDD_SELECT = 132,
};

// The engineering windows. Their control numbers overlap those of other
// templates, so each template keeps its own namespace.
constexpr unsigned IDD_PORT = 133;       // "Serial Port Selection"
constexpr unsigned IDD_MANUAL = 135;     // "Manual Command"
constexpr unsigned IDD_PRIMITIVE = 138;  // "Command Menu"

namespace port {
enum ControlId : int {
    IDC_COM1 = 1100,
    IDC_COM2 = 1101,
    IDC_BAUD_9600 = 1102,
    IDC_BAUD_19200 = 1103,
    // The connection in use when it is neither of the two ports or speeds.
    IDC_COM_IN_USE = 1104,
    IDC_BAUD_IN_USE = 1105,
    // A port served over the network, or a device named by its path: its
    // name does not fit beside the COM radios.
    IDC_DEVICE_IN_USE = 1106,
};
}  // namespace port

namespace manual {
enum ControlId : int {
    IDC_SEND = 1110,
    IDC_READ = 1111,
    IDC_TRANSMISSION = 1112,
    IDC_RECEIVED = 1113,
};
}  // namespace manual

namespace primitive {
enum ControlId : int {
    IDC_COMMON = 1108,
    IDC_TG = 1109,
    IDC_DSP = 1110,
    IDC_IF = 1111,
    IDC_AFE = 1112,
    IDC_RANGE_FIRST = 1113,  // "00-1F"; range n is 1113 + n
    IDC_RANGE_LAST = 1120,   // "E0-FF"
    IDC_FPGA = 1121,
    IDC_EEPROM = 1122,
    IDC_WRITE_ALL = 1150,
    IDC_READ_ALL = 1151,
    // Row k of the grid: its address box, data box, "W" and "R".
    IDC_ADDRESS_FIRST = 1200,
    IDC_DATA_FIRST = 1300,
    IDC_WRITE_FIRST = 1400,
    IDC_READ_FIRST = 1500,
};
constexpr int kRows = 32;
}  // namespace primitive

// Controls of the dialog templates. -1 marks a control without identifier.
enum ControlId : int {
    IDC_STATIC = -1,
    IDC_ABOUT_ICON = 1000,
    IDC_ABOUT_TEXT = 1001,

    IDC_SEL_EURESYS = 1106,
    IDC_SEL_MATROX = 1107,
    IDC_SEL_OTHER = 1108,
    IDC_SEL_LIBRARY = 1109,
    IDC_SEL_OPEN = 1111,
    IDC_SEL_CANCEL = 1112,
    IDC_SEL_LIBRARY_EXT = 1113,
    IDC_SEL_OPEN_PORT_BOX = 1117,
    IDC_SEL_RS232C_BOX = 1118,
    IDC_SEL_COM1 = 1119,  // COM1..COM10 are 1119..1128
    IDC_SEL_COM10 = 1128,
    IDC_SEL_BAUD_BOX = 1130,
    IDC_SEL_MAKER_BOX = 1131,
    IDC_SEL_BAUD_9600 = 1132,
    IDC_SEL_BAUD_19200 = 1133,
    IDC_SEL_BAUD_38400 = 1134,
    IDC_SEL_CAMERA_BOX = 1135,
    IDC_SEL_LM730 = 1136,
    IDC_SEL_LM410 = 1137,
    IDC_SEL_LM260 = 1138,
    IDC_SEL_BROWSE = 2110,
    // A serial port served over the network (ser2net).
    IDC_SEL_NETWORK_BOX = 1140,
    IDC_SEL_NETWORK = 1141,
    IDC_SEL_HOST_LABEL = 1142,
    IDC_SEL_HOST = 1143,
    IDC_SEL_TCP_PORT_LABEL = 1144,
    IDC_SEL_TCP_PORT = 1145,
    IDC_SEL_RFC2217 = 1146,
    IDC_SEL_RAW_TCP = 1147,
};

// Controls of the control panel form (template 101). The form reuses
// numbers that other templates give to other controls, so its identifiers
// live in a namespace of their own.
namespace form {
enum ControlId : int {
    // Shutter speed: the radio of value v (0 to 8) is IDC_SHUTTER_OFF + v.
    IDC_SHUTTER_OFF = 1005,
    IDC_SHUTTER_1_30 = 1006,  // "1/12" on the WX-LM730
    IDC_SHUTTER_1_60 = 1007,
    IDC_SHUTTER_1_100 = 1008,
    IDC_SHUTTER_1_250 = 1009,
    IDC_SHUTTER_1_1000 = 1010,
    IDC_SHUTTER_1_2000 = 1011,
    IDC_SHUTTER_1_10000 = 1012,
    IDC_SHUTTER_1_50000 = 1013,
    IDC_SHUTTER_VARIABLE = 1014,
    IDC_PARTIAL_OFF = 1015,
    IDC_PARTIAL_ON = 1016,
    IDC_GAMMA_OFF = 1019,
    IDC_GAMMA_ON = 1020,
    IDC_MASKING_OFF = 1021,
    IDC_MASKING_ON = 1022,
    IDC_PAINT_OFF = 1023,
    IDC_GAIN_BAR = 1024,
    IDC_GAIN_TEXT = 1025,
    IDC_BRIGHTNESS_BAR = 1028,
    IDC_BRIGHTNESS_TEXT = 1029,
    IDC_START_TEXT = 1030,
    IDC_WIDTH_TEXT = 1031,
    IDC_VT_BPORCH = 1032,
    IDC_VT_ACTIVE = 1033,
    IDC_VT_FPORCH = 1034,
    IDC_VT_TOTAL = 1035,
    IDC_RGAIN_BAR = 1036,
    IDC_RGAIN_TEXT = 1037,
    IDC_BGAIN_BAR = 1038,
    IDC_BGAIN_TEXT = 1039,
    IDC_SHARPNESS_TEXT = 1040,
    IDC_SHARPNESS_BAR = 1041,
    IDC_GAMMA_TEXT = 1042,
    IDC_GAMMA_BAR = 1043,
    IDC_VIDEO_TEXT = 1044,
    IDC_VIDEO_BAR = 1045,
    IDC_VARIABLE_BAR = 1046,
    IDC_VARIABLE_TEXT = 1047,
    IDC_PAINT_R_BAR = 1048,
    IDC_PAINT_R_TEXT = 1049,
    IDC_PAINT_G_BAR = 1050,
    IDC_PAINT_G_TEXT = 1051,
    IDC_PAINT_B_BAR = 1052,
    IDC_PAINT_B_TEXT = 1053,
    IDC_PAINT_ON = 1054,
    IDC_SHARPNESS_OFF = 1055,
    IDC_SHARPNESS_ON = 1056,
    IDC_ALC_OFF = 1057,
    IDC_ALC_AGC = 1058,
    IDC_ALC_AES = 1059,
    IDC_ALC_AGC_AES = 1060,
    IDC_VT_SYNC = 1061,
    IDC_KNEE_POINT_BAR = 1062,
    IDC_KNEE_POINT_TEXT = 1063,
    IDC_KNEE_SLOPE_BAR = 1064,
    IDC_KNEE_SLOPE_TEXT = 1065,
    IDC_TRIGGER_OFF = 1066,
    IDC_TRIGGER_FIXED = 1067,
    IDC_TRIGGER_1TRIG = 1068,
    IDC_TRIGGER_VD_CONT = 1070,
    IDC_RGAIN_LABEL = 1104,
    IDC_BRIGHTNESS_LABEL = 1105,
    IDC_BGAIN_LABEL = 1106,
    IDC_VARIABLE_LABEL = 1107,
    IDC_SHUTTER_BOX = 1108,
    IDC_POLARITY_BOX = 1109,
    IDC_SOURCE_BOX = 1110,
    IDC_SHARPNESS_LABEL = 1111,
    IDC_START_BAR = 1112,
    IDC_WIDTH_BAR = 1113,
    IDC_PARTIAL_BOX = 1114,
    IDC_POLARITY_POSI = 1115,
    IDC_POLARITY_NEGA = 1116,
    IDC_START_LABEL = 1117,
    IDC_WIDTH_LABEL = 1118,
    IDC_SOURCE_CC1 = 1119,
    IDC_SOURCE_12PIN = 1120,
    IDC_PIN12_BOX = 1121,
    IDC_PIN12_OFF = 1122,
    IDC_WB_ADJUST = 1123,
    IDC_GAMMA_LABEL = 1124,
    IDC_VIDEO_LABEL = 1125,
    IDC_PAINT_R_LABEL = 1126,
    IDC_SAT_R_BAR = 1127,
    IDC_PAINT_G_LABEL = 1128,
    IDC_PAINT_B_LABEL = 1129,
    IDC_SAT_R_TEXT = 1130,
    IDC_PIN12_FLASH = 1131,
    IDC_SAT_CY_BAR = 1132,
    IDC_SAT_CY_TEXT = 1133,
    IDC_GAIN_LABEL = 1134,
    IDC_SAT_R_LABEL = 1135,
    IDC_SAT_CY_LABEL = 1136,
    IDC_SAT_G_LABEL = 1137,
    IDC_SAT_MG_LABEL = 1138,
    IDC_SAT_B_LABEL = 1139,
    IDC_SAT_YE_LABEL = 1140,
    IDC_HUE_R_LABEL = 1141,
    IDC_HUE_CY_LABEL = 1142,
    IDC_SAT_G_BAR = 1143,
    IDC_SAT_G_TEXT = 1144,
    IDC_HUE_G_LABEL = 1145,
    IDC_SAT_MG_BAR = 1146,
    IDC_SAT_MG_TEXT = 1147,
    IDC_HUE_MG_LABEL = 1148,
    IDC_SAT_B_BAR = 1149,
    IDC_SAT_B_TEXT = 1150,
    IDC_HUE_B_LABEL = 1151,
    IDC_HUE_YE_LABEL = 1152,
    IDC_ALC_BOX = 1153,
    IDC_PIN12_VD = 1154,
    IDC_SAT_YE_BAR = 1156,
    IDC_SAT_YE_TEXT = 1162,
    IDC_HUE_R_BAR = 1164,
    IDC_HUE_R_TEXT = 1165,
    IDC_HUE_CY_BAR = 1167,
    IDC_HUE_CY_TEXT = 1168,
    IDC_HUE_G_BAR = 1170,
    IDC_HUE_G_TEXT = 1171,
    IDC_DATABIT_24 = 1176,
    IDC_DATABIT_30 = 1177,
    IDC_DATABIT_36 = 1178,
    IDC_SYNC_VD = 1179,
    IDC_SYNC_FVAL = 1180,
    IDC_SYNC_HD = 1181,
    IDC_SYNC_LVAL = 1182,
    IDC_KNEE_OFF = 1184,
    IDC_KNEE_ON = 1185,
    IDC_WB_ATW = 1186,
    IDC_WB_AWC = 1187,
    IDC_WB_MANUAL = 1188,
    IDC_HUE_MG_BAR = 1189,
    IDC_HUE_B_BAR = 1190,
    IDC_HUE_YE_BAR = 1191,
    IDC_HUE_MG_TEXT = 1192,
    IDC_HUE_B_TEXT = 1193,
    IDC_HUE_YE_TEXT = 1194,
    IDC_KNEE_POINT_LABEL = 1195,
    IDC_KNEE_SLOPE_LABEL = 1196,
    IDC_ADJGAIN_LEFT_BAR = 1206,
    IDC_ADJGAIN_RIGHT_BAR = 1207,
    IDC_ADJGAIN_LEFT_TEXT = 1208,
    IDC_ADJGAIN_RIGHT_TEXT = 1209,
    IDC_ADJGAIN_BOX = 1210,
    IDC_ADJGAIN_LEFT_LABEL = 1211,
    IDC_ADJGAIN_RIGHT_LABEL = 1212,
    IDC_PIXGAIN_RED_BAR = 1220,
    IDC_PIXGAIN_BLUE_BAR = 1221,
    IDC_PIXGAIN_BOX = 1222,
    IDC_PIXGAIN_RED_LABEL = 1223,
    IDC_PIXGAIN_RED_TEXT = 1224,
    IDC_PIXGAIN_BLUE_LABEL = 1225,
    IDC_PIXGAIN_BLUE_TEXT = 1226,
};
}  // namespace form

// Controls of the auto-white wait window (template 130).
namespace awc {
enum ControlId : int {
    IDC_CLOSE = 1,  // the OK identity
    IDC_COMMENT = 1153,
};
}  // namespace awc
// The factory adjustment window, template 131. Its control ids are its own:
// in other templates the same numbers name other controls.
constexpr unsigned IDD_ADJUST = 131;
namespace adjust {
enum ControlId : int {
    IDC_GAIN_LEFT_BAR = 1026,
    IDC_GAIN_LEFT_VALUE = 1027,
    IDC_SUBV_BAR = 1028,
    IDC_SUBV_VALUE = 1029,
    IDC_PIXEL_GAIN_R_BAR = 1030,  // R, R-G, B-G, B: bar and value by twos
    IDC_PIXEL_GAIN_R_VALUE = 1031,
    IDC_PIXEL_GAIN_RG_BAR = 1032,
    IDC_PIXEL_GAIN_RG_VALUE = 1033,
    IDC_PIXEL_GAIN_BG_BAR = 1034,
    IDC_PIXEL_GAIN_BG_VALUE = 1035,
    IDC_PIXEL_GAIN_B_BAR = 1036,
    IDC_PIXEL_GAIN_B_VALUE = 1037,
    IDC_GAIN_RIGHT_BAR = 1038,
    IDC_GAIN_RIGHT_VALUE = 1039,
    IDC_SERIAL_EDIT = 1155,
    IDC_SERIAL_SPIN = 1157,
    IDC_READ_RESET = 1158,
    IDC_WRITE_SERIAL = 1159,
    IDC_VENDOR_NAME = 1161,
    IDC_MODEL_NAME = 1163,
    IDC_SERIAL_NUMBER = 1166,
    IDC_VERSION = 1169,
    IDC_READ = 1185,
    IDC_LEVEL_DETECT = 1186,
    IDC_AUTO_ADJUST = 1187,
    IDC_INDICATE_AREA = 1188,
    IDC_START_X = 1190,  // START X, WIDTH, START Y, HEIGHT sliders
    IDC_WIDTH = 1191,
    IDC_START_Y = 1192,
    IDC_HEIGHT = 1193,
    IDC_START_X_VALUE = 1194,  // and their values
    IDC_WIDTH_VALUE = 1195,
    IDC_START_Y_VALUE = 1196,
    IDC_HEIGHT_VALUE = 1197,
    IDC_RESULT_R = 1198,  // R, GR, GB, B averages
    IDC_RESULT_GR = 1199,
    IDC_RESULT_GB = 1200,
    IDC_RESULT_B = 1201,
    IDC_TARGET = 1204,
    IDC_TARGET_VALUE = 1205,
    IDC_SEVEN_DIGIT = 1213,
    IDC_EIGHT_DIGIT = 1214,
    IDC_DETECT_STATUS = 1215,  // what level detection is doing
    IDC_ADJUST_STATUS = 1216,  // what the last READ && RESET or WRITE came to
};
}  // namespace adjust

}  // namespace res
