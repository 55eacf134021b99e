#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "adjust/adjust_log.h"
#include "adjust_fixture.h"
#include "camera/camera.h"
#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "comm/command_message.h"
#include "framework/win_app.h"
#include "resources/resource_ids.h"
#include "scratch_mount.h"

namespace {

using namespace res::adjust;

class SerialTest : public AdjustTest {
protected:
    void Press(int id) { window->Controls().Button(id)->click(); }

    // The text the camera's information block holds from register first on.
    std::string Stored(int first, int registers) {
        std::string text;
        for (int i = 0; i < registers; ++i) {
            const sim::RegisterBytes bytes =
                Core().GetRaw(1, 0x10, static_cast<uint8_t>(first + i));
            text += static_cast<char>(bytes[0]);
            text += static_cast<char>(bytes[1]);
        }
        return text;
    }
    std::string LogFile(int model) {
        std::ifstream in(CameraModel::Of(model).logFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Types into the serial-number field and presses WRITE.
    void Write(bool eight, const char* text) {
        Press(eight ? IDC_EIGHT_DIGIT : IDC_SEVEN_DIGIT);
        window->Controls().SetText(IDC_SERIAL_EDIT, text);
        Sent();
        Press(IDC_WRITE_SERIAL);
    }
};

// The value a setting's register holds in the camera, in the program's
// byte order.
std::string Held(sim::CameraCore& core, int setting) {
    const SettingRow& row = GetSettingRow(setting);
    return core.GetHex(1, row.writeCode, row.address);
}

std::string Encoded(int setting, int value) {
    const SettingRow& row = GetSettingRow(setting);
    return CCommandMessage::Format(RegisterMemory::kStored, row.writeCode, row.address, row.minimum,
                                   row.maximum, value)
        .substr(8);
}

TEST_F(SerialTest, ReadAndResetPutsThePictureBackAndShowsTheInformation) {
    StartCamera(260);
    OpenWindow();
    // The camera as a customer left it, and as the adjustment left it.
    Core().SetRaw(1, 0x01, 0x23, {1, 0, 0});        // GAMMA ON
    Core().SetRaw(1, 0x01, 0x17, {90, 0, 0});       // BLACK LEVEL
    Core().SetRaw(1, 0x01, 0x1C, {0x02, 0x10, 0});  // ADJUST GAIN LEFT 528
    Core().SetRaw(1, 0x01, 0x77, {170, 0, 0});      // SUB-V
    Sent();
    EXPECT_EQ(Text(IDC_VENDOR_NAME), "****************");
    EXPECT_EQ(Text(IDC_MODEL_NAME), "*****************");
    EXPECT_EQ(Text(IDC_SERIAL_NUMBER), "********");
    EXPECT_EQ(Text(IDC_VERSION), "******");

    // Every picture setting goes: the operator is asked first, No is what
    // Enter and Escape answer, and no sends nothing.
    boxes.QueueAnswer(res::IDNO);
    Press(IDC_READ_RESET);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Buttons(), MB_YESNO);
    EXPECT_EQ(boxes.Boxes()[0].DefaultButton(), res::IDNO);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("READ & RESET sets every picture setting"))
        << boxes.Boxes()[0].text.toStdString();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(window->Outcome(), "");
    EXPECT_EQ(Text(IDC_MODEL_NAME), "*****************");
    boxes.Clear();

    Press(IDC_READ_RESET);
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "the question, and nothing more";
    boxes.Clear();
    const std::vector<std::string> sent = Sent();
    // Out of the adjust mode first, then the information block, then the
    // 46 ordinary settings.
    ASSERT_EQ(sent.size(), 13u + 22u + 46u);
    EXPECT_EQ(sent[2], "00FF0163000000");
    EXPECT_EQ(sent[13], "01FF9000000000");
    EXPECT_EQ(sent[34], "01FF9015000000");
    EXPECT_EQ(sent[35].substr(0, 8), "01FF0102");  // setting 0
    EXPECT_TRUE(boxes.Boxes().empty());
    for (int setting = 0; setting <= 47; ++setting) {
        if (setting == 15 || setting == 16) {
            continue;
        }
        EXPECT_EQ(Held(Core(), setting), Encoded(setting, session->Image().GetDefault(setting)))
            << setting;
    }
    EXPECT_EQ(Held(Core(), 15), Encoded(15, 528));
    EXPECT_EQ(Held(Core(), 48), Encoded(48, 170));
    EXPECT_EQ(Text(IDC_VENDOR_NAME), "CORVALA");
    EXPECT_EQ(Text(IDC_MODEL_NAME), "WX-LM260PCL");
    EXPECT_EQ(Text(IDC_SERIAL_NUMBER), "1234567");
    EXPECT_EQ(Text(IDC_VERSION), "1.1.0.7");
    // A seven-character serial number leaves the 7/8 choice as it was.
    EXPECT_TRUE(window->Controls().IsChecked(IDC_EIGHT_DIGIT));
    EXPECT_EQ(Core().GetRaw(0, 0x01, 0x63)[0], 0);
}

TEST_F(SerialTest, TheSpecialVariantGetsItsOwnPicture) {
    struct Value {
        int setting;
        int value;
    };
    const Value special[] = {{3, 2},    {14, 115}, {20, 1},   {21, 128}, {23, 1},
                             {24, 13},  {28, 1},   {30, 138}, {32, 170}, {34, 170},
                             {36, 158}, {38, 95},  {40, 118}};
    for (const char* name : {"WX-LM410SCL-S2", "WX-LM410SCL-S"}) {
        SCOPED_TRACE(name);
        const bool isSpecial = std::string(name) == "WX-LM410SCL-S2";
        StartCamera(410, name);
        OpenWindow();
        Press(IDC_READ_RESET);
        EXPECT_EQ(Text(IDC_MODEL_NAME), name);
        for (const Value& v : special) {
            const int value = isSpecial ? v.value : session->Image().GetDefault(v.setting);
            EXPECT_EQ(Held(Core(), v.setting), Encoded(v.setting, value)) << v.setting;
        }
        StopCamera();
    }
}

TEST_F(SerialTest, AFailingReadStopsTheResetBeforeAnyWrite) {
    StartCamera(260);
    OpenWindow();
    Sent();
    std::string error;
    // The restore's 13 writes and five reads, then nothing.
    ASSERT_TRUE(Core().SetFaults("drop-after=18", &error));
    Press(IDC_READ_RESET);
    EXPECT_EQ(Sent().size(), 18u);
    // The question, then the one report.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(Text(IDC_MODEL_NAME), "*****************");
}

// The window itself says how READ & RESET ended, under its buttons: the
// main window's status bar lies behind it.
TEST_F(SerialTest, TheStatusLineSaysHowReadAndResetEnded) {
    struct Case {
        const char* faults;
        bool stop;
        const char* outcome;
    };
    const Case cases[] = {
        {"", false, "READ & RESET done: the picture settings are at their factory values."},
        {"drop-after=18", false,
         "READ & RESET failed while reading the camera: nothing was reset."},
        // The restore's 13 writes, the 22 reads and five of the 46 writes.
        {"drop-after=40", false, "READ & RESET failed: 5 of 46 settings were reset."},
        {"silent", true, "READ & RESET stopped while reading the camera: nothing was reset."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        StartCamera(260);
        OpenWindow();
        std::string error;
        ASSERT_TRUE(Core().SetFaults(c.faults, &error)) << error;
        if (c.stop) {
            // The person's Stop, as soon as the reset waits for the camera.
            QTimer::singleShot(0, window.get(), [this] { session->RequestStop(); });
        }
        Press(IDC_READ_RESET);
        EXPECT_EQ(window->Outcome(), c.outcome);
        EXPECT_EQ(Text(IDC_ADJUST_STATUS), c.outcome);
        EXPECT_EQ(window->Controls().AccessibleName(IDC_ADJUST_STATUS), c.outcome);
        StopCamera();
    }
}

TEST_F(SerialTest, AnEighthDigitChoosesEightCharacters) {
    sim::CameraConfig config;
    config.model = 730;
    config.serialNumber = "12X34567";
    StartCamera(config);
    OpenWindow();
    Press(IDC_SEVEN_DIGIT);
    Press(IDC_READ_RESET);
    EXPECT_EQ(Text(IDC_SERIAL_NUMBER), "12X34567");
    EXPECT_TRUE(window->Controls().IsChecked(IDC_EIGHT_DIGIT));
    EXPECT_FALSE(window->Controls().IsChecked(IDC_SEVEN_DIGIT));
    EXPECT_TRUE(window->EightDigit());
}

TEST_F(SerialTest, WritingChecksTheNumberThenStoresItAndLogsIt) {
    StartCamera(260);
    OpenWindow();
    Press(IDC_READ_RESET);
    const std::string bad = "シリアルナンバを書き込めませんでした.\n数値を入力してください. ";
    struct Case {
        bool eight;
        const char* text;
        std::string box;  // empty: written and logged
        std::string stored;
    };
    const Case cases[] = {
        {true, "12X34567", "", "12X34567"},
        {true, "1X234567", bad, "12X34567"},
        {true, "12x34567", bad, "12X34567"},
        {true, "1234567", "シリアルナンバを書き込めませんでした.\n8 桁の数字を入力してください. ",
         "12X34567"},
        {false, "123456", "シリアルナンバを書き込めませんでした.\n7 桁の数字を入力してください. ",
         "12X34567"},
        {false, "１２３４５６７", bad, "12X34567"},
        {false, "7654321", "", std::string("7654321\0", 8)},
    };
    int lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.Clear();
        Write(c.eight, c.text);
        const std::vector<std::string> sent = Sent();
        ASSERT_FALSE(sent.empty());
        // The factory access comes first, whatever follows.
        EXPECT_EQ(sent[0], "01FF01605A3C00");
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
            ++lines;
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text.toStdString(), c.box);
            EXPECT_EQ(boxes.Boxes()[0].caption, CWinApp::AppName());
            EXPECT_EQ(sent.size(), 1u);
        }
        EXPECT_EQ(Stored(0x10, 4), c.stored);
    }
    // Setting 72 holds the seventh digit alone after a seven-digit write.
    EXPECT_EQ(Core().GetHex(1, 0x10, 0x13), "310000");

    const std::string log = LogFile(kModelLM260);
    const std::string header(CameraModel::Of(kModelLM260).logHeader);
    ASSERT_EQ(log.substr(0, header.size() + 2), header + "\r\n");
    const QStringList rows =
        QString::fromLatin1(log.substr(header.size() + 2)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), lines);
    // Date and time, model, serial number as the camera holds it, the
    // sensitivity, SUB-V and the four pixel gains, each with its comma.
    const QRegularExpression line(
        R"(^\d{4}\.[ 1]\d\.[ 123]\d \d{1,2}:\d{1,2},WX-LM260PCL,(\w+),0,167,1024,1024,1024,1024,$)");
    const char* serials[] = {"12X34567", "7654321"};
    for (int i = 0; i < lines; ++i) {
        const QRegularExpressionMatch match = line.match(rows[i]);
        ASSERT_TRUE(match.hasMatch()) << rows[i].toStdString();
        EXPECT_EQ(match.captured(1), serials[i]);
    }
    // Every line ends with CR LF.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), lines + 1);
    EXPECT_EQ(QString::fromLatin1(log).count("\r\n"), lines + 1);
}

TEST_F(SerialTest, ARefusedFactoryAccessWritesNothing) {
    StartCamera(730);
    OpenWindow();
    std::string error;
    ASSERT_TRUE(Core().SetFaults("bad-ack=4", &error));
    Write(true, "12345678");
    EXPECT_TRUE(Sent().empty());
    // One box: the window's own words, the camera's failure behind them.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "This camera is not written the Serial Number.\nPlease tell design engineer.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "WX-LMXXPCL/SCL");
    EXPECT_TRUE(boxes.Boxes()[0].detail.startsWith("ERROR - "));
    EXPECT_EQ(LogFile(kModelLM730), "");
    EXPECT_EQ(window->Outcome(),
              "WRITE failed: the camera refused the factory access; nothing written.");
}

// A number the camera took only in part gets no line, and the window says
// so; a Stop before the camera had it says that it was stopped.
TEST_F(SerialTest, AWriteThatEndsEarlyLogsNothingAndSaysWhy) {
    struct Case {
        const char* faults;
        bool stop;
        const char* outcome;
    };
    const Case cases[] = {
        // The factory access and the first two characters.
        {"drop-after=2", false,
         "WRITE failed before serial number 7654321 was written whole; nothing logged."},
        {"silent", true,
         "WRITE stopped before serial number 7654321 was written whole; nothing logged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        StartCamera(410);
        OpenWindow();
        boxes.Clear();
        std::string error;
        ASSERT_TRUE(Core().SetFaults(c.faults, &error)) << error;
        if (c.stop) {
            QTimer::singleShot(0, window.get(), [this] { session->RequestStop(); });
        }
        Write(false, "7654321");
        EXPECT_EQ(window->Outcome(), c.outcome);
        EXPECT_EQ(LogFile(kModelLM410), "");
        // The failure's one report; a Stop is no failure to report.
        EXPECT_EQ(boxes.Boxes().size(), c.stop ? 0u : 1u) << testing::PrintToString(BoxTexts());
        StopCamera();
    }
}

// A serial number the family's log already holds is written again only on
// a yes, which is not the default; on a no nothing reaches the camera.
TEST_F(SerialTest, ANumberAlreadyLoggedIsWrittenAgainOnlyOnAYes) {
    StartCamera(410);
    OpenWindow();
    Write(false, "7654321");
    ASSERT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
    const std::string once = LogFile(kModelLM410);
    char real[PATH_MAX];
    ASSERT_NE(realpath(CameraModel::Of(kModelLM410).logFile, real), nullptr);
    const QRegularExpression logged(R"(\r\n(\d{4}\.[ \d]\d\.[ \d]\d \d+:\d+),[^,]*,7654321,)");
    const QRegularExpressionMatch first = logged.match(QString::fromLatin1(once));
    ASSERT_TRUE(first.hasMatch()) << once;

    // Another number, also in the other form, is no question.
    Write(true, "76543210");
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
    const std::string twice = LogFile(kModelLM410);

    struct Case {
        int answer;
        bool written;
    };
    for (const Case c : {Case{res::IDNO, false}, Case{res::IDYES, true}}) {
        SCOPED_TRACE(c.answer);
        boxes.Clear();
        boxes.QueueAnswer(c.answer);
        Write(false, "7654321");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const CMessageBoxRecorder::Box& box = boxes.Boxes()[0];
        EXPECT_EQ(box.Buttons(), MB_YESNO);
        EXPECT_EQ(box.DefaultButton(), res::IDNO);
        EXPECT_EQ(box.text, QString("Serial number 7654321 is already logged in %1 (%2).\n"
                                    "Write it to this camera as well, and log it again?")
                                .arg(real, first.captured(1)));
        const std::vector<std::string> sent = Sent();
        if (c.written) {
            EXPECT_FALSE(sent.empty());
            EXPECT_EQ(LogFile(kModelLM410).substr(0, twice.size()), twice);
            EXPECT_EQ(QString::fromLatin1(LogFile(kModelLM410)).count(",7654321,"), 2);
            EXPECT_EQ(
                window->Outcome(),
                QString("WRITE done: serial number 7654321 written and logged in %1").arg(real));
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(LogFile(kModelLM410), twice);
            EXPECT_EQ(window->Outcome(),
                      QString("WRITE: nothing written, serial number 7654321 is already logged "
                              "in %1")
                          .arg(real));
        }
    }
}

TEST_F(SerialTest, ALogAnotherProcessHoldsIsNamedAndLeftAlone) {
    StartCamera(730);
    OpenWindow();
    const std::string fileName = CameraModel::Of(kModelLM730).logFile;
    std::ofstream(fileName, std::ios::binary) << "head\r\n";
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(fileName.c_str(), O_RDONLY);
        char byte = flock(fd, LOCK_SH) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');

    const std::string before = Stored(0x10, 4);
    Write(true, "12X34567");
    (void)!write(release[1], "x", 1);
    waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        close(fd);
    }

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "./WX-LM730_AdjustData.csv is opend. Please close ./WX-LM730_AdjustData.csv");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Serial Number");
    EXPECT_EQ(LogFile(kModelLM730), "head\r\n");
    // The camera gets no number the log has no line for.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Stored(0x10, 4), before);
}

// A log that cannot take a line stops WRITE before anything reaches the
// camera, and the box says why in the system's words; only a file another
// program holds is "opend".
TEST_F(SerialTest, ALogThatCannotTakeALineKeepsTheNumberOutOfTheCamera) {
    StartCamera(410);
    OpenWindow();
    const std::string fileName = CameraModel::Of(kModelLM410).logFile;
    const std::string lockFile = CAdjustLog::SpreadsheetLockFile(fileName);
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string text;
    };
    const Case cases[] = {
        {"a folder", [&] { ASSERT_EQ(mkdir(fileName.c_str(), 0755), 0); },
         "./WX-LM410_260_AdjustData.csv cannot be written: Is a directory"},
        {"a link into a missing folder",
         [&] { ASSERT_EQ(symlink("gone/log.csv", fileName.c_str()), 0); },
         "./WX-LM410_260_AdjustData.csv cannot be written: No such file or directory"},
        {"a spreadsheet's lock file", [&] { std::ofstream(lockFile) << ",user,host,;"; },
         "./WX-LM410_260_AdjustData.csv is opend. Please close ./WX-LM410_260_AdjustData.csv"
         "\n\nA spreadsheet has the file open: ./.~lock.WX-LM410_260_AdjustData.csv# lies "
         "beside it while it does. Close the spreadsheet, or delete "
         "./.~lock.WX-LM410_260_AdjustData.csv# if no spreadsheet has the file open."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const std::string before = Stored(0x10, 4);
        boxes.Clear();
        Write(false, "7654321");
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Stored(0x10, 4), before);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text.toStdString(), c.text);
        EXPECT_EQ(boxes.Boxes()[0].caption, "Serial Number");
        EXPECT_EQ(boxes.Boxes()[0].detail, "The serial number was not sent to the camera.");
        EXPECT_EQ(window->Outcome().toStdString(),
                  "WRITE: nothing written, no line can be added to " +
                      QDir::currentPath().toStdString() + "/WX-LM410_260_AdjustData.csv");
        EXPECT_EQ(std::system(("rm -rf '" + fileName + "' '" + lockFile + "'").c_str()), 0);
    }
}

// A log on a file system that takes no writes: read-only, or full with or
// without the log on it. Room for the line is taken before the number goes.
TEST_F(SerialTest, ALogOnAFileSystemThatTakesNoWritesSaysSo) {
    enum class Disk { kReadOnly, kFull, kFullWithLog };
    for (Disk kind : {Disk::kReadOnly, Disk::kFull, Disk::kFullWithLog}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ScratchMount disk;
        if (!disk.IsMounted()) {
            GTEST_SKIP() << disk.Reason();
        }
        StartCamera(410);
        OpenWindow();
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        ASSERT_EQ(chdir(disk.Dir().c_str()), 0);
        const std::string fileName = CameraModel::Of(kModelLM410).logFile;
        const std::string log =
            std::string(CameraModel::Of(kModelLM410).logHeader) + "\r\nold,\r\n";
        if (kind == Disk::kFullWithLog) {
            std::ofstream(fileName, std::ios::binary) << log;
        }
        ASSERT_TRUE(kind == Disk::kReadOnly ? disk.MakeReadOnly() : disk.Fill());
        const std::string before = Stored(0x10, 4);
        boxes.Clear();
        Write(false, "7654321");
        const std::string after = LogFile(kModelLM410);
        ASSERT_EQ(chdir(here), 0);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Stored(0x10, 4), before);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(
            boxes.Boxes()[0].text.toStdString(),
            std::string("./WX-LM410_260_AdjustData.csv cannot be written: ") +
                (kind == Disk::kReadOnly ? "Read-only file system" : "No space left on device"));
        EXPECT_EQ(after, kind == Disk::kFullWithLog ? log : "");
        EXPECT_TRUE(window->Outcome().startsWith("WRITE: nothing written, no line can be added"))
            << window->Outcome().toStdString();
        StopCamera();
    }
}

// Camera text that would break the record or start a formula goes in as
// one plain field, and a log whose last line lacks its line end still gets
// the record on a line of its own.
TEST_F(SerialTest, TheRecordStaysOneLineOfItsFields) {
    sim::CameraConfig config;
    config.model = 730;
    config.modelName = "A,\"B\r\n=1+2";
    StartCamera(config);
    OpenWindow();
    Press(IDC_READ_RESET);
    const std::string fileName = CameraModel::Of(kModelLM730).logFile;
    const std::string header(CameraModel::Of(kModelLM730).logHeader);
    std::ofstream(fileName, std::ios::binary) << header << "\r\nlast line typed by hand,";
    boxes.Clear();
    Write(true, "12345678");
    ASSERT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
    const std::string log = LogFile(kModelLM730);
    const std::string before = header + "\r\nlast line typed by hand,\r\n";
    ASSERT_EQ(log.substr(0, before.size()), before);
    std::string record = log.substr(before.size());
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record.substr(record.size() - 2), "\r\n");
    record.resize(record.size() - 2);
    EXPECT_EQ(record.find_first_of("\r\n"), std::string::npos) << record;

    // Read back as a spreadsheet reads it: quoted fields, doubled quotes.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (quoted && c == '"' && i + 1 < record.size() && record[i + 1] == '"') {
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
    // Ten fields, each followed by its comma.
    ASSERT_EQ(fields.size(), 11u) << record;
    EXPECT_EQ(fields.back(), "");
    EXPECT_EQ(fields[1], "A,\"B?\?=1+2");
    EXPECT_EQ(fields[2], "12345678");
    for (const std::string& field : fields) {
        EXPECT_EQ(std::string("=+-@").find(field.empty() ? ' ' : field[0]), std::string::npos)
            << field;
    }
}

// Enter after typing the number writes it; the window stays open.
TEST_F(SerialTest, EnterInTheNumberFieldWritesIt) {
    StartCamera(410);
    OpenWindow();
    window->Controls().SetText(IDC_SERIAL_EDIT, "7654321");
    window->Controls().Button(IDC_SEVEN_DIGIT)->click();
    QWidget* edit = window->Controls().Item(IDC_SERIAL_EDIT);
    edit->setFocus();
    window->activateWindow();
    ASSERT_EQ(window->focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
    EXPECT_EQ(Stored(0x10, 4), std::string("7654321\0", 8));
}

// After WRITE the window shows the number the camera now holds and, in its
// own status line, where its line went; a long path is cut in the middle
// to fit, and its name and tip keep it whole.
TEST_F(SerialTest, WriteShowsTheNumberReadBackAndWhereTheLineWent) {
    StartCamera(410);
    OpenWindow();
    Write(false, "7654321");
    ASSERT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
    EXPECT_EQ(Text(IDC_SERIAL_NUMBER), "7654321");
    char real[PATH_MAX];
    ASSERT_NE(realpath(CameraModel::Of(kModelLM410).logFile, real), nullptr);
    const QString done =
        QString("WRITE done: serial number 7654321 written and logged in %1").arg(real);
    EXPECT_EQ(window->Outcome(), done);

    const QString deep = folder.filePath(QString("d").repeated(200));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_EQ(chdir(deep.toLocal8Bit().constData()), 0);
    Write(false, "7654322");
    ASSERT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
    ASSERT_NE(realpath(CameraModel::Of(kModelLM410).logFile, real), nullptr);
    const QString far =
        QString("WRITE done: serial number 7654322 written and logged in %1").arg(real);
    EXPECT_EQ(window->Outcome(), far);
    auto* line = qobject_cast<QLabel*>(window->Controls().Item(IDC_ADJUST_STATUS));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().startsWith("WRITE done: serial number 7654322"))
        << line->text().toStdString();
    EXPECT_TRUE(line->text().endsWith("WX-LM410_260_AdjustData.csv"));
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
    EXPECT_EQ(line->toolTip(), far);
    EXPECT_EQ(line->accessibleName(), far);
}

TEST_F(SerialTest, TheLM730LogsBothSensitivities) {
    StartCamera(730);
    OpenWindow();
    Core().SetRaw(1, 0x01, 0x1D, {0x01, 0xF4, 0});  // ADJUST GAIN RIGHT 500
    Press(IDC_READ_RESET);
    boxes.Clear();  // the question before the reset
    Write(true, "12345678");
    ASSERT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
    const std::string log = LogFile(kModelLM730);
    const std::string header(CameraModel::Of(kModelLM730).logHeader);
    ASSERT_EQ(log.substr(0, header.size()), header);
    const QRegularExpression line(R"(,WX-LM730PCL,12345678,0,500,167,1024,1024,1024,1024,\r\n$)");
    EXPECT_TRUE(line.match(QString::fromLatin1(log)).hasMatch()) << log;
}

TEST_F(SerialTest, TheSpinStepsTheNumberInTheField) {
    StartCamera(260);
    OpenWindow();
    QWidget* spin = window->Controls().Item(IDC_SERIAL_SPIN);
    struct Case {
        bool eight;
        const char* text;
        Qt::Key key;
        const char* next;
    };
    const Case cases[] = {
        {true, "12X99999", Qt::Key_Up, "12X00000"},  {true, "12X34567", Qt::Key_Down, "12X34566"},
        {false, "0000000", Qt::Key_Down, "0000000"}, {false, "9999999", Qt::Key_Up, "0000000"},
        {false, "1234567", Qt::Key_Up, "1234568"},
    };
    for (const Case& c : cases) {
        Press(c.eight ? IDC_EIGHT_DIGIT : IDC_SEVEN_DIGIT);
        window->Controls().SetText(IDC_SERIAL_EDIT, c.text);
        QTest::keyClick(spin, c.key);
        EXPECT_EQ(Text(IDC_SERIAL_EDIT), c.next) << c.text;
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
