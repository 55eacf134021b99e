#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "adjust/adjust_log.h"
#include "adjust_fixture.h"
#include "camera/camera.h"
#include "camera/model_code.h"
#include "camera/setting_table.h"
#include "framework/win_app.h"
#include "resources/resource_ids.h"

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
        std::ifstream in(CAdjustLog::FileName(model), std::ios::binary);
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
    return CProtocol::FormatCommand(1, 0xFF, row.writeCode, row.address, row.minimum, row.maximum,
                                    value)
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

    Press(IDC_READ_RESET);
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
        EXPECT_EQ(Held(Core(), setting), Encoded(setting, CCamInfo::GetDefault(setting)))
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
            const int value = isSpecial ? v.value : CCamInfo::GetDefault(v.setting);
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
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Text(IDC_MODEL_NAME), "*****************");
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
    const std::string header(CAdjustLog::Header(kModelLM260));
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
}

TEST_F(SerialTest, ALogAnotherProcessHoldsIsNamedAndLeftAlone) {
    StartCamera(730);
    OpenWindow();
    const std::string fileName = CAdjustLog::FileName(kModelLM730);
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
    // The serial number is in the camera all the same.
    EXPECT_EQ(Stored(0x10, 4), "12X34567");
}

TEST_F(SerialTest, TheLM730LogsBothSensitivities) {
    StartCamera(730);
    OpenWindow();
    Core().SetRaw(1, 0x01, 0x1D, {0x01, 0xF4, 0});  // ADJUST GAIN RIGHT 500
    Press(IDC_READ_RESET);
    Write(true, "12345678");
    ASSERT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
    const std::string log = LogFile(kModelLM730);
    const std::string header(CAdjustLog::Header(kModelLM730));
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
