/*
 * Tests for the connection dialog CSelect. They drive it with clicks and QTest key presses, then
 * check which controls are checked or enabled, the members it fills in (useBoard, portSelection,
 * baudSelection, libraryPath, networkName) and the model code it writes into the session. File
 * dialogs and message boxes go through CFileDialogScript and CMessageBoxRecorder, so scripted
 * answers stand in for the operator and nothing blocks. Most tests use the fixture's dialog,
 * created and shown in SetUp. A test that needs a fresh dialog for each case builds its own
 * CSelect on the same session.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app_fixture.h"
#include "camera/camera_model.h"
#include "dialogs/select.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {

using namespace res;

// Relies on the COM radio ids running in sequence, so the fifth port is COM1's id plus 4.
constexpr int kCom5 = IDC_SEL_COM1 + 4;

// Types text into one of the dialog's edits over what it held.
void TypeInto(CSelect& dlg, int id, const QString& text) {
    // Selecting all and pressing Delete replaces whatever the edit held. The enabled check comes
    // first because keys sent to a disabled edit are dropped. An ASSERT here only leaves this
    // helper, not the calling test.
    auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
    ASSERT_NE(edit, nullptr) << id;
    ASSERT_TRUE(edit->isEnabled()) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    // The final check makes sure the case's input reaches the dialog exactly as written.
    EXPECT_EQ(edit->text(), text) << id;
}

class SelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        dlg.Create();
        dlg.show();
    }
    bool Enabled(int id) { return dlg.Controls().IsEnabled(id); }
    bool Checked(int id) { return dlg.Controls().IsChecked(id); }
    // The camera radios write this code into the session directly, so it changes before Open or
    // Cancel.
    int Model() const { return session.Model().code; }

    // A fresh session is taken for the WX-LM260, as the program starts.
    CCameraSession session;
    // The dialog keeps the session it is given and is declared after it, so the session is built
    // first and destroyed last.
    CSelect dlg{session};
};

// After Create the session's model code is already LM730. No board maker radio is checked
// (GetCheckedRadioButton gives 0), and the library edit, its extension and Browse start disabled.
TEST_F(SelectTest, StartsAtCom1At9600WithTheLM730AndNoBoard) {
    EXPECT_TRUE(Checked(IDC_SEL_COM1));
    EXPECT_TRUE(Checked(IDC_SEL_BAUD_9600));
    EXPECT_TRUE(Checked(IDC_SEL_LM730));
    EXPECT_EQ(dlg.Controls().GetCheckedRadioButton(IDC_SEL_EURESYS, IDC_SEL_OTHER), 0);
    EXPECT_EQ(dlg.Controls().Text(IDC_SEL_LIBRARY), QString());
    EXPECT_EQ(Model(), kModelLM730);
    for (int id : {IDC_SEL_LIBRARY, IDC_SEL_LIBRARY_EXT, IDC_SEL_BROWSE}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_EQ(dlg.windowTitle(), QString("Select Communication System"));
}

// Return takes the default button: result IDOK, and useBoard, portSelection and baudSelection are
// all 0, that is, no board, COM1 and 9600.
TEST_F(SelectTest, EnterAtOnceGivesCom1At9600AndTheLM730) {
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.opened);
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.useBoard, 0);
    EXPECT_EQ(dlg.portSelection, 0);
    EXPECT_EQ(dlg.baudSelection, 0);
    EXPECT_EQ(Model(), kModelLM730);
}

// The cases run in sequence on one dialog, so each radio must also undo what the one before
// enabled. For example, COM5 after Other disables the library controls again. Baud goes only with
// a COM port, the library only with Other, and any maker sets useBoard to 1.
TEST_F(SelectTest, EachRadioEnablesItsOwnPartOfTheDialog) {
    struct Case {
        int radio;
        bool baud;
        bool library;
        int useBoard;
    };
    const Case cases[] = {
        {IDC_SEL_EURESYS, false, false, 1},
        {IDC_SEL_OTHER, false, true, 1},
        {kCom5, true, false, 0},
        {IDC_SEL_MATROX, false, false, 1},
        {IDC_SEL_COM10, true, false, 0},
    };
    for (const Case& c : cases) {
        Click(dlg, c.radio);
        for (int id :
             {IDC_SEL_BAUD_BOX, IDC_SEL_BAUD_9600, IDC_SEL_BAUD_19200, IDC_SEL_BAUD_38400}) {
            EXPECT_EQ(Enabled(id), c.baud) << c.radio << " " << id;
        }
        for (int id : {IDC_SEL_LIBRARY, IDC_SEL_LIBRARY_EXT, IDC_SEL_BROWSE}) {
            EXPECT_EQ(Enabled(id), c.library) << c.radio << " " << id;
        }
        EXPECT_EQ(dlg.useBoard, c.useBoard) << c.radio;
    }
}

TEST_F(SelectTest, CameraRadiosSetTheModelCodeAtOnce) {
    struct Case {
        int radio;
        int model;
    };
    for (const Case& c : {Case{IDC_SEL_LM260, kModelLM260}, Case{IDC_SEL_LM410, kModelLM410},
                          Case{IDC_SEL_LM730, kModelLM730}}) {
        Click(dlg, c.radio);
        EXPECT_EQ(Model(), c.model) << c.radio;
    }
}

// The radios offer the models in the order of the model table, each by the
// name the main window's caption gives it.
TEST_F(SelectTest, TheCameraRadiosOfferEveryModelByItsName) {
    // The camera radio ids run from IDC_SEL_LM730 to IDC_SEL_LM260 in the model table's order, so
    // the table's size must equal that id range.
    const auto models = CameraModel::All();
    ASSERT_EQ(static_cast<int>(models.size()), IDC_SEL_LM260 - IDC_SEL_LM730 + 1);
    for (size_t i = 0; i < models.size(); ++i) {
        const int radio = IDC_SEL_LM730 + static_cast<int>(i);
        EXPECT_EQ(dlg.Controls().Text(radio), QString::fromUtf8(models[i].display));
        Click(dlg, radio);
        EXPECT_EQ(Model(), models[i].code) << radio;
    }
}

// Cancel does not undo the model click: result is IDCANCEL and opened is false, yet the code stays
// LM260.
TEST_F(SelectTest, TheModelCodeStaysSetWhenTheDialogIsCancelled) {
    Click(dlg, IDC_SEL_LM260);
    Click(dlg, IDC_SEL_CANCEL);
    EXPECT_FALSE(dlg.opened);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(Model(), kModelLM260);
}

// Each case uses a fresh dialog. It clicks COM3, then a camera radio, then a maker. Euresys and
// Matrox report 10 and 11 in portSelection. Other leaves COM3's index, which is 2 because COM1
// gives 0.
TEST_F(SelectTest, BoardMakersAreReportedThroughThePortNumber) {
    struct Case {
        int maker;
        int port;
    };
    // "Other Factory" keeps a COM number there, so the path is what counts.
    for (const Case& c :
         {Case{IDC_SEL_EURESYS, 10}, Case{IDC_SEL_MATROX, 11}, Case{IDC_SEL_OTHER, 2}}) {
        CSelect one(session);
        one.Create();
        one.show();
        Click(one, IDC_SEL_COM1 + 2);
        Click(one, IDC_SEL_LM410);  // takes COM 3 into the member
        Click(one, c.maker);
        Click(one, IDC_SEL_OPEN);
        EXPECT_TRUE(one.opened);
        EXPECT_EQ(one.useBoard, 1);
        EXPECT_EQ(one.portSelection, c.port) << c.maker;
    }
}

TEST_F(SelectTest, BrowseShowsThePathAndPutsTheRadiosBackToTheMembers) {
    // The script checks the request's title, filter and null owner, then answers with a fixed path
    // as if the operator picked it.
    CFileDialogScript files([](const FileDialogRequest& r) {
        EXPECT_EQ(r.title, QString("OPEN DLL FILE"));
        EXPECT_EQ(r.filter, QString("so file (*.so);;all file (*)"));
        EXPECT_EQ(r.owner, nullptr);
        return QString("/opt/grabber/libclser.so");
    });
    Click(dlg, kCom5);
    Click(dlg, IDC_SEL_BAUD_19200);
    Click(dlg, IDC_SEL_OTHER);
    Click(dlg, IDC_SEL_BROWSE);

    // Browse puts the port and baud radios back to the members' values, so the clicked COM5 and
    // 19200 show as COM1 and 9600. Only the maker radio and the path stay.
    EXPECT_EQ(files.Requests().size(), 1u);
    // Nothing took COM 5 or 19200 into the members yet.
    EXPECT_TRUE(Checked(IDC_SEL_COM1));
    EXPECT_TRUE(Checked(IDC_SEL_BAUD_9600));
    EXPECT_TRUE(Checked(IDC_SEL_OTHER));
    EXPECT_EQ(dlg.Controls().Text(IDC_SEL_LIBRARY), QString("/opt/grabber/libclser.so"));

    Click(dlg, IDC_SEL_OPEN);
    EXPECT_EQ(dlg.useBoard, 1);
    EXPECT_EQ(dlg.libraryPath, "/opt/grabber/libclser.so");
}

// Unlike the test above, the camera click takes COM5 into the member first, so Browse leaves COM5
// checked. The script's empty answer stands for a cancelled file dialog.
TEST_F(SelectTest, ACameraClickBeforeBrowseKeepsTheChosenPort) {
    CFileDialogScript files([](const FileDialogRequest&) { return QString(); });
    Click(dlg, kCom5);
    Click(dlg, IDC_SEL_LM410);
    Click(dlg, IDC_SEL_OTHER);
    Click(dlg, IDC_SEL_BROWSE);
    EXPECT_TRUE(Checked(kCom5));
    // A cancelled file dialog leaves the path empty.
    EXPECT_EQ(dlg.Controls().Text(IDC_SEL_LIBRARY), QString());
}

TEST_F(SelectTest, ASecondBrowseWhileTheFileDialogIsOpenOpensNoOther) {
    // The script clicks Browse again while the first request is still open. Only one request is
    // recorded and the browsing flag is clear afterwards, so the second click opens nothing.
    CFileDialogScript files([this](const FileDialogRequest&) {
        // The operator presses Browse again while the first dialog is up.
        dlg.Controls().Button(IDC_SEL_BROWSE)->click();
        return QString("/x/lib.so");
    });
    Click(dlg, IDC_SEL_OTHER);
    Click(dlg, IDC_SEL_BROWSE);
    EXPECT_EQ(files.Requests().size(), 1u);
    EXPECT_FALSE(dlg.browsing);
    EXPECT_EQ(dlg.Controls().Text(IDC_SEL_LIBRARY), QString("/x/lib.so"));
}

// Each way runs on its own dialog. Escape and closing the window both give IDCANCEL and leave
// opened false.
TEST_F(SelectTest, EscapeAndTheCloseBoxCancel) {
    for (bool escape : {true, false}) {
        CSelect one(session);
        one.Create();
        one.show();
        if (escape) {
            QTest::keyClick(&one, Qt::Key_Escape);
        } else {
            one.close();
        }
        EXPECT_FALSE(one.opened);
        EXPECT_EQ(one.result(), IDCANCEL);
    }
}

// Choosing Other enables the library edit, so a path typed without Browse is taken into
// libraryPath on Open.
TEST_F(SelectTest, ATypedLibraryPathIsTakenOnOpen) {
    Click(dlg, IDC_SEL_OTHER);
    auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_SEL_LIBRARY));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "/usr/lib/libboard.so");
    Click(dlg, IDC_SEL_OPEN);
    EXPECT_EQ(dlg.libraryPath, "/usr/lib/libboard.so");
}

// The network's name is made from what the operator typed: the kind's
// scheme, the host (an IPv6 address in brackets, however it was typed) and
// the port as a number.
TEST_F(SelectTest, TheNetworkChoiceGivesTheNameTheSessionOpens) {
    // The spaces around "  ser2net-box " are trimmed, and "02001" becomes 2001. "::1" gains
    // brackets, while "[fd00::7:2]" keeps the single pair it was typed with. A zone such as
    // "%eth0" stays inside the brackets.
    struct Case {
        const char* host;
        const char* port;
        int kind;
        const char* name;
    };
    const Case cases[] = {
        {"cam-line3.plant.local", "2000", IDC_SEL_RFC2217, "rfc2217://cam-line3.plant.local:2000"},
        {"192.168.10.20", "4001", IDC_SEL_RAW_TCP, "tcp://192.168.10.20:4001"},
        {"  ser2net-box ", "02001", IDC_SEL_RFC2217, "rfc2217://ser2net-box:2001"},
        {"::1", "65535", IDC_SEL_RFC2217, "rfc2217://[::1]:65535"},
        {"[fd00::7:2]", "1", IDC_SEL_RAW_TCP, "tcp://[fd00::7:2]:1"},
        {"fe80::1%eth0", "3000", IDC_SEL_RAW_TCP, "tcp://[fe80::1%eth0]:3000"},
        {"::ffff:10.0.0.5", "2000", IDC_SEL_RFC2217, "rfc2217://[::ffff:10.0.0.5]:2000"},
    };
    // The recorder lives outside the loop, so the final check shows that no case raised any box.
    CMessageBoxRecorder boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSelect one(session);
        one.Create();
        one.show();
        Click(one, IDC_SEL_NETWORK);
        TypeInto(one, IDC_SEL_HOST, c.host);
        TypeInto(one, IDC_SEL_TCP_PORT, c.port);
        Click(one, c.kind);
        Click(one, IDC_SEL_OPEN);
        EXPECT_TRUE(one.opened);
        EXPECT_EQ(one.result(), IDOK);
        EXPECT_EQ(one.useBoard, CSelect::kNetworkPort);
        EXPECT_EQ(one.networkName, c.name);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each refusal is one box that says what to type where, the cursor goes
// there, and the dialog stays open for the correction.
TEST_F(SelectTest, ANetworkPortThatIsNoneIsRefusedAndTheDialogStaysOpen) {
    // Each case breaks one rule, and field is where focus must land. "cam1:2000" and "fe80::1%"
    // send the operator to Port. An empty, zero, out-of-range, negative or non-numeric port all
    // get the same range text.
    struct Case {
        const char* host;
        const char* port;
        int field;         // where the cursor goes
        const char* says;  // a part of the box's text
    };
    const Case cases[] = {
        {"", "2000", IDC_SEL_HOST, "name or address"},
        {"   ", "2000", IDC_SEL_HOST, "name or address"},
        {"cam1", "", IDC_SEL_TCP_PORT, "1 to 65535"},
        {"cam1", "0", IDC_SEL_TCP_PORT, "1 to 65535"},
        {"cam1", "65536", IDC_SEL_TCP_PORT, "1 to 65535"},
        {"cam1", "-2000", IDC_SEL_TCP_PORT, "1 to 65535"},
        {"cam1", "20x0", IDC_SEL_TCP_PORT, "1 to 65535"},
        {"cam1:2000", "2000", IDC_SEL_HOST, "in Port"},
        {"rfc2217://cam1", "2000", IDC_SEL_HOST, "without"},
        {"cam 1", "2000", IDC_SEL_HOST, "letters, digits"},
        {"fe80::1%", "2000", IDC_SEL_HOST, "in Port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.port);
        CMessageBoxRecorder boxes;
        CSelect one(session);
        one.Create();
        one.show();
        Click(one, IDC_SEL_NETWORK);
        TypeInto(one, IDC_SEL_HOST, c.host);
        TypeInto(one, IDC_SEL_TCP_PORT, c.port);
        Click(one, IDC_SEL_OPEN);
        // The box is owned by the dialog and shows the exclamation icon. The dialog stays visible
        // with opened false and networkName empty.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(c.says)) << boxes.Boxes()[0].text.toStdString();
        EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
        EXPECT_TRUE(boxes.Boxes()[0].owned);
        EXPECT_FALSE(one.opened);
        EXPECT_TRUE(one.isVisible());
        EXPECT_EQ(one.focusWidget(), one.GetDlgItem(c.field));
        EXPECT_EQ(one.networkName, "");

        // Corrected, Enter opens it.
        TypeInto(one, IDC_SEL_HOST, "cam1");
        TypeInto(one, IDC_SEL_TCP_PORT, "2000");
        // No kind radio was clicked, so the corrected pair opens as rfc2217. The box count staying
        // at 1 shows the valid entry raised no new box.
        QTest::keyClick(&one, Qt::Key_Return);
        EXPECT_TRUE(one.opened);
        EXPECT_EQ(one.networkName, "rfc2217://cam1:2000");
        EXPECT_EQ(boxes.Boxes().size(), 1u);
    }
}

// Whichever way is chosen last is the one whose controls work: the baud
// rate goes with a COM port and with RFC 2217, which sets the server's
// port to it; raw TCP runs at the server's speed.
TEST_F(SelectTest, TheNetworkFieldsWorkOnlyWhileTheNetworkIsChosen) {
    // The steps run in order on one dialog. Network keeps the kind chosen last: after raw TCP,
    // coming back through Other leaves the baud rates disabled, as the sixth step shows.
    struct Step {
        int click;
        bool baud;
        bool network;  // its fields enabled and its radio checked
        int useBoard;
    };
    const Step steps[] = {
        {IDC_SEL_NETWORK, true, true, CSelect::kNetworkPort},
        {IDC_SEL_RAW_TCP, false, true, CSelect::kNetworkPort},
        {IDC_SEL_RFC2217, true, true, CSelect::kNetworkPort},
        {IDC_SEL_RAW_TCP, false, true, CSelect::kNetworkPort},
        {IDC_SEL_OTHER, false, false, CSelect::kBoard},
        {IDC_SEL_NETWORK, false, true, CSelect::kNetworkPort},
        {kCom5, true, false, CSelect::kSerialPort},
        {IDC_SEL_NETWORK, false, true, CSelect::kNetworkPort},
        {IDC_SEL_EURESYS, false, false, CSelect::kBoard},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        Click(dlg, s.click);
        for (int id : {IDC_SEL_BAUD_9600, IDC_SEL_BAUD_19200, IDC_SEL_BAUD_38400}) {
            EXPECT_EQ(Enabled(id), s.baud) << id;
        }
        for (int id : {IDC_SEL_HOST, IDC_SEL_TCP_PORT, IDC_SEL_RFC2217, IDC_SEL_RAW_TCP}) {
            EXPECT_EQ(Enabled(id), s.network) << id;
        }
        EXPECT_EQ(Checked(IDC_SEL_NETWORK), s.network);
        // The library edit is never enabled while the network is the chosen way.
        EXPECT_FALSE(Enabled(IDC_SEL_LIBRARY) && s.network);
        EXPECT_EQ(dlg.useBoard, s.useBoard);
    }
}

// The program hands the dialog the network port used last; it starts
// there, and Enter opens it again.
TEST_F(SelectTest, StartsOnTheNetworkPortItIsGiven) {
    CSelect one(session);
    one.useBoard = CSelect::kNetworkPort;
    one.networkHost = "10.1.2.3";
    one.networkPort = "4001";
    one.networkKind = 1;
    one.Create();
    one.show();
    EXPECT_TRUE(one.Controls().IsChecked(IDC_SEL_NETWORK));
    EXPECT_TRUE(one.Controls().IsChecked(IDC_SEL_RAW_TCP));
    EXPECT_TRUE(one.Controls().IsEnabled(IDC_SEL_HOST));
    EXPECT_FALSE(one.Controls().IsEnabled(IDC_SEL_BAUD_9600));
    EXPECT_EQ(one.Controls().Text(IDC_SEL_HOST), QString("10.1.2.3"));
    EXPECT_EQ(one.Controls().Text(IDC_SEL_TCP_PORT), QString("4001"));
    QTest::keyClick(&one, Qt::Key_Return);
    EXPECT_TRUE(one.opened);
    EXPECT_EQ(one.networkName, "tcp://10.1.2.3:4001");
}

// What the keyboard reaches, a screen reader names.
TEST_F(SelectTest, EveryControlTheKeyboardReachesHasAName) {
    // Any control that can take focus must carry a non-empty accessible name. Host and Port are
    // also checked for their exact names.
    for (const CControlSet::Control& c : dlg.Controls().Controls()) {
        if (c.widget->focusPolicy() != Qt::NoFocus) {
            EXPECT_FALSE(dlg.Controls().AccessibleName(c.id).isEmpty()) << c.id;
        }
    }
    EXPECT_EQ(dlg.Controls().AccessibleName(IDC_SEL_HOST), QString("Host"));
    EXPECT_EQ(dlg.Controls().AccessibleName(IDC_SEL_TCP_PORT), QString("Port"));
}

}  // namespace
