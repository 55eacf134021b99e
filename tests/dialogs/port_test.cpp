/*
 * Tests the serial port dialog, CPort, against simulated cameras. COM1 is the started program's
 * camera, and SetUp maps cameras on COM2, COM3 and COM5 through WXLM_COMn variables. Each test
 * arms a WhenShown with the operator's steps, then opens the dialog with a routed command, the
 * menu item or Ctrl+L. It then checks the session's port, speed and device path. It also counts
 * each camera's setting read-back (76 messages) and checks the error boxes and the COM pane and
 * window title.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <cstdlib>

#include "app/main_frame.h"
#include "dialogs/port.h"
#include "eng_fixture.h"
#include "framework/frame_wnd.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {

using namespace res;
using namespace res::port;

// Besides the camera on COM1, cameras on COM2, COM3 and COM5.
class PortTest : public EngTest {
protected:
    // The base SetUp runs first so app and cam exist. Each extra camera's slave path is then
    // written over any earlier WXLM_COMn value, since the third argument of setenv is 1.
    void SetUp() override {
        EngTest::SetUp();
        for (int port : {2, 3, 5}) {
            auto& other = others[port];
            other = std::make_unique<sim::PtyCamera>();
            ASSERT_TRUE(other->IsOpen()) << other->Error();
            setenv(Env(port).c_str(), other->SlavePath().c_str(), 1);
        }
    }
    // The session is closed while the pty cameras still exist. The mappings are removed so later
    // tests see COM2, COM3 and COM5 unmapped, and the base teardown comes last.
    void TearDown() override {
        app->Session().Close();
        for (auto& [port, other] : others) {
            unsetenv(Env(port).c_str());
        }
        others.clear();
        EngTest::TearDown();
    }
    // For example, port 5 gives "WXLM_COM5".
    static std::string Env(int port) { return "WXLM_COM" + std::to_string(port); }
    // Port 1 is the fixture's own camera; every other port is looked up in others, so only 2, 3
    // and 5 are meant here.
    sim::CameraCore& CameraOn(int port) { return port == 1 ? cam->Core() : others[port]->Core(); }
    // Clears every camera's record so the counts that follow show only what the dialog caused.
    void ForgetTraffic() {
        cam->Core().ClearRecord();
        for (auto& [port, other] : others) {
            other->Core().ClearRecord();
        }
    }

    // Keyed by COM number; owns the extra cameras for the length of one test.
    std::map<int, std::unique_ptr<sim::PtyCamera>> others;
};

using End = WayOut;

// The dialog offers COM1 and COM2 at 9600 or 19200; a link on another port
// or at another speed shows as a choice of its own, so that OK without a
// change never moves a working link somewhere the camera is not.
TEST_F(PortTest, ShowsTheLinkInUseAndReopensOnlyOnOk) {
    // Short names for the extra radios that show a port or speed outside the fixed choices.
    constexpr int kInUse = IDC_COM_IN_USE;
    constexpr int kBaudInUse = IDC_BAUD_IN_USE;
    struct Case {
        const char* what;
        int port, baud;            // the connection when the dialog opens
        int shownPort, shownBaud;  // the radios checked
        const char* extraPort;     // the in-use port's caption, or null when hidden
        const char* extraBaud;     // the in-use speed's caption, or null when hidden
        int click;                 // a radio the operator clicks first, or 0
        End end;
        int endPort, endBaud;  // the connection afterwards
        bool reads;            // every setting read again from the camera on endPort
    };
    // For example, "COM5 moved to COM2 keeps its speed" starts on COM5 at 38400, so both in-use
    // radios show and are checked. After clicking COM2 and OK, the link is COM2 at 38400, and only
    // COM2's camera is read, 76 messages.
    const Case cases[] = {
        {"COM3 at 38400 as it was", 3, 38400, kInUse, kBaudInUse, "COM3", "38400", 0,
         End::kOkButton, 3, 38400, true},
        {"COM1 at 38400 as it was", 1, 38400, IDC_COM1, kBaudInUse, nullptr, "38400", 0,
         End::kEnter, 1, 38400, true},
        {"COM5 as it was", 5, 9600, kInUse, IDC_BAUD_9600, "COM5", nullptr, 0, End::kOkButton, 5,
         9600, true},
        {"COM5 moved to COM2 keeps its speed", 5, 38400, kInUse, kBaudInUse, "COM5", "38400",
         IDC_COM2, End::kOkButton, 2, 38400, true},
        {"COM2 at 19200 as it was", 2, 19200, IDC_COM2, IDC_BAUD_19200, nullptr, nullptr, 0,
         End::kEnter, 2, 19200, true},
        {"COM1 moved to COM2", 1, 9600, IDC_COM1, IDC_BAUD_9600, nullptr, nullptr, IDC_COM2,
         End::kOkButton, 2, 9600, true},
        {"CANCEL", 1, 38400, IDC_COM1, kBaudInUse, nullptr, "38400", IDC_COM2, End::kCancelButton,
         1, 38400, false},
        {"Escape", 3, 38400, kInUse, kBaudInUse, "COM3", "38400", IDC_COM2, End::kEscape, 3, 38400,
         false},
        {"close box", 2, 19200, IDC_COM2, IDC_BAUD_19200, nullptr, nullptr, IDC_COM1,
         End::kCloseBox, 2, 19200, false},
    };
    // Each case connects again, so it never depends on where the previous case left the link.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(app->Session().ConnectPort(c.port, c.baud).Ok());
        ForgetTraffic();
        boxes.Clear();
        // Armed before the command because the dialog is modal: its timer finds the dialog from
        // inside the modal loop.
        WhenShown<CPort> play([&](CPort& dlg) {
            EXPECT_EQ(dlg.windowTitle(), QString("Serial Port Selection"));
            CControlSet& controls = dlg.Controls();
            for (int id : {int(IDC_COM1), int(IDC_COM2), kInUse, int(IDC_BAUD_9600),
                           int(IDC_BAUD_19200), kBaudInUse}) {
                // Exactly the two expected radios are checked and every other one is clear.
                EXPECT_EQ(controls.IsChecked(id), id == c.shownPort || id == c.shownBaud) << id;
            }
            EXPECT_EQ(controls.IsShown(kInUse), c.extraPort != nullptr);
            EXPECT_EQ(controls.IsShown(kBaudInUse), c.extraBaud != nullptr);
            // A COM port is no connection by name.
            EXPECT_FALSE(controls.IsShown(IDC_DEVICE_IN_USE));
            if (c.extraPort != nullptr) {
                EXPECT_EQ(controls.Text(kInUse), QString(c.extraPort));
                EXPECT_EQ(controls.AccessibleName(kInUse), QString(c.extraPort));
            }
            if (c.extraBaud != nullptr) {
                EXPECT_EQ(controls.Text(kBaudInUse), QString(c.extraBaud));
            }
            // The fixed speed radios are disabled in every case, so no case ends at a new speed.
            EXPECT_FALSE(controls.IsEnabled(IDC_BAUD_9600));
            EXPECT_FALSE(controls.IsEnabled(IDC_BAUD_19200));
            if (c.click != 0) {
                Click(dlg, c.click);
            }
            Leave(dlg, c.end);
        });
        // Returns only after the dialog closes, which is why Ran() is checked afterwards.
        app->RouteCommand(ID_SERIAL_PORT);
        ASSERT_TRUE(play.Ran());

        // The link stays open even after CANCEL, Escape or the close box.
        EXPECT_TRUE(app->Session().IsComOpen());
        EXPECT_EQ(app->Session().GetPortNumber(), c.endPort);
        EXPECT_EQ(app->Session().GetBaudRate(), c.endBaud);
        // The read-back appears only on the end port and only when the case leaves by OK or Enter.
        for (int port : {1, 2, 3, 5}) {
            const auto messages = SettingMessages(CameraOn(port));
            EXPECT_EQ(messages.size(), c.reads && port == c.endPort ? 76u : 0u) << port;
        }
        EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
    }
}

// A connection by name (a port served over the network, or a device by
// its path) is offered as it is, checked, under the two COM ports: OK
// opens it again and reads the camera there, COM1 or COM2 move the
// connection to that port. The window names the connection either way.
TEST_F(PortTest, AConnectionByNameIsKeptOnOkAndLeftForAComPort) {
    // The COM1 camera's own pty, so a connection by this name reaches the same camera that COM1
    // does; that is why readsOn is 1 for those cases.
    const std::string device = cam->SlavePath();
    // Nothing listens on port 1 of this machine.
    const std::string network = "rfc2217://127.0.0.1:1";
    struct Case {
        const char* what;
        std::string inUse;
        int click;
        End end;
        std::string endDevice;  // the session's afterwards
        int readsOn;            // the COM port whose camera is read, 0 for none
        size_t boxes;
    };
    // "network tried again" fails to connect, so it shows one box, reads nothing and keeps the
    // network name in the session.
    const Case cases[] = {
        {"device as it was", device, 0, End::kOkButton, device, 1, 0},
        {"device by Enter", device, 0, End::kEnter, device, 1, 0},
        {"device moved to COM2", device, IDC_COM2, End::kOkButton, "", 2, 0},
        {"device, COM1 chosen", device, IDC_COM1, End::kOkButton, "", 1, 0},
        {"network tried again", network, 0, End::kOkButton, network, 0, 1},
        {"network moved to COM2", network, IDC_COM2, End::kEnter, "", 2, 0},
        {"network, CANCEL", network, IDC_COM2, End::kCancelButton, network, 0, 0},
        {"device, Escape", device, IDC_COM1, End::kEscape, device, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is dropped because the network connection is expected to fail; the dialog
        // must still offer it.
        static_cast<void>(app->Session().ConnectDevice(c.inUse, 19200));
        ForgetTraffic();
        boxes.Clear();
        // c is captured by reference; this is sound because the steps run inside RouteCommand
        // while c is alive.
        WhenShown<CPort> play([&c](CPort& dlg) {
            CControlSet& controls = dlg.Controls();
            EXPECT_TRUE(controls.IsShown(IDC_DEVICE_IN_USE));
            EXPECT_EQ(controls.Text(IDC_DEVICE_IN_USE), QString::fromStdString(c.inUse));
            EXPECT_EQ(controls.AccessibleName(IDC_DEVICE_IN_USE), QString::fromStdString(c.inUse));
            EXPECT_TRUE(controls.IsChecked(IDC_DEVICE_IN_USE));
            EXPECT_FALSE(controls.IsShown(IDC_COM_IN_USE));
            EXPECT_FALSE(controls.IsChecked(IDC_COM1));
            EXPECT_FALSE(controls.IsChecked(IDC_COM2));
            if (c.click != 0) {
                Click(dlg, c.click);
                // Choosing a COM port unchecks the connection by name.
                EXPECT_FALSE(controls.IsChecked(IDC_DEVICE_IN_USE));
            }
            Leave(dlg, c.end);
        });
        app->RouteCommand(ID_SERIAL_PORT);
        ASSERT_TRUE(play.Ran());

        EXPECT_EQ(app->Session().DevicePath(), c.endDevice);
        // The speed given to ConnectDevice survives every way out.
        EXPECT_EQ(app->Session().GetBaudRate(), 19200);
        for (int port : {1, 2, 3, 5}) {
            EXPECT_EQ(SettingMessages(CameraOn(port)).size(), port == c.readsOn ? 76u : 0u) << port;
        }
        EXPECT_EQ(boxes.Boxes().size(), c.boxes) << BoxTexts().join("|").toStdString();
        // An idle pass runs before the pane and title are read, as the running program would have
        // between events.
        app->OnIdle();
        const QString pane = app->MainFrame()->PaneText(ID_INDICATOR_COM);
        const QString title = app->MainFrame()->windowTitle();
        // An empty device path means the link moved to a COM port, so the pane names that port,
        // for example "COM2".
        if (c.endDevice.empty()) {
            EXPECT_EQ(pane, QString("COM%1").arg(c.readsOn));
            EXPECT_EQ(title, QString(" WX-LM730PCL/SCL"));
        } else {
            const QString name = QString::fromStdString(c.endDevice);
            // Only the network name failed to open, so only it is marked as not connected.
            const QString notConnected = c.endDevice == network ? " - not connected" : "";
            EXPECT_EQ(pane, name + notConnected);
            EXPECT_EQ(title, " WX-LM730PCL/SCL - " + name + notConnected);
        }
    }
}

TEST_F(PortTest, APortThatWillNotOpenIsReportedAndNothingIsRead) {
    // Overrides the COM2 mapping made in SetUp; TearDown removes it.
    setenv("WXLM_COM2", "/nonexistent/wxlm-tty", 1);
    // Cleared so that any read-back, which marks the document modified, would show.
    doc->SetModifiedFlag(false);
    WhenShown<CPort> play([](CPort& dlg) {
        Click(dlg, IDC_COM2);
        Click(dlg, IDOK);
    });
    // The keyboard command must lead to the same dialog and the same failure path as the menu
    // command.
    app->RouteCommand(ID_SERIAL_PORT_KEY);
    ASSERT_TRUE(play.Ran());
    EXPECT_EQ(BoxTexts(), QStringList{"ERROR - Can not open communciation port.\n\nCheck the cable "
                                      "and the camera's power; Ctrl+L chooses another port."});
    EXPECT_FALSE(app->Session().IsComOpen());
    EXPECT_FALSE(doc->IsModified());
    // The COM1 camera got nothing: the failed open did not send the read-back to the old link.
    EXPECT_TRUE(Messages(cam->Core()).empty());
    app->OnIdle();
    // The pane names the chosen port even though it never opened.
    EXPECT_EQ(app->MainFrame()->PaneText(ID_INDICATOR_COM), QString("COM2 - not connected"));
}

// The menu item is the developer build's; Ctrl+L is everyone's.
TEST_F(PortTest, CtrlLOpensTheDialogInEveryModeAndTheMenuItemInDeveloperMode) {
    // Whether the menu item is expected comes from IsDeveloperProgram, not from the names
    // themselves.
    for (const char* program : {"wxlm-remote", "/opt/VOZ47 engineer build"}) {
        SCOPED_TRACE(program);
        // The previous program is destroyed before the next one starts with the new program name.
        app.reset();
        app = Start(EnterAtOnce(), {}, QString::fromUtf8(program));
        ASSERT_NE(app, nullptr);
        const bool developer = CWXR70App::IsDeveloperProgram(program);
        QAction* item = app->MainFrame()->FindCommand(ID_SERIAL_PORT);
        EXPECT_EQ(item != nullptr, developer);
        if (item != nullptr) {
            // The caption carries the l mnemonic and, after the tab, the shortcut text.
            EXPECT_EQ(item->text(), QString("Seria&l Port...\tCtrl+L "));
            WhenShown<CPort> play([](CPort& dlg) { Click(dlg, IDCANCEL); });
            item->trigger();
            EXPECT_TRUE(play.Ran());
        }

        QWidget* frame = app->MainFrame();
        // Ctrl+L reaches the frame only when it is the active window, so the test waits for that.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        cam->Core().ClearRecord();
        // Enter in the dialog acts as OK, which opens COM1 again and reads all 76 settings.
        WhenShown<CPort> play([](CPort& dlg) { QTest::keyClick(&dlg, Qt::Key_Return); });
        QTest::keyClick(frame, Qt::Key_L, Qt::ControlModifier);
        EXPECT_TRUE(play.Ran());
        EXPECT_EQ(SettingMessages(cam->Core()).size(), 76u);
    }
}

}  // namespace
