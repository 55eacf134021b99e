#pragma once

#include <string>
#include <string_view>
#include <vector>

// The adjustment log: one comma-separated file per camera family in the
// current directory, a Shift-JIS header line at its top and one line per
// camera whose serial number was written. Lines end with CR LF.
//
// The file is taken for our own use while a line is appended: an exclusive,
// non-waiting lock, refused when another process holds a lock on it or a
// spreadsheet has it open (its lock file lies beside it). The header and
// each line go out in one write and reach the disk before the call returns,
// so a crash never leaves half a line.
class CAdjustLog {
public:
    enum class Status {
        kOk,
        kBusy,    // another program holds the file
        kFailed,  // it could not be created, read or written
    };

    struct Record {
        int year = 0;
        int month = 0;  // 1..12
        int day = 0;
        int hour = 0;
        int minute = 0;
        std::string model;        // the camera's bytes
        std::string serial;       // the camera's bytes
        std::vector<int> values;  // sensitivities, sub-voltage, four pixel gains
    };

    static std::string FileName(int modelCode);
    static std::string_view Header(int modelCode);
    // The data line without its line end: every field ends with a comma.
    static std::string FormatLine(const Record& record);
    // The part of a file name after its last backslash, as the log's
    // messages name it; the whole name when it has none.
    static std::string DisplayName(const std::string& fileName);
    // The lock file a spreadsheet keeps beside a file it has open.
    static std::string SpreadsheetLockFile(const std::string& fileName);

    explicit CAdjustLog(std::string fileName) : m_fileName(std::move(fileName)) {}
    ~CAdjustLog();
    CAdjustLog(const CAdjustLog&) = delete;
    CAdjustLog& operator=(const CAdjustLog&) = delete;

    // Opens the file, creating it when missing and keeping what it holds,
    // and takes it for ourselves without waiting.
    Status Open();
    // Writes header and CR LF into a file that is still empty.
    Status WriteHeaderIfEmpty(std::string_view header);
    // Appends line and CR LF; on a failed write the file is cut back to
    // where it ended before.
    Status Append(std::string_view line);

private:
    Status WriteWhole(std::string_view text);

    std::string m_fileName;
    int m_fd = -1;
};
