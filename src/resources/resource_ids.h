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
    IDS_ERROR_FORMAT = 62127,  // "ERROR - %1"
    IDS_ERROR_CODE26 = 62128,
    IDS_ERROR_CODE27 = 62129,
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
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FIRST = 57616,  // "Recent File"; the list uses 57616..57619
    ID_FILE_MRU_LAST = 57619,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_INDICATOR_COM = 59142,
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
};

}  // namespace res
