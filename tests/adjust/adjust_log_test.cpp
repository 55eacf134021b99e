#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "adjust/adjust_log.h"
#include "camera/camera_model.h"
#include "scratch_folder.h"
#include "scratch_mount.h"

namespace {

using Fault = CAdjustLog::Fault;

// No fault for a call that went through; gtest prints both sides.
std::optional<Fault> FaultOf(const CAdjustLog::Result& result) {
    return result ? std::nullopt : std::optional<Fault>(result.Error());
}

std::string ToShiftJis(const std::string& utf8) {
    iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return "(no converter)";
    }
    std::string in = utf8;
    std::string out(in.size() * 2, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) {
        return "(not convertible)";
    }
    out.resize(out.size() - outLeft);
    return out;
}

TEST(AdjustLogTest, OneFilePerFamilyWithItsShiftJisHeader) {
    const std::string two =
        "日時,機種名,シリアルNo.,標準感度1,標準感度2,サブ電圧,Rピクセルゲイン,GRピクセルゲイン,"
        "GBピクセルゲイン,Bピクセルゲイン";
    const std::string one =
        "日時,機種名,シリアルNo.,標準感度,サブ電圧,Rピクセルゲイン,GRピクセルゲイン,"
        "GBピクセルゲイン,Bピクセルゲイン";
    EXPECT_EQ(std::string(CameraModel::Of(kModelLM730).logFile), "./WX-LM730_AdjustData.csv");
    EXPECT_EQ(std::string(CameraModel::Of(kModelLM410).logFile), "./WX-LM410_260_AdjustData.csv");
    EXPECT_EQ(std::string(CameraModel::Of(kModelLM260).logFile), "./WX-LM410_260_AdjustData.csv");
    EXPECT_EQ(std::string(CameraModel::Of(kModelLM730).logHeader), ToShiftJis(two));
    EXPECT_EQ(std::string(CameraModel::Of(kModelLM410).logHeader), ToShiftJis(one));
    EXPECT_EQ(std::string(CameraModel::Of(kModelLM260).logHeader), ToShiftJis(one));
}

TEST(AdjustLogTest, DataLineFieldsEachEndWithAComma) {
    CAdjustLog::Record record;
    record.year = 2026;
    record.month = 12;
    record.day = 7;
    record.hour = 9;
    record.minute = 5;
    record.model = "WX-LM410PCL";
    record.serial = "1234567";
    record.values = {512, 167, 2100, 1024, 1040, 2900};
    EXPECT_EQ(CAdjustLog::FormatLine(record),
              "2026.12. 7 9:5,WX-LM410PCL,1234567,512,167,2100,1024,1040,2900,");
    record.month = 3;
    record.day = 28;
    record.hour = 23;
    record.minute = 59;
    record.model = "WX-LM730PCL";
    record.serial = "12X34567";
    record.values = {500, 510, 170, 1, 2, 3, 4};
    EXPECT_EQ(CAdjustLog::FormatLine(record),
              "2026. 3.28 23:59,WX-LM730PCL,12X34567,500,510,170,1,2,3,4,");
}

// The camera's texts go into a line as fields that stay fields: no line
// end, no column of their own, no formula.
TEST(AdjustLogTest, CameraTextsStayOneFieldAndNeverAFormula) {
    struct Case {
        std::string bytes;
        std::string field;
    };
    const Case cases[] = {
        {"WX-LM410PCL", "WX-LM410PCL"},
        {"12X34567", "12X34567"},
        {"", ""},
        {"A,B", "\"A,B\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"A,\"B\r\n=1+2", "\"A,\"\"B?\?=1+2\""},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-LM", "'-LM"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=A1,B1", "\"'=A1,B1\""},
        {"x=1", "x=1"},
        // A tab or line end before the formula is no way round the rule.
        {"\t=1", "?=1"},
        {std::string("1\0"
                     "2",
                     3),
         "1?2"},
        // Half-width katakana are characters; a byte that would start a
        // two-byte Shift-JIS character and eat the comma is not.
        {"\xB6\xD2\xD7", "\xB6\xD2\xD7"},
        {"AB\x81", "AB?"},
        {"\x7F\xFF\xA0", "???"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAdjustLog::Field(c.bytes), c.field) << c.bytes;
    }
    CAdjustLog::Record record{2026, 12, 7, 9, 5, "A,\"B\r\n=1+2", "=1234567", {512, 167}};
    EXPECT_EQ(CAdjustLog::FormatLine(record),
              "2026.12. 7 9:5,\"A,\"\"B?\?=1+2\",'=1234567,512,167,");
    // A value that could not be read is an empty field, never a guess.
    record.values = {512, std::nullopt, 1024};
    record.model = "WX-LM410PCL";
    record.serial = "1234567";
    EXPECT_EQ(CAdjustLog::FormatLine(record), "2026.12. 7 9:5,WX-LM410PCL,1234567,512,,1024,");
}

TEST(AdjustLogTest, MessagesNameTheFileAfterItsLastBackslash) {
    EXPECT_EQ(CAdjustLog::DisplayName("./WX-LM730_AdjustData.csv"), "./WX-LM730_AdjustData.csv");
    EXPECT_EQ(CAdjustLog::DisplayName("C:\\log\\WX-LM730_AdjustData.csv"),
              "WX-LM730_AdjustData.csv");
    EXPECT_EQ(CAdjustLog::SpreadsheetLockFile("./WX-LM730_AdjustData.csv"),
              "./.~lock.WX-LM730_AdjustData.csv#");
    EXPECT_EQ(CAdjustLog::SpreadsheetLockFile("log.csv"), ".~lock.log.csv#");
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.Ok()); }

    std::string Contents() const {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Put(const std::string& bytes) const { std::ofstream(m_path, std::ios::binary) << bytes; }
    bool Exists() const { return access(m_path.c_str(), F_OK) == 0; }

    // Header and line as the window appends them.
    CAdjustLog::Result Append(const std::string& line) {
        CAdjustLog log(m_path);
        CAdjustLog::Result result = log.Open();
        if (result) {
            result = log.WriteHeaderIfEmpty("HEAD");
        }
        if (result) {
            result = log.Append(line);
        }
        return result;
    }

    const ScratchFolder m_scratch{"adjust-log"};
    const std::string& m_folder = m_scratch.Dir();
    const std::string m_path = m_scratch.Path("WX-LM730_AdjustData.csv");
};

TEST_F(LogFileTest, AMissingOrEmptyFileGetsTheHeaderFirst) {
    ASSERT_TRUE(Append("a,"));
    ASSERT_TRUE(Append("b,"));
    EXPECT_EQ(Contents(), "HEAD\r\na,\r\nb,\r\n");
    Put("");
    ASSERT_TRUE(Append("c,"));
    EXPECT_EQ(Contents(), "HEAD\r\nc,\r\n");
    // Any content at all counts as a log with its header.
    Put("x");
    ASSERT_TRUE(Append("d,"));
    EXPECT_EQ(Contents(), "x\r\nd,\r\n");
    // A header whose line never came (the camera refused the number) is
    // taken back.
    Put("");
    {
        CAdjustLog log(m_path);
        ASSERT_TRUE(log.Open());
        ASSERT_TRUE(log.WriteHeaderIfEmpty("HEAD"));
    }
    EXPECT_EQ(Contents(), "");
}

// A last line without its line end (cut short, or typed by hand in an
// editor) does not take the new record into it.
TEST_F(LogFileTest, ANewRecordStartsOnALineOfItsOwn) {
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"HEAD\r\nold,\r\n", "HEAD\r\nold,\r\nnew,\r\n"},
        {"HEAD\r\nold,", "HEAD\r\nold,\r\nnew,\r\n"},
        {"HEAD", "HEAD\r\nnew,\r\n"},
        {"HEAD\r\nold,\r", "HEAD\r\nold,\r\nnew,\r\n"},
        {"HEAD\nold,\n", "HEAD\nold,\nnew,\r\n"},
    };
    for (const Case& c : cases) {
        Put(c.before);
        ASSERT_TRUE(Append("new,"));
        EXPECT_EQ(Contents(), c.after) << c.before;
    }
}

// A serial number counts as logged only in the serial-number column, read
// as a spreadsheet reads it; the latest line's time is the one told.
TEST_F(LogFileTest, ALoggedSerialNumberIsFoundInItsOwnColumn) {
    Put("HEAD,x,7654321,\r\n"
        "2026.12. 7 9:5,WX-LM410PCL,1234567,512,\r\n"
        "2026.12. 8 10:15,7654321,1111111,512,\r\n"
        "2026.12. 9 8:0,\"WX,LM\",\"2222222\",512,\r\n"
        "2026.12.10 7:30,WX-LM410PCL,1234567,513,\n"
        "2026.12.11 6:45,WX-LM410PCL,12345678,");
    struct Case {
        const char* serial;
        std::optional<std::string> loggedAt;
    };
    const Case cases[] = {
        {"1234567", "2026.12.10 7:30"},  {"2222222", "2026.12. 9 8:0"},
        {"12345678", "2026.12.11 6:45"}, {"7654321", std::nullopt},
        {"123456", std::nullopt},
    };
    CAdjustLog log(m_path);
    ASSERT_TRUE(log.Open());
    for (const Case& c : cases) {
        const auto loggedAt = log.FindSerial(c.serial);
        ASSERT_TRUE(loggedAt) << c.serial;
        EXPECT_EQ(loggedAt.Value(), c.loggedAt) << c.serial;
    }
}

// Why a log cannot be written is what the system says, not a guess that
// another program holds it.
TEST_F(LogFileTest, AFailureSaysWhatTheSystemSaid) {
    ASSERT_EQ(mkdir(m_path.c_str(), 0755), 0);
    CAdjustLog folder(m_path);
    EXPECT_EQ(FaultOf(folder.Open()), Fault::kFailed);
    EXPECT_EQ(folder.Error(), EISDIR);
    EXPECT_EQ(folder.ErrorText(), "Is a directory");
    EXPECT_FALSE(folder.HeldBySpreadsheet());
    ASSERT_EQ(rmdir(m_path.c_str()), 0);

    CAdjustLog missing(m_folder + "/no-such-folder/log.csv");
    EXPECT_EQ(FaultOf(missing.Open()), Fault::kFailed);
    EXPECT_EQ(missing.ErrorText(), "No such file or directory");

    // A spreadsheet's lock file is told apart from a lock on the file.
    std::ofstream(CAdjustLog::SpreadsheetLockFile(m_path)) << "user,host;";
    CAdjustLog held(m_path);
    EXPECT_EQ(FaultOf(held.Open()), Fault::kBusy);
    EXPECT_TRUE(held.HeldBySpreadsheet());
    unlink(CAdjustLog::SpreadsheetLockFile(m_path).c_str());

    // Opened, the log names itself by its full path.
    CAdjustLog log(m_path);
    ASSERT_TRUE(log.Open());
    char real[PATH_MAX];
    ASSERT_NE(realpath(m_path.c_str(), real), nullptr);
    EXPECT_EQ(log.Path(), real);
}

// A full disk is found when the log is opened, before anything else
// happens; a line longer than the room taken then fails whole.
TEST_F(LogFileTest, AFullDiskKeepsTheLogWholeAndSaysSo) {
    ScratchMount disk;
    if (!disk.IsMounted()) {
        GTEST_SKIP() << disk.Reason();
    }
    const std::string path = disk.Path("log.csv");
    auto contents = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::ofstream(path, std::ios::binary) << "HEAD\r\nold,\r\n";
    {
        CAdjustLog log(path);
        ASSERT_TRUE(log.Open());
        ASSERT_TRUE(disk.Fill());
        EXPECT_EQ(FaultOf(log.Append(std::string(64 * 1024, 'x'))), Fault::kFailed);
        EXPECT_EQ(log.ErrorText(), "No space left on device");
        // The room it took is still there for a line.
        EXPECT_TRUE(log.Append("new,"));
    }
    EXPECT_EQ(contents(), "HEAD\r\nold,\r\nnew,\r\n");
    // What it did not use went back; taken too, no room is left.
    ASSERT_TRUE(disk.Fill());
    CAdjustLog log(path);
    EXPECT_EQ(FaultOf(log.Open()), Fault::kFailed);
    EXPECT_EQ(log.ErrorText(), "No space left on device");
    EXPECT_EQ(contents(), "HEAD\r\nold,\r\nnew,\r\n");
}

TEST_F(LogFileTest, AFileAnotherProgramHoldsIsLeftAlone) {
    enum class Holder { kFlock, kRecordLock, kSpreadsheet };
    for (Holder holder : {Holder::kFlock, Holder::kRecordLock, Holder::kSpreadsheet}) {
        Put("HEAD\r\nold,\r\n");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        int release[2];
        ASSERT_EQ(pipe(release), 0);
        pid_t child = -1;
        if (holder == Holder::kSpreadsheet) {
            std::ofstream(CAdjustLog::SpreadsheetLockFile(m_path)) << "user,host;";
        } else {
            // Another process takes the file and keeps it until told.
            child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const int fd = open(m_path.c_str(), O_RDWR);
                bool locked = false;
                if (holder == Holder::kFlock) {
                    locked = flock(fd, LOCK_EX) == 0;
                } else {
                    struct flock range {};
                    range.l_type = F_WRLCK;
                    range.l_whence = SEEK_SET;
                    locked = fcntl(fd, F_SETLK, &range) == 0;
                }
                char byte = locked ? 'y' : 'n';
                (void)!write(ready[1], &byte, 1);
                (void)!read(release[0], &byte, 1);
                _exit(0);
            }
            char byte = 0;
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
            ASSERT_EQ(byte, 'y');
        }
        EXPECT_EQ(FaultOf(Append("new,")), Fault::kBusy) << static_cast<int>(holder);
        EXPECT_EQ(Contents(), "HEAD\r\nold,\r\n") << static_cast<int>(holder);
        if (child > 0) {
            (void)!write(release[1], "x", 1);
            waitpid(child, nullptr, 0);
        }
        unlink(CAdjustLog::SpreadsheetLockFile(m_path).c_str());
        for (int fd : {ready[0], ready[1], release[0], release[1]}) {
            close(fd);
        }
        // Once it is let go the line goes in.
        EXPECT_TRUE(Append("new,"));
        EXPECT_EQ(Contents(), "HEAD\r\nold,\r\nnew,\r\n");
    }
}

// Two programs writing serial numbers into one log at the same moment: each
// write either adds its one whole line or, while the other holds the file,
// adds nothing and says so (the operator then writes again). The header is
// written once, and no line is torn, doubled or lost.
TEST_F(LogFileTest, TwoProgramsAppendingAtOnceEachAddWholeLines) {
    constexpr int kWrites = 40;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = fork();
        ASSERT_GE(children[who], 0);
        if (children[who] != 0) {
            continue;
        }
        char go;
        if (read(start[0], &go, 1) != 1) {
            _exit(100);
        }
        int busy = 0;
        for (int i = 0; i < kWrites; ++i) {
            CAdjustLog::Record record{2026, 12, 7, 9, 5, "WX-LM410PCL", "", {512, 167, 1024}};
            record.serial = std::to_string(who) + "00" + std::to_string(1000 + i);
            const std::string line = CAdjustLog::FormatLine(record);
            CAdjustLog::Result appended = Append(line);
            while (FaultOf(appended) == Fault::kBusy) {
                ++busy;
                usleep(100);
                appended = Append(line);
            }
            if (!appended) {
                _exit(101);
            }
        }
        // How often the other program had the file: the two did meet.
        std::printf("program %d found the log busy %d times\n", who, busy);
        std::fflush(stdout);
        _exit(0);
    }
    ASSERT_EQ(write(start[1], "gg", 2), 2);
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    close(start[0]);
    close(start[1]);

    std::istringstream log(Contents());
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_EQ(line, "HEAD\r");
    std::set<std::string> seen;
    int lines = 0;
    while (std::getline(log, line)) {
        ++lines;
        ASSERT_TRUE(!line.empty() && line.back() == '\r') << "line " << lines << " torn: " << line;
        line.pop_back();
        ASSERT_EQ(line.substr(0, 27), "2026.12. 7 9:5,WX-LM410PCL,") << line;
        ASSERT_EQ(line.substr(line.size() - 14), ",512,167,1024,") << line;
        EXPECT_TRUE(seen.insert(line).second) << "twice: " << line;
    }
    EXPECT_EQ(lines, 2 * kWrites);
    for (int who = 0; who < 2; ++who) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string serial = std::to_string(who) + "00" + std::to_string(1000 + i);
            EXPECT_EQ(seen.count("2026.12. 7 9:5,WX-LM410PCL," + serial + ",512,167,1024,"), 1u)
                << serial;
        }
    }
}

TEST_F(LogFileTest, ASpreadsheetLockBesideAMissingFileCreatesNothing) {
    std::ofstream(CAdjustLog::SpreadsheetLockFile(m_path)) << "user,host;";
    EXPECT_EQ(FaultOf(Append("a,")), Fault::kBusy);
    EXPECT_FALSE(Exists());
}

TEST_F(LogFileTest, AFileThatCannotBeCreatedFails) {
    CAdjustLog log(m_folder + "/no-such-folder/log.csv");
    EXPECT_EQ(FaultOf(log.Open()), Fault::kFailed);
    EXPECT_EQ(FaultOf(log.Append("a,")), Fault::kFailed);
}

}  // namespace
