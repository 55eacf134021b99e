#include "adjust/adjust_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// More than the header and a line with the longest camera texts take.
constexpr off_t kLineRoom = 4096;

// The camera's information bytes are single-byte characters: ASCII and
// the half-width katakana. Anything else is no character there, and in
// Shift-JIS most of it would begin a two-byte character.
bool IsCharacter(unsigned char byte) {
    return (byte >= 0x20 && byte < 0x7F) || (byte >= 0xA1 && byte <= 0xDF);
}

// What a spreadsheet takes for the start of a formula.
bool StartsFormula(char first) {
    return first == '=' || first == '+' || first == '-' || first == '@';
}

}  // namespace

std::string CAdjustLog::FormatLine(const Record& record) {
    char field[64];
    std::snprintf(field, sizeof field, "%4d.%2d.%2d %d:%d,", record.year, record.month, record.day,
                  record.hour, record.minute);
    std::string line = field;
    line += Field(record.model) + ",";
    line += Field(record.serial) + ",";
    for (const std::optional<int>& value : record.values) {
        line += (value ? std::to_string(*value) : std::string()) + ",";
    }
    return line;
}

std::string CAdjustLog::Field(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() + 3);
    bool quote = false;
    for (char c : bytes) {
        if (!IsCharacter(static_cast<unsigned char>(c))) {
            c = '?';
        }
        if (c == ',' || c == '"') {
            quote = true;
        }
        text += c;
        if (c == '"') {
            text += '"';
        }
    }
    if (!text.empty() && StartsFormula(text.front())) {
        text.insert(text.begin(), '\'');
    }
    return quote ? "\"" + text + "\"" : text;
}

std::vector<std::string> CAdjustLog::SplitLine(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string CAdjustLog::DisplayName(const std::string& fileName) {
    const size_t slash = fileName.rfind('\\');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

std::string CAdjustLog::SpreadsheetLockFile(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    return folder + ".~lock." + name + "#";
}

CAdjustLog::~CAdjustLog() {
    // Still ours: no one else can have written to it since.
    if (m_fd >= 0 && m_headerWritten && !m_appended && ftruncate(m_fd, 0) == 0) {
        fsync(m_fd);
    }
    // The room reserved past the end goes back with a cut at the end, made
    // only while the file is ours.
    struct stat info {};
    if (m_fd >= 0 && m_reserved && fstat(m_fd, &info) == 0) {
        (void)!ftruncate(m_fd, info.st_size);
    }
    // Closing the file gives up both locks.
    if (m_fd >= 0) {
        close(m_fd);
    }
}

CAdjustLog::Fault CAdjustLog::Fail(int error) {
    m_error = error;
    return Fault::kFailed;
}

std::string CAdjustLog::ErrorText() const {
    return std::generic_category().message(m_error);
}

std::string CAdjustLog::Path() const {
    char path[PATH_MAX];
    if (m_fd >= 0 && realpath(m_fileName.c_str(), path) != nullptr) {
        return path;
    }
    return m_fileName;
}

CAdjustLog::Result CAdjustLog::Open() {
    m_spreadsheet = false;
    struct stat info {};
    if (lstat(SpreadsheetLockFile(m_fileName).c_str(), &info) == 0) {
        m_spreadsheet = true;
        return Fault::kBusy;
    }
    m_fd = open(m_fileName.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        return Fail(errno);
    }
    // Only a regular file is a log: a pipe or a device would take the line
    // and keep nothing.
    if (fstat(m_fd, &info) != 0) {
        return Fail(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        close(m_fd);
        m_fd = -1;
        return Fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    }
    // Programs lock files in one of two ways, which do not see each other:
    // ask for both. A file system without locks leaves the file to us.
    if (flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return Fault::kBusy;
    }
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    if (fcntl(m_fd, F_SETLK, &range) != 0 && (errno == EACCES || errno == EAGAIN)) {
        return Fault::kBusy;
    }
    // Room for a line is taken now, while the camera has no number yet: a
    // disk that fills up in between must not leave a number without its
    // line. A file system that cannot reserve simply does not.
    if (fstat(m_fd, &info) != 0) {
        return Fail(errno);
    }
    if (fallocate(m_fd, FALLOC_FL_KEEP_SIZE, info.st_size, kLineRoom) == 0) {
        m_reserved = true;
    } else if (errno != EOPNOTSUPP && errno != ENOSYS) {
        return Fail(errno);
    }
    return {};
}

CResultOf<std::optional<std::string>, CAdjustLog::Fault> CAdjustLog::FindSerial(
    std::string_view serial) {
    constexpr size_t kSerialField = 2;
    std::optional<std::string> loggedAt;
    if (m_fd < 0) {
        return Fail(EBADF);
    }
    std::string text;
    char block[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = pread(m_fd, block, sizeof block, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Fail(errno);
        }
        if (got == 0) {
            break;
        }
        text.append(block, static_cast<size_t>(got));
        offset += got;
    }
    // The first line is the header, whatever it holds.
    size_t start = text.find('\n');
    while (start != std::string::npos && ++start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string> fields = SplitLine(line);
        if (fields.size() > kSerialField && fields[kSerialField] == serial) {
            loggedAt = fields[0];
        }
        start = end;
    }
    return loggedAt;
}

CAdjustLog::Result CAdjustLog::WriteHeaderIfEmpty(std::string_view header) {
    struct stat info {};
    if (m_fd < 0) {
        return Fail(EBADF);
    }
    if (fstat(m_fd, &info) != 0) {
        return Fail(errno);
    }
    if (info.st_size != 0) {
        return {};
    }
    Result written = WriteWhole(std::string(header) + std::string(kLineEnd));
    m_headerWritten = written.Ok();
    return written;
}

CAdjustLog::Result CAdjustLog::Append(std::string_view line) {
    struct stat info {};
    if (m_fd < 0) {
        return Fail(EBADF);
    }
    if (fstat(m_fd, &info) != 0) {
        return Fail(errno);
    }
    // A last line without its line end (cut short, or typed by hand) would
    // take the new record into it. A line that ends in LF alone is ended.
    // Built by appending: g++ 12 at -O3 takes an assignment to the empty
    // string for an overlapping copy (-Wrestrict).
    std::string_view missingEnd;
    if (info.st_size > 0) {
        char last = 0;
        ssize_t got = -1;
        do {
            got = pread(m_fd, &last, 1, info.st_size - 1);
        } while (got < 0 && errno == EINTR);
        if (got != 1) {
            return Fail(got < 0 ? errno : EIO);
        }
        if (last == '\r') {
            missingEnd = "\n";
        } else if (last != '\n') {
            missingEnd = kLineEnd;
        }
    }
    std::string text(missingEnd);
    text += line;
    text += kLineEnd;
    Result written = WriteWhole(text);
    m_appended = m_appended || written.Ok();
    return written;
}

CAdjustLog::Result CAdjustLog::WriteWhole(std::string_view text) {
    struct stat info {};
    if (m_fd < 0) {
        return Fail(EBADF);
    }
    if (fstat(m_fd, &info) != 0) {
        return Fail(errno);
    }
    ssize_t written = -1;
    do {
        written = write(m_fd, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    // A write that stopped short ran out of room.
    int error = written < 0 ? errno : ENOSPC;
    const bool whole = written == static_cast<ssize_t>(text.size());
    if (whole) {
        if (fsync(m_fd) == 0) {
            return {};
        }
        error = errno;
    }
    // Whatever part of it arrived goes again.
    if (ftruncate(m_fd, info.st_size) == 0) {
        fsync(m_fd);
    }
    return Fail(error);
}
