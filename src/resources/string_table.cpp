/*
 * Maps resource identifiers to constant texts through a table sorted by identifier, and builds
 * display texts from them. LoadString finds a row by binary search and yields an empty text for an
 * identifier it does not hold. LoadText cuts one "\n"-separated part out of that text, and
 * FormatText fills up to three arguments into it through FormatString. The table's order is
 * checked at compile time, because the search relies on it. The table never changes, so the
 * functions keep no state between calls and need no order among them.
 */
#include "resources/string_table.h"

#include <algorithm>
#include <iterator>

#include "resources/resource_ids.h"

namespace res {

namespace {

// One table row: an identifier and a string literal, whose static storage keeps the pointer
// LoadString returns valid for the whole run.
struct Entry {
    unsigned id;
    const char* text;
};

// Sorted by identifier. Texts are kept exactly as the camera family's
// documentation and operators know them, spelling included.
constexpr Entry kStrings[] = {
    {IDS_DOC_TEMPLATE,
     "WX-LM730_410_260PCL/SCL\n\nWX-LM730_410_260PCL/SCL0\nCorvala-WX Files (*.wx)\n.wx\n"
     "WX_LM.Document\nWX-LM Document"},
    // Status-bar prompts of the menu commands: the prompt, "\n", a short name.
    {ID_SERIAL_PORT, "Select A Communication Port\nSetup Port"},
    {ID_READ_FROM_CAMERA, "Read Every Camera Data From Camera\nRead"},
    {ID_WRITE_TO_CAMERA, "Write Every Camera Data To Camera\nWrite"},
    {ID_MANUAL_COMMAND, "Send or Receive Message Manually\nManual"},
    {ID_COMMAND_MENU, "Adjust Camera Data\nCommand"},
    {ID_FILE_COMPARE, "Mark the settings that differ from a settings file\nCompare With"},
    {ID_FILE_DIFFERENCES,
     "List the settings that differ from the settings file compared with\n"
     "Differences"},
    {IDS_APP_NAME, " WX-LM730_410_260PCL/SCL"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_MRU_FIRST, "Open this document"},
    {ID_FILE_MRU_SECOND, "Open this document"},
    {ID_FILE_MRU_THIRD, "Open this document"},
    {ID_FILE_MRU_LAST, "Open this document"},
    {ID_EDIT_UNDO, "Take back the last change made on the form\nUndo"},
    {ID_EDIT_REDO, "Make the change taken back again\nRedo"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {IDS_UNTITLED, "Untitled"},
    {IDS_ASK_TO_SAVE, "Save changes to %1?"},
    {IDS_INVALID_FORMAT, "Unexpected file format."},
    {IDS_SAVE_FAILED, "Failed to save document \"%1\".\n%2"},
    {IDS_OPEN_FAILED, "Failed to open document \"%1\".\n%2"},
    {IDS_ALL_FILES_FILTER, "All Files (*)"},
    {IDS_UPLOADING, "Uploading %1 data from camera..."},
    {IDS_SENDING, "Sending %1 data to camera..."},
    {IDS_READY, "Ready"},
    {IDS_FILE_TYPE_MISMATCH,
     "File type mismatch.\nFile \"%1\" does not contain data for %2 apprication."},
    {IDS_ERROR_CODE0, "OK, No error present!"},
    {IDS_ERROR_CODE1, "This should be a software error."},
    {IDS_ERROR_CODE2, "Communication port number invalid."},
    {IDS_ERROR_CODE3, "Communication port not opened."},
    {IDS_ERROR_CODE4, "Can not open communciation port."},
    {IDS_ERROR_CODE5, "Communication time out detected.\nCheck the connection."},
    {IDS_ERROR_CODE6, "Bad chacter size specified in sending/receiving data to the camera unit."},
    {IDS_ERROR_CODE7, "Missing overlap operation for reading/writing data to the specified port."},
    {IDS_ERROR_CODE8, "Purge operation failure for communication port."},
    {IDS_ERROR_CODE9, "Serial line break condition detected."},
    {IDS_ERROR_CODE10, "Framing error detected on camera communication."},
    {IDS_ERROR_CODE11, "Serial communication I/O error."},
    {IDS_ERROR_CODE12, "General software error (?). I do not know the cause."},
    {IDS_ERROR_CODE13, "Character overrun detected on serial communciation."},
    {IDS_ERROR_CODE14, "Receiver buffer full."},
    {IDS_ERROR_CODE15, "Parity error detected in received data."},
    {IDS_ERROR_CODE16, "Transmit buffer full."},
    {IDS_ERROR_CODE17, "Unselected parallel device."},
    {IDS_ERROR_CODE18, "Time out on parallel device."},
    {IDS_ERROR_CODE19, "Paper empty."},
    {IDS_ERROR_CODE20, "Unexpected character received from camera unit."},
    {IDS_ERROR_CODE21, "Bad character size in received packet from camera unit."},
    {IDS_ERROR_CODE22, "No STX character found in received data from camera unit."},
    {IDS_ERROR_CODE23, "No ETX character found in received data."},
    {IDS_ERROR_CODE24, "Invalid character type found in received data from camera unit."},
    {IDS_ERROR_CODE25, "Check sum code mismatched in received data from camera unit."},
    {IDS_ERROR_FORMAT, "ERROR - %1"},
    {IDS_ERROR_CODE26, "Illegal message size of transmission data. "},
    {IDS_ERROR_CODE27, "Too long message received."},
    {IDS_READING_SETTINGS, "Reading settings"},
    {IDS_WRITING_SETTINGS, "Writing settings"},
    {IDS_READING_REGISTERS, "Reading registers"},
    {IDS_WRITING_REGISTERS, "Writing registers"},
    {IDS_RESETTING, "Resetting the camera"},
    {IDS_ASK_RESET,
     "READ & RESET sets every picture setting of the camera back to its factory value.\n"
     "Reset the camera now?"},
    {IDS_PROGRESS, "%1 %2"},
    {IDS_STOPPED_AT, "%1 stopped at %2"},
    {IDS_FAILED_AT, "%1 failed at %2"},
    {IDS_NOT_CONNECTED, "%1 - not connected"},
    {IDS_STOP, "Stop"},
    {IDS_NOT_FROM_CAMERA, "Not read from the camera"},
    {IDS_CHECK_CABLE, "Check the cable and the camera's power; Ctrl+L chooses another port."},
    {IDS_DIFFERS_FROM, "camera %1, %2 %3"},
    {IDS_ONE_DIFFERS, "1 setting differs from %1"},
    {IDS_SOME_DIFFER, "%1 settings differ from %2"},
    {IDS_NONE_DIFFER, "No setting differs from %1"},
    {IDS_COMPARE_TITLE, "Compare With"},
    {IDS_COMPARE_RULE,
     "Compared: the %1 settings a write of all settings sets. The camera's own information "
     "(vendor, model, serial number, version) is not compared."},
    {IDS_DIFF_TITLE, "Differences from %1"},
    {IDS_DIFF_COLUMNS, "Setting\nCamera"},
    {IDS_DIFF_APPLY, "Apply to &Camera"},
    {IDS_DIFF_APPLY_ALL, "Apply &All"},
    {IDS_FACTORY_CAPTION, "WX-LMXXPCL/SCL"},
    {IDS_WRITE_PROTECT_ERROR, "Write protect error."},
    {IDS_BAD_ADDRESS, "アドレスの入力が不正です。"},
    {IDS_BAD_DATA, "データの入力が不正です。"},
    {IDS_BAD_REGISTER_DATA, "data input error"},
    {IDS_SERIAL_REFUSED,
     "This camera is not written the Serial Number.\nPlease tell design engineer."},
    {IDS_SERIAL_BAD_LENGTH,
     "シリアルナンバを書き込めませんでした.\n%1 桁の数字を入力してください. "},
    {IDS_SERIAL_BAD_CHARACTER, "シリアルナンバを書き込めませんでした.\n数値を入力してください. "},
    {IDS_ADJUST_FINISHED, "Auto adjustment finish."},
    {IDS_LOG_CAPTION, "Serial Number"},
    {IDS_LOG_BUSY, "%1 is opend. Please close %1"},
    {IDS_LOG_SPREADSHEET,
     "\n\nA spreadsheet has the file open: %1 lies beside it while it does. Close the "
     "spreadsheet, or delete %1 if no spreadsheet has the file open."},
    {IDS_LOG_FAILED, "%1 cannot be written: %2"},
    {IDS_LOG_NOTHING_SENT, "The serial number was not sent to the camera."},
    {IDS_LOG_LOST, "The camera holds the serial number %1, which has no line in the log."},
    {IDS_LOG_UNREADABLE, "%1 cannot be read: %2"},
    {IDS_ASK_LOGGED_AGAIN,
     "Serial number %1 is already logged in %2 (%3).\n"
     "Write it to this camera as well, and log it again?"},
    {IDS_TRACE_REFUSED, "The trace cannot be written to %1"},
    {IDS_TRACE_FAILED, "The trace could not be written to %1. It ends where writing failed."},
    {IDS_OUTSIDE_OPEN,
     "Nothing of %1 was loaded or sent to the camera: these settings hold values the %2 "
     "does not take."},
    {IDS_OUTSIDE_SAVE, "%1 was not saved: these settings hold values the %2 does not take."},
    {IDS_OUTSIDE_SEND,
     "Nothing was sent to the camera: these settings of %1 hold values the %2 does not take."},
    {IDS_OUTSIDE_LINE, "%1: %2 (it takes %3)"},
    {IDS_RESET_DONE, "READ & RESET done: the picture settings are at their factory values."},
    {IDS_RESET_FAILED_READING, "READ & RESET failed while reading the camera: nothing was reset."},
    {IDS_RESET_STOPPED_READING,
     "READ & RESET stopped while reading the camera: nothing was reset."},
    {IDS_RESET_FAILED_AT, "READ & RESET failed: %1 of %2 settings were reset."},
    {IDS_RESET_STOPPED_AT, "READ & RESET stopped: %1 of %2 settings were reset."},
    {IDS_WRITE_DONE, "WRITE done: serial number %1 written and logged in %2"},
    {IDS_WRITE_DONE_GAPS,
     "WRITE done: serial number %1 written and logged in %2, with the values the camera did "
     "not give left empty"},
    {IDS_WRITE_REFUSED, "WRITE failed: the camera refused the factory access; nothing written."},
    {IDS_WRITE_BAD_NUMBER,
     "WRITE: nothing written, the serial number is not of the form asked for."},
    {IDS_WRITE_FAILED, "WRITE failed before serial number %1 was written whole; nothing logged."},
    {IDS_WRITE_STOPPED, "WRITE stopped before serial number %1 was written whole; nothing logged."},
    {IDS_WRITE_NO_LOG, "WRITE: nothing written, no line can be added to %1"},
    {IDS_WRITE_NOT_LOGGED, "WRITE: serial number %1 written, but no line could be added to %2"},
    {IDS_WRITE_ALREADY_LOGGED, "WRITE: nothing written, serial number %1 is already logged in %2"},
    {IDS_BAR_TIP, "%1: %2. Double-click the value or press Enter to type one."},
    {IDS_ENTRY_REFUSED,
     "\"%1\" is not a value of %2, so nothing was sent.\n%2 takes %3: type a number as the "
     "value beside the bar reads."},
};

// Fails the build when a row is out of order, which lower_bound in LoadString depends on; equal
// identifiers still pass, and for those LoadString finds the first of them.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }),
              "the string table must stay sorted by identifier");

}  // namespace

const char* LoadString(unsigned id) {
    // lower_bound gives the first row whose id is not less than the key, so the search takes
    // logarithmic time over the rows.
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const Entry& e, unsigned key) { return e.id < key; });
    // Both checks are needed: the end iterator lies past the table, and a larger id there means
    // the key is not held.
    if (it != std::end(kStrings) && it->id == id) {
        return it->text;
    }
    // A valid empty C string instead of null, so a caller can build a std::string from any result;
    // an unknown id looks the same as an empty text.
    return "";
}

// Copies pattern one character at a time and puts the matching argument in place of each "%1",
// "%2" or "%3". An inserted argument is not scanned again, so an arg1 holding "%2" stays literal.
// For example, "%1 stopped at %2" with "Reading settings" and "5" gives "Reading settings stopped
// at 5".
std::string FormatString(const std::string& pattern, const std::string& arg1,
                         const std::string& arg2, const std::string& arg3) {
    // Indexed by the digit minus '1', so '1' to '3' map to 0 to 2.
    const std::string* args[] = {&arg1, &arg2, &arg3};
    std::string out;
    // Sized for each argument used once; a placeholder used twice or not at all only changes how
    // often the string grows.
    out.reserve(pattern.size() + arg1.size() + arg2.size() + arg3.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The i + 1 bound keeps a trailing '%' from reading past the end, and that '%' is copied
        // as it is. Any other character after '%', "%4" included, is copied unchanged, while "%%1"
        // gives "%" followed by arg1.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '3') {
            out += *args[pattern[i + 1] - '1'];
            // Skips the digit so it is not copied after the argument.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Returns part number section, counting from 0, of the entry's "\n"-separated text. A negative
// section gives the whole text, and a missing part or an unknown id gives an empty one. For
// example, "Select A Communication Port\nSetup Port" gives the prompt for 0, "Setup Port" for 1
// and an empty text for 2.
std::string LoadText(unsigned id, int section) {
    // Copied into a std::string so that find and substr can work on it.
    std::string text = LoadString(id);
    if (section < 0) {
        return text;
    }
    size_t begin = 0;
    // Each pass moves begin just past the next '\n', so after section passes it points at the
    // start of the wanted part.
    for (int i = 0; i < section; ++i) {
        begin = text.find('\n', begin);
        // The text has fewer separators than section, so the part does not exist.
        if (begin == std::string::npos) {
            return std::string();
        }
        // Steps past the separator; when it was the last character, begin equals the size and the
        // substr below gives an empty part.
        ++begin;
    }
    // When no '\n' follows, find returns npos, and npos minus begin exceeds the remaining length,
    // so substr takes the rest of the text as the last part.
    return text.substr(begin, text.find('\n', begin) - begin);
}

// Runs FormatString on the stored text; an unknown id gives an empty pattern and so an empty
// result, whatever the arguments.
std::string FormatText(unsigned id, const std::string& arg1, const std::string& arg2,
                       const std::string& arg3) {
    return FormatString(LoadString(id), arg1, arg2, arg3);
}

}  // namespace res
