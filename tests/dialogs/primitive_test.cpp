/*
 * Drives the command menu window through the main window and a simulated camera. The tests check
 * which message each row sends, which input refusals appear, and how the window opens, refreshes,
 * hides and is replaced. The window is opened with Ctrl+P or a routed command. The camera's record
 * and the captured message boxes are then cleared, so later checks see only their own exchanges.
 * Row controls are reached by adding the row index to the first address, data, read or write id,
 * and sent frames are compared as the hex strings the camera core records.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

#include "dialogs/primitive.h"
#include "eng_fixture.h"
#include "framework/frame_wnd.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {

using namespace res;
using namespace res::primitive;

// Compared verbatim with the text of the box shown when a row's address cannot be sent.
const QString kAddressRefused = QString::fromUtf8("アドレスの入力が不正です。");
const QString kDataRefused = QString::fromUtf8("データの入力が不正です。");
// Caption every input refusal must carry; the leading space is part of the expected text.
const QString kAppName = QStringLiteral(" WX-LM730_410_260PCL/SCL");

// Row ids are consecutive from the first id, so row 3's address box is IDC_ADDRESS_FIRST + 3.
int Address(int row) {
    return IDC_ADDRESS_FIRST + row;
}
int Data(int row) {
    return IDC_DATA_FIRST + row;
}

// Uses the app, doc, cam and boxes that EngTest provides; menu is set by each test once the window
// is open.
class PrimitiveTest : public EngTest {
protected:
    // Opens the window with Ctrl+P on the main window, as the operator does.
    CPrimitive* Open() {
        QWidget* frame = app->MainFrame();
        frame->activateWindow();
        // The main window is activated first so that the Ctrl+P click lands on it and not on
        // whichever window last had focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
        // Returns whatever window the document holds; callers check it for null before use.
        return doc->CommandMenu();
    }
    void OpenAndForget() {
        menu = Open();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        // Opening sends the factory access command, so it is cleared here along with any boxes,
        // leaving each test only its own traffic.
        cam->Core().ClearRecord();
        boxes.Clear();
    }
    QString Text(int id) { return menu->Controls().Text(id); }
    bool Checked(int id) { return menu->Controls().IsChecked(id); }
    void Press(int id) { Click(*menu, id); }
    // Each input message box, checked for its caption, icon and button.
    QStringList Refusals() {
        QStringList texts;
        for (const auto& box : boxes.Boxes()) {
            EXPECT_EQ(box.caption, kAppName);
            EXPECT_EQ(box.Icon(), unsigned(MB_ICONEXCLAMATION)) << box.text.toStdString();
            EXPECT_EQ(box.Buttons(), unsigned(MB_OK));
            texts << box.text;
        }
        return texts;
    }

    CPrimitive* menu = nullptr;
};

TEST_F(PrimitiveTest, OpensWithTheFactoryAccessCommandOnTgFrom00InFpga) {
    CPrimitive* opened = Open();
    ASSERT_NE(opened, nullptr);
    menu = opened;
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->isModal());
    EXPECT_EQ(menu->windowTitle(), QString("Command Menu"));
    EXPECT_EQ(Messages(cam->Core()), std::vector<std::string>{"33BE64219E7B14"});
    EXPECT_EQ(cam->Core().GetHex(0, 0x01, 0x60), "5A3C00");
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();

    EXPECT_TRUE(Checked(IDC_TG));
    EXPECT_TRUE(Checked(IDC_RANGE_FIRST));
    EXPECT_TRUE(Checked(IDC_FPGA));
    // Row k shows address k as two capital hex digits, so row 31 shows "1F". TG is an 8-bit area,
    // so its data shows two zeros.
    for (int k = 0; k < kRows; ++k) {
        EXPECT_EQ(Text(Address(k)), QString("%1").arg(k, 2, 16, QChar('0')).toUpper()) << k;
        EXPECT_EQ(Text(Data(k)), QString("00")) << k;
        for (int id : {Address(k), Data(k)}) {
            auto* box = qobject_cast<QLineEdit*>(menu->GetDlgItem(id));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->alignment() & Qt::AlignRight) << id;
            EXPECT_FALSE(box->isReadOnly()) << id;
        }
    }
}

TEST_F(PrimitiveTest, AFailedFactoryAccessIsShownAndTheWindowStillWorks) {
    std::string error;
    // The silent fault leaves the camera unanswering, so the factory access times out while the
    // window still opens.
    ASSERT_TRUE(cam->Core().SetFaults("silent", &error)) << error;
    menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(
        BoxTexts(),
        QStringList{"ERROR - Communication time out detected.\nCheck the connection.\n\nCheck the "
                    "cable and the camera's power; Ctrl+L chooses another port."});
    // A communication failure uses the error icon, unlike the exclamation icon of input refusals.
    EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONERROR));
    EXPECT_TRUE(Checked(IDC_TG));
    EXPECT_EQ(Text(Address(31)), QString("1F"));

    // An empty fault spec restores replies; row 1's write then sends TG, FPGA, address 01, data
    // 00.
    ASSERT_TRUE(cam->Core().SetFaults("", &error)) << error;
    cam->Core().ClearRecord();
    Press(IDC_WRITE_FIRST + 1);
    EXPECT_EQ(Messages(cam->Core()), std::vector<std::string>{"00FF0301000000"});
}

// What one row sends, or which message refuses it, for what the operator
// chose and typed.
TEST_F(PrimitiveTest, ARowSendsItsCommandOrIsRefused) {
    OpenAndForget();
    // The frames below follow one layout. First comes 00 for FPGA or 01 for EEPROM, then FF, then
    // the area byte: Common 01, DSP 02, TG 03, AFE 04, IF 05, plus 80 on a read. The address and
    // the data follow, padded with zeros to three bytes. For example, AFE FPGA write 10 BEEF gives
    // 00 FF 04 10 BE EF 00.
    struct Case {
        int area, memory;
        const char* address;
        const char* data;
        bool write;          // "W", else "R"
        const char* frame;   // the message the camera gets, or none
        const QString* box;  // the refusal shown, or none
    };
    // An address must be exactly two hex digits. Written data must have two digits in DSP, TG and
    // IF, and four in Common and AFE. A read ignores the data box, so "zz" and "" pass. The
    // address is checked before the data.
    const Case cases[] = {
        {IDC_DSP, IDC_FPGA, "1a", "3f", true, "00FF021A3F0000", nullptr},
        {IDC_AFE, IDC_EEPROM, "05", "0000", false, "01FF8405000000", nullptr},
        {IDC_COMMON, IDC_FPGA, "60", "5a3c", true, "00FF01605A3C00", nullptr},
        {IDC_TG, IDC_EEPROM, "ff", "a5", true, "01FF03FFA50000", nullptr},
        {IDC_AFE, IDC_FPGA, "10", "BEEF", true, "00FF0410BEEF00", nullptr},
        {IDC_IF, IDC_EEPROM, "c3", "7e", true, "01FF05C37E0000", nullptr},
        {IDC_IF, IDC_FPGA, "80", "zz", false, "00FF8580000000", nullptr},  // data not read
        {IDC_COMMON, IDC_EEPROM, "7f", "", false, "01FF817F000000", nullptr},
        {IDC_DSP, IDC_FPGA, "5", "00", true, nullptr, &kAddressRefused},
        {IDC_DSP, IDC_FPGA, "5", "00", false, nullptr, &kAddressRefused},
        {IDC_TG, IDC_FPGA, "", "00", true, nullptr, &kAddressRefused},
        {IDC_TG, IDC_FPGA, "123", "00", true, nullptr, &kAddressRefused},
        {IDC_TG, IDC_FPGA, "1g", "00", true, nullptr, &kAddressRefused},
        {IDC_AFE, IDC_FPGA, "g1", "0000", false, nullptr, &kAddressRefused},
        {IDC_TG, IDC_FPGA, " 1", "00", true, nullptr, &kAddressRefused},
        {IDC_DSP, IDC_FPGA, "5", "123", true, nullptr, &kAddressRefused},  // address first
        {IDC_COMMON, IDC_FPGA, "60", "123", true, nullptr, &kDataRefused},
        {IDC_DSP, IDC_FPGA, "1A", "1234", true, nullptr, &kDataRefused},
        {IDC_AFE, IDC_FPGA, "10", "12g4", true, nullptr, &kDataRefused},
        {IDC_TG, IDC_FPGA, "10", "", true, nullptr, &kDataRefused},
        {IDC_IF, IDC_FPGA, "10", "1", true, nullptr, &kDataRefused},
    };
    constexpr int kRow = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.data + (c.write ? " W" : " R"));
        cam->Core().ClearRecord();
        boxes.Clear();
        // Area and memory are pressed before typing, because choosing an area refreshes every row
        // and would overwrite the typed text.
        Press(c.area);
        Press(c.memory);
        TypeInto(menu->GetDlgItem(Address(kRow)), c.address);
        TypeInto(menu->GetDlgItem(Data(kRow)), c.data);
        // The boxes show capitals whatever the case typed.
        EXPECT_EQ(Text(Address(kRow)), QString(c.address).toUpper());
        Press((c.write ? IDC_WRITE_FIRST : IDC_READ_FIRST) + kRow);
        EXPECT_EQ(Messages(cam->Core()), c.frame != nullptr ? std::vector<std::string>{c.frame}
                                                            : std::vector<std::string>{});
        EXPECT_EQ(Refusals(), c.box != nullptr ? QStringList{*c.box} : QStringList{});
    }
}

TEST_F(PrimitiveTest, EveryAreaAndRangeFillsTheRowsWithItsAddresses) {
    OpenAndForget();
    // Range r shows addresses 0x20*r + k. Common shows only addresses below 7F, so in range 3 row
    // 31 (address 7F) is blank, and in ranges 4 to 7 every row is blank.
    struct AreaCase {
        int radio;
        int digits;
        int offered;  // addresses from 00 the area shows
    };
    const AreaCase areas[] = {
        {IDC_COMMON, 4, 0x7F}, {IDC_DSP, 2, 0x100}, {IDC_TG, 2, 0x100},
        {IDC_AFE, 4, 0x100},   {IDC_IF, 2, 0x100},
    };
    for (const AreaCase& a : areas) {
        for (int range = 0; range < 8; ++range) {
            SCOPED_TRACE(testing::Message() << a.radio << " range " << range);
            // Typed text is overwritten by the refresh.
            TypeInto(menu->GetDlgItem(Data(7)), "AB");
            Press(a.radio);
            Press(IDC_RANGE_FIRST + range);
            for (int k = 0; k < kRows; ++k) {
                const int address = 0x20 * range + k;
                const bool shown = address < a.offered;
                EXPECT_EQ(
                    Text(Address(k)),
                    shown ? QString("%1").arg(address, 2, 16, QChar('0')).toUpper() : QString())
                    << k;
                EXPECT_EQ(Text(Data(k)), shown ? QString(a.digits, QChar('0')) : QString()) << k;
            }
        }
    }
    // Refreshing rows never talks to the camera.
    EXPECT_TRUE(Messages(cam->Core()).empty());
}

TEST_F(PrimitiveTest, Common60To7FHandles31RowsThenRefusesTheBlankOne) {
    OpenAndForget();
    Press(IDC_COMMON);
    Press(IDC_RANGE_FIRST + 3);
    EXPECT_EQ(Text(Address(30)), QString("7E"));
    EXPECT_EQ(Text(Address(31)), QString());

    // Rows 0 to 30 send addresses 60 to 7E in order with Common's four zero digits, and the blank
    // row 31 raises one address refusal.
    Press(IDC_WRITE_ALL);
    std::vector<std::string> written;
    for (int a = 0x60; a <= 0x7E; ++a) {
        written.push_back((QString("00FF01%1").arg(a, 2, 16).toUpper() + "000000").toStdString());
    }
    EXPECT_EQ(Messages(cam->Core()), written);
    EXPECT_EQ(Refusals(), QStringList{kAddressRefused});

    // A read shows the leading four of the six reply characters.
    cam->Core().SetRaw(0, 0x01, 0x65, {0xAB, 0xCD, 0xEF});
    cam->Core().ClearRecord();
    boxes.Clear();
    Press(IDC_READ_ALL);
    const auto read = Messages(cam->Core());
    // 31 exchanges: the blank row is refused rather than sent.
    ASSERT_EQ(read.size(), 31u);
    EXPECT_EQ(read.front(), "00FF8160000000");
    EXPECT_EQ(read.back(), "00FF817E000000");
    EXPECT_EQ(Text(Data(5)), QString("ABCD"));
    EXPECT_EQ(Text(Data(4)), QString("0000"));
    EXPECT_EQ(Refusals(), QStringList{kAddressRefused});
}

TEST_F(PrimitiveTest, CommonFrom80IsBlankYetATypedAddressWorks) {
    OpenAndForget();
    Press(IDC_COMMON);
    Press(IDC_RANGE_FIRST + 4);
    for (int k = 0; k < kRows; ++k) {
        EXPECT_EQ(Text(Address(k)), QString()) << k;
        EXPECT_EQ(Text(Data(k)), QString()) << k;
    }
    // All 32 rows are blank, yet each all-rows press raises exactly one refusal and sends nothing,
    // so the pass ends at the first refused row.
    for (int button : {IDC_WRITE_ALL, IDC_READ_ALL}) {
        boxes.Clear();
        Press(button);
        EXPECT_EQ(Refusals(), QStringList{kAddressRefused}) << button;
    }
    EXPECT_TRUE(Messages(cam->Core()).empty());

    boxes.Clear();
    // A typed address in a blank row still goes out under the chosen area and memory. The read
    // returns the 1234 just written into the emptied data box.
    TypeInto(menu->GetDlgItem(Address(4)), "7f");
    TypeInto(menu->GetDlgItem(Data(4)), "1234");
    Press(IDC_WRITE_FIRST + 4);
    TypeInto(menu->GetDlgItem(Data(4)), "");
    Press(IDC_READ_FIRST + 4);
    EXPECT_EQ(Messages(cam->Core()),
              (std::vector<std::string>{"00FF017F123400", "00FF817F000000"}));
    EXPECT_EQ(Text(Data(4)), QString("1234"));
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

TEST_F(PrimitiveTest, AnEightBitReadShowsTwoCharacters) {
    OpenAndForget();
    // The camera holds 12 34 56 at EEPROM DSP 1A. DSP is 8-bit, so row 1A, which range 0 labels
    // "1A", shows only "12".
    cam->Core().SetRaw(1, 0x02, 0x1A, {0x12, 0x34, 0x56});
    Press(IDC_DSP);
    Press(IDC_EEPROM);
    Press(IDC_READ_FIRST + 0x1A);
    EXPECT_EQ(Messages(cam->Core()), std::vector<std::string>{"01FF821A000000"});
    EXPECT_EQ(Text(Data(0x1A)), QString("12"));
}

TEST_F(PrimitiveTest, TheModeLeavesTheRowsAloneAndGoesIntoTheNextCommand) {
    OpenAndForget();
    Press(IDC_DSP);
    TypeInto(menu->GetDlgItem(Address(2)), "ab");
    TypeInto(menu->GetDlgItem(Data(2)), "cd");
    // Choosing the memory does not refresh the rows, unlike choosing an area: the typed row keeps
    // its text while row 3 keeps its default.
    Press(IDC_EEPROM);
    EXPECT_EQ(Text(Address(2)), QString("AB"));
    EXPECT_EQ(Text(Data(2)), QString("CD"));
    EXPECT_EQ(Text(Address(3)), QString("03"));
    Press(IDC_WRITE_FIRST + 2);
    Press(IDC_FPGA);
    // The same row written under EEPROM and then under FPGA changes only the first byte, from 01
    // to 00.
    Press(IDC_WRITE_FIRST + 2);
    EXPECT_EQ(Messages(cam->Core()),
              (std::vector<std::string>{"01FF02ABCD0000", "00FF02ABCD0000"}));
    // The EEPROM write left CD padded with zeros at DSP AB.
    EXPECT_EQ(cam->Core().GetHex(1, 0x02, 0xAB), "CD0000");
}

TEST_F(PrimitiveTest, AllRowsStopAtTheFirstFailedExchange) {
    for (int button : {IDC_WRITE_ALL, IDC_READ_ALL}) {
        SCOPED_TRACE(button);
        // Each button needs a fresh camera and program, because the drop fault ends the
        // connection. COM1 is pointed at the new pseudo-terminal before Start.
        app.reset();
        cam = std::make_unique<sim::PtyCamera>();
        setenv("WXLM_COM1", cam->SlavePath().c_str(), 1);
        app = Start(EnterAtOnce());
        ASSERT_NE(app, nullptr);
        doc = dynamic_cast<CWXR70Doc*>(app->Document());
        OpenAndForget();
        // Row 2 (TG FPGA address 02) is the third exchange, so its value 42 arrives before the
        // cable drops.
        cam->Core().SetRaw(0, 0x03, 0x02, {0x42, 0, 0});
        std::string error;
        // The cable goes after the third row's exchange.
        ASSERT_TRUE(cam->Core().SetFaults("drop-after=3", &error)) << error;
        Press(button);
        // Nothing is sent after the failed exchange, and a single error box reports it.
        EXPECT_EQ(Messages(cam->Core()).size(), 3u);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("ERROR - "));
        EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONERROR));
        if (button == IDC_READ_ALL) {
            EXPECT_EQ(Text(Data(2)), QString("42"));
        }
    }
}

TEST_F(PrimitiveTest, OneWindowAtMostAndClosingOnlyHidesIt) {
    menu = Open();
    ASSERT_NE(menu, nullptr);
    QPointer<CPrimitive> first = menu;
    Press(IDC_AFE);
    Press(IDC_EEPROM);
    Press(IDC_RANGE_FIRST + 1);

    // Visible: the command only brings it forward.
    app->RouteCommand(ID_COMMAND_MENU);
    EXPECT_EQ(doc->CommandMenu(), first.data());
    EXPECT_TRUE(Checked(IDC_AFE));
    EXPECT_EQ(Messages(cam->Core()).size(), 1u);

    // The close box, Escape, and Enter in an address box each only hide the window.
    enum class Close { kCloseBox, kEscape, kEnterInBox };
    int opened = 1;
    for (Close how : {Close::kCloseBox, Close::kEscape, Close::kEnterInBox}) {
        SCOPED_TRACE(int(how));
        menu = doc->CommandMenu();
        QPointer<CPrimitive> before = menu;
        switch (how) {
            case Close::kCloseBox:
                menu->close();
                break;
            case Close::kEscape:
                QTest::keyClick(menu, Qt::Key_Escape);
                break;
            case Close::kEnterInBox:
                menu->GetDlgItem(Address(0))->setFocus();
                QTest::keyClick(menu->GetDlgItem(Address(0)), Qt::Key_Return);
                break;
        }
        EXPECT_FALSE(before->isVisible());
        EXPECT_EQ(doc->CommandMenu(), before.data());
        EXPECT_EQ(Messages(cam->Core()).size(), size_t(opened));  // nothing sent on closing

        // Hidden: the command replaces it with a new one that starts afresh.
        app->RouteCommand(opened % 2 == 0 ? ID_COMMAND_MENU : ID_COMMAND_MENU_KEY);
        ++opened;
        EXPECT_TRUE(before.isNull());
        menu = doc->CommandMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(Checked(IDC_TG));
        EXPECT_TRUE(Checked(IDC_FPGA));
        EXPECT_TRUE(Checked(IDC_RANGE_FIRST));
        EXPECT_EQ(Messages(cam->Core()),
                  std::vector<std::string>(size_t(opened), "33BE64219E7B14"));
        // DSP is chosen so that the next replacement must visibly return to TG.
        Press(IDC_DSP);
    }
    // After three replacements only one command menu window remains among the top-level widgets.
    int windows = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        windows += dynamic_cast<CPrimitive*>(w) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(windows, 1);
}

TEST_F(PrimitiveTest, ThePanelAndMenusStayUsableBesideIt) {
    OpenAndForget();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QWidget* frame = app->MainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    // Ctrl+R on the main window sends its 76 setting messages while the non-modal menu stays open.
    QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 76u);
    EXPECT_TRUE(menu->isVisible());
    // And the window goes on working after the main window had the keyboard.
    cam->Core().ClearRecord();
    Press(IDC_READ_FIRST);
    // Row 0 under the defaults reads TG FPGA address 00.
    EXPECT_EQ(Messages(cam->Core()), std::vector<std::string>{"00FF8300000000"});
}

}  // namespace

namespace {

TEST_F(PrimitiveTest, ClosingTheMainWindowEndsTheProgramWithTheMenuStillOpen) {
    OpenAndForget();
    // Exiting through the main window's menu must succeed while the command menu is open.
    EXPECT_TRUE(ExitFromTheMenu(*app));
    EXPECT_FALSE(app->MainFrame()->isVisible());
}

}  // namespace
