#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

// The adjustment log: one comma-separated file per camera family in the
// current directory (the model's logFile), a Shift-JIS header line (its
// logHeader) at its top and one line per camera whose serial number was
// written. Lines end with CR LF.
//
// The file is taken for our own use while a line is appended: an exclusive,
// non-waiting lock, refused when another process holds a lock on it or a
// spreadsheet has it open (its lock file lies beside it). The header and
// each line go out in one write and reach the disk before the call returns,
// so a crash never leaves half a line.
//
// The camera's texts in a line are made safe for the spreadsheets that read
// the log: a record stays one line of the same fields whatever bytes the
// camera holds, and no field is taken for a formula.
class CAdjustLog {
public:
    enum class Fault {
        kBusy,    // another program holds the file
        kFailed,  // it could not be created, read or written
    };
    using Result = CResultOf<void, Fault>;

    struct Record {
        int year = 0;
        int month = 0;  // 1..12
        int day = 0;
        int hour = 0;
        int minute = 0;
        std::string model;   // the camera's bytes
        std::string serial;  // the camera's bytes
        // Sensitivities, sub-voltage, four pixel gains; a value that could
        // not be read is an empty field.
        std::vector<std::optional<int>> values;
    };

    // The data line without its line end: every field ends with a comma.
    static std::string FormatLine(const Record& record);
    // A text field as it goes into a line. Bytes that are no character
    // (control bytes, and bytes that would start a two-byte Shift-JIS
    // character and so swallow the comma after them) become '?'; a field
    // that a spreadsheet would take for a formula gets a leading
    // apostrophe; a field with a comma or a double quote is quoted, its
    // quotes doubled. Any other text is written as it is.
    static std::string Field(const std::string& bytes);
    // The fields of one line as a spreadsheet reads them: quoted fields
    // lose their quotes, doubled quotes inside them become one.
    static std::vector<std::string> SplitLine(std::string_view line);
    // The part of a file name after its last backslash, as the log's
    // messages name it; the whole name when it has none.
    static std::string DisplayName(const std::string& fileName);
    // The lock file a spreadsheet keeps beside a file it has open.
    static std::string SpreadsheetLockFile(const std::string& fileName);

    explicit CAdjustLog(std::string fileName) : m_fileName(std::move(fileName)) {}
    // A header written into a log that then got no line is taken back: the
    // file is left as it was found.
    ~CAdjustLog();
    CAdjustLog(const CAdjustLog&) = delete;
    CAdjustLog& operator=(const CAdjustLog&) = delete;

    // Opens the file, creating it when missing and keeping what it holds,
    // and takes it for ourselves without waiting.
    Result Open();
    // Looks through the open file's lines after its header for one whose
    // serial-number field is serial, as a spreadsheet reads the fields: the
    // last such line's date and time, or none when no line holds serial.
    CResultOf<std::optional<std::string>, Fault> FindSerial(std::string_view serial);
    // Writes header and CR LF into a file that is still empty.
    Result WriteHeaderIfEmpty(std::string_view header);
    // Appends line and CR LF, on a line of its own: a file whose last line
    // lacks its line end gets one first. On a failed write the file is cut
    // back to where it ended before.
    Result Append(std::string_view line);

    // Why the last call failed with kFailed: the system's error number.
    int Error() const { return m_error; }
    // The system's words for Error() ("Is a directory").
    std::string ErrorText() const;
    // The last kBusy came from a spreadsheet's lock file, not from a lock
    // on the file itself.
    bool HeldBySpreadsheet() const { return m_spreadsheet; }
    // Where the file is, as a full path; the name as given while it is not
    // open.
    std::string Path() const;

private:
    Fault Fail(int error);
    Result WriteWhole(std::string_view text);

    std::string m_fileName;
    int m_fd = -1;
    int m_error = 0;
    bool m_spreadsheet = false;
    bool m_headerWritten = false;
    bool m_appended = false;
    bool m_reserved = false;  // room past the end taken while locked
};
