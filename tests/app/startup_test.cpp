/*
 * Each test starts the application through the fixture's Start with a scripted selection dialog,
 * or builds a CWXR70App and calls InitInstance itself. It then checks what reached the simulated
 * cameras through SettingMessages, the message boxes recorded in boxes, the main window's caption,
 * panes and menus, and the preferences left behind. Environment variables such as WXLM_COMn point
 * a COM number at a simulated device. Several tests start a second application after the first is
 * destroyed, to see what the dialog offers next time from the stored preferences.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "app/main_frame.h"
#include "app/wxr70_doc.h"
#include "app_fixture.h"
#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/settings_file.h"
#include "framework/window_placement.h"
#include "platform/atomic_file.h"
#include "resources/resource_ids.h"
#include "ser2net_server.h"
#include "session/camera_session.h"
#include "sim/pty_camera.h"

namespace {

using namespace res;

// Flattens a menu into one list, with "-" for each separator, so a whole menu compares in one
// assertion; shortcut suffixes after the tab stay part of each text.
QStringList ItemTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) {
        out << (a->isSeparator() ? QString("-") : a->text());
    }
    return out;
}

using StartupTest = AppTest;

// EnterAtOnce accepts the dialog as it opens, so this is the default way: COM1 at 9600 baud, read
// at once, with the model taken as LM730.
TEST_F(StartupTest, ComPathReadsTheCameraAndShowsTheMainWindow) {
    auto app = Start(EnterAtOnce());
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();

    const auto messages = SettingMessages(cam->Core());
    // 76 messages is the whole initial read; the first message and the 54th pin the order the
    // settings are read in.
    ASSERT_EQ(messages.size(), 76u);
    EXPECT_EQ(messages.front(), "01FF8102000000");
    EXPECT_EQ(messages[53], "01FF9000000000");

    auto* frame = dynamic_cast<CMainFrame*>(app->MainFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    // The form names the model in the caption once it is set up.
    EXPECT_EQ(frame->windowTitle(), QString(" WX-LM730PCL/SCL"));
    // Large enough for the whole form, as far as the screen has room.
    const QRect screen = CWindowPlacement::AvailableAt(frame->geometry().center());
    // boundedTo takes the smaller of each dimension: a fitting size of 900x1200 on a 1920x1080
    // screen area expects 900x1080.
    EXPECT_EQ(frame->size(), frame->FittingSize().boundedTo(screen.size()));
    EXPECT_EQ(frame->PaneText(ID_INDICATOR_COM), QString("COM1"));
    EXPECT_EQ(app->Session().GetBaudRate(), 9600);
    EXPECT_EQ(app->Session().Model().code, kModelLM730);
    EXPECT_FALSE(app->Document()->IsModified());
    EXPECT_EQ(app->Document()->GetTitle(), QString("Untitled"));

    // "Ready" is only expected after an idle pass has updated the message pane.
    app->OnIdle();
    EXPECT_EQ(frame->MessageText(), QString("Ready"));
}

// The environment configures the simulated library, and the file dialog script answers every
// request with the simulated library's path, so Browse picks it without a real dialog.
TEST_F(StartupTest, LibraryPathAlwaysReadsAndShowsNoComPort) {
    setenv("WXLM_SIM_MODEL", "410", 1);
    setenv("WXLM_SIM_BAUD", "0", 1);
    setenv("WXLM_SIM_FAULTS", "", 1);
    CFileDialogScript files(
        [](const FileDialogRequest&) { return QString::fromStdString(SimLibraryPath()); });
    auto app = Start(Drive([](CSelect& dlg) {
        Click(dlg, IDC_SEL_LM410);
        Click(dlg, IDC_SEL_OTHER);
        Click(dlg, IDC_SEL_BROWSE);
        Click(dlg, IDC_SEL_OPEN);
    }));
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
    sim::CameraCore* core = LibraryCore();
    ASSERT_NE(core, nullptr);
    const auto messages = SettingMessages(*core);
    ASSERT_EQ(messages.size(), 76u);
    EXPECT_EQ(messages.front(), "01FF8102000000");
    // Nothing on the pty camera proves the read went through the library and not a COM port.
    EXPECT_TRUE(SettingMessages(cam->Core()).empty());
    EXPECT_EQ(app->Session().Model().code, kModelLM410);
    app->OnIdle();
    // A library connection has no COM number, so the pane shows " ?" instead.
    EXPECT_EQ(app->MainFrame()->PaneText(ID_INDICATOR_COM), QString(" ?"));
}

// Board numbers map to shared library names; a number with no board library gives nullptr.
TEST_F(StartupTest, BoardMakersLoadTheirOwnLibraries) {
    EXPECT_STREQ(CWXR70App::BoardLibrary(10), "libclseremc.so");
    EXPECT_STREQ(CWXR70App::BoardLibrary(11), "libclsermtx.so");
    EXPECT_EQ(CWXR70App::BoardLibrary(3), nullptr);

    // No such board here: opening and the first read are one operation, so
    // the load's failure is the one box, nothing is read, and the program
    // goes on.
    auto app = Start(Drive([](CSelect& dlg) {
        Click(dlg, IDC_SEL_EURESYS);
        Click(dlg, IDC_SEL_OPEN);
    }));
    ASSERT_NE(app, nullptr);
    // The loader's reason waits behind "Show Details...".
    EXPECT_EQ(BoxTexts(),
              (QStringList{"ERROR - Can not open communciation port.\n\nCheck the cable and the "
                           "camera's power; Ctrl+L chooses another port."}));
    // The short text stays the same for every failed open; the library's name and the loader's
    // reason go only into the detail.
    EXPECT_TRUE(boxes.Boxes()[0].detail.startsWith("libclseremc.so:"))
        << boxes.Boxes()[0].detail.toStdString();
    EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONERROR));
    // The box caption differs from the main window's model caption seen in the first test.
    EXPECT_EQ(boxes.Boxes()[0].caption, QString(" WX-LM730_410_260PCL/SCL"));
    EXPECT_TRUE(app->MainFrame()->isVisible());
}

// Cancel, Escape and closing the window must all end the same way: no main window, no open port,
// exit code 1.
TEST_F(StartupTest, NotConfirmingTheSelectionEndsWithExitCode1) {
    const std::vector<std::function<void(CSelect&)>> ways = {
        [](CSelect& dlg) { Click(dlg, IDC_SEL_CANCEL); },
        [](CSelect& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); },
        [](CSelect& dlg) { dlg.close(); },
    };
    // A stored port of 4 is checked at the end, to show that leaving the dialog stores no choice.
    SetPref("Settings/COM Port", 4);
    for (size_t i = 0; i < ways.size(); ++i) {
        // Each run builds its own application on the stack, so it is gone before the next way is
        // tried.
        CWXR70App app(QStringList{"wxlm-remote"}, Drive(ways[i]));
        // The time base is given before InitInstance, the call that shows the dialog and may open
        // the port.
        app.Session().SetTimeBase(TestTime());
        EXPECT_FALSE(app.InitInstance()) << i;
        EXPECT_EQ(app.ExitCode(), 1) << i;
        EXPECT_EQ(app.MainFrame(), nullptr) << i;
        EXPECT_FALSE(app.Session().IsComOpen()) << i;
    }
    EXPECT_TRUE(SettingMessages(cam->Core()).empty());
    EXPECT_EQ(PrefsValue("Settings/COM Port"), QString("4"));
}

// The cases show the match ignores the directory, letter case and a trailing extension, but not an
// extra character such as "2". A directory carrying the name does not count either.
TEST_F(StartupTest, DeveloperModeFollowsTheProgramName) {
    struct Case {
        const char* program;
        bool developer;
    };
    const Case cases[] = {
        {"/opt/wxlm/bin/VOZ47 engineer build", true},
        {"voz47 ENGINEER Build.exe", true},
        {"./VOZ47 engineer build.bin", true},
        {"wxlm-remote", false},
        {"VOZ47 engineer build2", false},
        {"/VOZ47 engineer build/wxlm-remote", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CWXR70App::IsDeveloperProgram(c.program), c.developer) << c.program;
    }
}

TEST_F(StartupTest, OnlyTheDeveloperBuildKeepsTheEngineeringMenus) {
    {
        // The third argument is the program name, which decides developer mode; the inner scope
        // destroys this application before the ordinary one starts.
        auto app = Start(EnterAtOnce(), {}, "/usr/bin/Voz47 Engineer Build");
        ASSERT_NE(app, nullptr);
        CFrameWnd* frame = app->MainFrame();
        EXPECT_EQ(frame->MenuTitles(),
                  (QStringList{"&File", "&Edit", "&Interface", "&Special", "&Help"}));
        EXPECT_EQ(ItemTexts(frame->SubMenu(2)),
                  (QStringList{"Manual Command...", "&Read From Camera\tCtrl+R",
                               "&Write To Camera\tCtrl+W", "-", "Seria&l Port...\tCtrl+L ",
                               "Command Menu "}));
    }
    auto app = Start(EnterAtOnce());
    ASSERT_NE(app, nullptr);
    CFrameWnd* frame = app->MainFrame();
    // Without developer mode, Special is dropped, and Interface loses Manual Command, Serial Port
    // and Command Menu.
    EXPECT_EQ(frame->MenuTitles(), (QStringList{"&File", "&Edit", "&Interface", "&Help"}));
    EXPECT_EQ(ItemTexts(frame->SubMenu(1)), (QStringList{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y"}));
    EXPECT_EQ(ItemTexts(frame->SubMenu(2)),
              (QStringList{"&Read From Camera\tCtrl+R", "&Write To Camera\tCtrl+W"}));
    // The File menu's shortcut separators are literal tab characters inside the strings.
    EXPECT_EQ(ItemTexts(frame->SubMenu(0)),
              (QStringList{"&Open...	Ctrl+O", "&Save	Ctrl+S", "Save &As...", "-", "Recent File",
                           "-", "Co&mpare With...", "&Differences...", "-", "E&xit"}));
    EXPECT_EQ(ItemTexts(frame->SubMenu(3)), QStringList{"&About LNK_TINTS..."});
}

TEST_F(StartupTest, TheChosenComPortIsShownStoredAndOfferedNextTime) {
    sim::PtyCamera third;
    // COM3 is mapped to a second simulated camera, so the read can be shown to go to the chosen
    // port only.
    setenv("WXLM_COM3", third.SlavePath().c_str(), 1);
    {
        auto app = Start(Drive([](CSelect& dlg) {
            // The COM buttons have consecutive ids, so COM1 + 2 is COM3.
            Click(dlg, IDC_SEL_COM1 + 2);
            Click(dlg, IDC_SEL_BAUD_19200);
            Click(dlg, IDC_SEL_OPEN);
        }));
        ASSERT_NE(app, nullptr);
        app->OnIdle();
        EXPECT_EQ(app->MainFrame()->PaneText(ID_INDICATOR_COM), QString("COM3"));
        EXPECT_EQ(app->Session().GetBaudRate(), 19200);
        EXPECT_EQ(SettingMessages(third.Core()).size(), 76u);
    }
    // The preference is read after the scope has destroyed the application.
    EXPECT_EQ(PrefsValue("Settings/COM Port"), QString("3"));

    bool preselected = false;
    auto app = Start(Drive([&](CSelect& dlg) {
        // The check is taken inside the dialog script, while the dialog is open, before Cancel
        // ends the start.
        preselected = dlg.Controls().IsChecked(IDC_SEL_COM1 + 2);
        Click(dlg, IDC_SEL_CANCEL);
    }));
    EXPECT_EQ(app, nullptr);
    EXPECT_TRUE(preselected);
    unsetenv("WXLM_COM3");
}

// The network port is opened by its name; the window names it where a
// COM port shows its number, also while nothing answers there. The way
// and the port are kept for the next start, and the COM port stored
// before stays stored.
TEST_F(StartupTest, TheNetworkPortIsShownStoredAndOfferedNextTime) {
    // Nothing listens on port 1 of this machine.
    struct Case {
        // kind is the radio button's id, kindName the value expected in the Network Kind
        // preference, and name the device path the session should get.
        int kind;
        const char* kindName;
        const char* name;
    };
    const Case cases[] = {
        {IDC_SEL_RFC2217, "rfc2217", "rfc2217://[::1]:1"},
        {IDC_SEL_RAW_TCP, "tcp", "tcp://[::1]:1"},
    };
    // A stored COM port of 4 is seeded to show that a network choice leaves it as it was.
    SetPref("Settings/COM Port", 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round, so the one-box count belongs to this case alone.
        boxes.Clear();
        {
            auto app = Start(Drive([&c](CSelect& dlg) {
                Click(dlg, IDC_SEL_NETWORK);
                auto* host = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_SEL_HOST));
                auto* port = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_SEL_TCP_PORT));
                ASSERT_TRUE(host != nullptr && port != nullptr);
                host->setFocus();
                // Selecting first makes the typed text replace whatever the field was offered,
                // such as the host stored by the previous case.
                host->selectAll();
                QTest::keyClicks(host, "[::1]");
                port->setFocus();
                port->selectAll();
                QTest::keyClicks(port, "1");
                Click(dlg, c.kind);
                Click(dlg, IDC_SEL_OPEN);
            }));
            ASSERT_NE(app, nullptr);
            EXPECT_EQ(app->Session().DevicePath(), c.name);
            // The port would not open: said once, nothing read.
            EXPECT_EQ(boxes.Boxes().size(), 1u) << BoxTexts().join("|").toStdString();
            EXPECT_TRUE(SettingMessages(cam->Core()).empty());
            app->OnIdle();
            // With nothing answering on port 1, both the pane and the caption add " - not
            // connected" after the network name.
            EXPECT_EQ(app->MainFrame()->PaneText(ID_INDICATOR_COM),
                      QString(c.name) + " - not connected");
            EXPECT_EQ(app->MainFrame()->windowTitle(),
                      QString(" WX-LM730PCL/SCL - ") + c.name + " - not connected");
        }
        EXPECT_EQ(PrefsValue("Settings/Connection"), QString("network"));
        EXPECT_EQ(PrefsValue("Settings/Network Host"), QString("::1"));
        EXPECT_EQ(PrefsValue("Settings/Network Port"), QString("1"));
        EXPECT_EQ(PrefsValue("Settings/Network Kind"), QString(c.kindName));
        EXPECT_EQ(PrefsValue("Settings/COM Port"), QString("4"));

        bool offered = false;
        auto app = Start(Drive([&](CSelect& dlg) {
            const CControlSet& controls = dlg.Controls();
            // offered is true only if the network way, this kind, the host and the port all came
            // back together.
            offered = controls.IsChecked(IDC_SEL_NETWORK) && controls.IsChecked(c.kind) &&
                      controls.Text(IDC_SEL_HOST) == "::1" &&
                      controls.Text(IDC_SEL_TCP_PORT) == "1";
            // COM 4 waits for a return to the serial port.
            EXPECT_TRUE(controls.IsChecked(IDC_SEL_COM1 + 3));
            Click(dlg, IDC_SEL_CANCEL);
        }));
        EXPECT_EQ(app, nullptr);
        EXPECT_TRUE(offered);
    }

    // Back on a COM port, the next start offers that; the network port
    // stays stored for a later return.
    {
        // Choosing COM1 switches the stored way back to a serial port.
        auto app = Start(Drive([](CSelect& dlg) {
            Click(dlg, IDC_SEL_COM1);
            Click(dlg, IDC_SEL_OPEN);
        }));
        ASSERT_NE(app, nullptr);
        // A COM port carries no device path in the session; only network and library ways set one.
        EXPECT_EQ(app->Session().DevicePath(), "");
        app->OnIdle();
        EXPECT_EQ(app->MainFrame()->PaneText(ID_INDICATOR_COM), QString("COM1"));
        EXPECT_EQ(app->MainFrame()->windowTitle(), QString(" WX-LM730PCL/SCL"));
    }
    EXPECT_EQ(PrefsValue("Settings/Connection"), QString("com"));
    EXPECT_EQ(PrefsValue("Settings/COM Port"), QString("1"));
    EXPECT_EQ(PrefsValue("Settings/Network Host"), QString("::1"));
    // It starts true, so a false afterwards shows the script ran and found Network unchecked.
    bool networkOffered = true;
    auto app = Start(Drive([&networkOffered](CSelect& dlg) {
        networkOffered = dlg.Controls().IsChecked(IDC_SEL_NETWORK);
        EXPECT_EQ(dlg.Controls().Text(IDC_SEL_HOST), QString("::1"));
        Click(dlg, IDC_SEL_CANCEL);
    }));
    EXPECT_FALSE(networkOffered);
}

// The whole way: ser2net serves a camera that hears only 19200 baud and
// starts its port at 9600; the dialog's RFC 2217 choice at 19200 sets the
// server's port to that speed, and the first read goes through.
TEST_F(StartupTest, TheNetworkChoiceReadsACameraThatSer2netServes) {
    sim::CameraConfig config;
    config.baud = 19200;
    // This camera refuses traffic at any speed but 19200, so a read succeeds only if the dialog's
    // speed reached the server's port.
    config.speedMustMatch = true;
    sim::PtyCamera served(config);
    ASSERT_TRUE(served.IsOpen()) << served.Error();
    ASSERT_TRUE(Ser2netServer::Installed()) << "ser2net is missing: run scripts/install-deps";
    // The server opens the camera's pty at 9600, so the RFC 2217 speed change is what makes the
    // read work.
    Ser2netServer server(served.SlavePath(), "9600n81");
    ASSERT_TRUE(server.Start()) << server.Error();

    // The server's RFC 2217 port number is typed into the dialog as text.
    const QString port = QString::number(server.Rfc2217Port());
    auto app = Start(Drive([&port](CSelect& dlg) {
        Click(dlg, IDC_SEL_NETWORK);
        auto* host = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_SEL_HOST));
        auto* tcp = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_SEL_TCP_PORT));
        ASSERT_TRUE(host != nullptr && tcp != nullptr);
        QTest::keyClicks(host, "127.0.0.1");
        QTest::keyClicks(tcp, port);
        Click(dlg, IDC_SEL_RFC2217);
        Click(dlg, IDC_SEL_BAUD_19200);
        Click(dlg, IDC_SEL_OPEN);
    }));
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
    EXPECT_EQ(SettingMessages(served.Core()).size(), 76u);
    EXPECT_TRUE(SettingMessages(cam->Core()).empty());
    // The session holds camera values only after a successful read.
    EXPECT_TRUE(app->Session().HasCameraValues());
    app->OnIdle();
    const QString name = QString::fromStdString(server.Rfc2217Name());
    EXPECT_EQ(app->MainFrame()->PaneText(ID_INDICATOR_COM), name);
    EXPECT_EQ(app->MainFrame()->windowTitle(), " WX-LM730PCL/SCL - " + name);
}

TEST_F(StartupTest, APortThatWillNotOpenIsReportedAndNothingIsRead) {
    // The COM5 mapping points at a path that cannot exist, so the open fails at the device.
    setenv("WXLM_COM5", "/nonexistent/tty", 1);
    auto app = Start(Drive([](CSelect& dlg) {
        Click(dlg, IDC_SEL_COM1 + 4);
        Click(dlg, IDC_SEL_OPEN);
    }));
    // Removed right after the start, before any assertion can end the test, so later tests do not
    // see it.
    unsetenv("WXLM_COM5");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(BoxTexts(), QStringList{"ERROR - Can not open communciation port.\n\nCheck the cable "
                                      "and the camera's power; Ctrl+L chooses another port."});
    // The detail names the device path that failed, not the COM number.
    EXPECT_EQ(boxes.Boxes()[0].detail, QString("/nonexistent/tty does not exist."));
    // The port the operator chose, and that the camera is not there.
    app->OnIdle();
    EXPECT_EQ(app->MainFrame()->PaneText(ID_INDICATOR_COM), QString("COM5 - not connected"));
    EXPECT_TRUE(app->MainFrame()->windowTitle().endsWith(" - not connected"));
    // The application is destroyed before the preference is read, as the scoped starts above do.
    app.reset();
    // The number was chosen even though the port did not open.
    EXPECT_EQ(PrefsValue("Settings/COM Port"), QString("5"));
}

TEST_F(StartupTest, StoredDevicePathsMapComPorts) {
    // With no environment mapping for COM1, the device path must come from the stored Ports/COM1
    // preference.
    unsetenv("WXLM_COM1");
    SetPref("Ports/COM1", QString::fromStdString(cam->SlavePath()));
    auto app = Start(EnterAtOnce());
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 76u);
}

TEST_F(StartupTest, AFileOnTheCommandLineIsOpenedAndSentWithoutReadingFirst) {
    const CCamera defaults;
    CSettingsFile::Values values{};
    // The file starts from a default camera's values for every setting, so only the one changed
    // value differs.
    for (int i = 0; i < kSettingCount; ++i) {
        values[i] = defaults.GetValue(i);
    }
    // Set to 1 so the sent value can be checked afterwards through kSetGammaOnOff.
    values[20] = 1;
    const std::string path = testing::TempDir() + "startup.wx";
    ASSERT_TRUE(platform::WriteFileAtomically(path, CSettingsFile::Encode(values)));

    auto app = Start(EnterAtOnce(), {QString::fromStdString(path)});
    ASSERT_NE(app, nullptr);
    const auto messages = SettingMessages(cam->Core());
    // 46 messages, against 76 for a read: the file is sent without the initial read.
    ASSERT_EQ(messages.size(), 46u);
    for (const std::string& m : messages) {
        EXPECT_EQ(m.substr(0, 6), "01FF01") << m;  // write codes only, no reads
    }
    EXPECT_EQ(app->Session().GetValue(kSetGammaOnOff), 1);
    EXPECT_EQ(app->Document()->GetPathName().toStdString(), path);
}

TEST_F(StartupTest, ACommandLineFileThatCannotBeOpenedEndsTheProgram) {
    // A pipe without a writer would block the open, and the window would
    // never appear.
    const std::string pipe = testing::TempDir() + "startup-pipe.wx";
    // A leftover pipe from an earlier run would make mkfifo fail, so it is removed first.
    unlink(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // A settings file with a value no setting takes is refused as well,
    // with its own box, before anything reaches the camera.
    const CCamera defaults;
    CSettingsFile::Values values{};
    for (int i = 0; i < kSettingCount; ++i) {
        values[i] = defaults.GetValue(i);
    }
    // -5 is a value the AGC setting does not take.
    values[kSetAgc] = -5;
    const std::string hostile = testing::TempDir() + "startup-hostile.wx";
    ASSERT_TRUE(platform::WriteFileAtomically(hostile, CSettingsFile::Encode(values)));
    struct Case {
        std::string file;
        const char* box;
    };
    for (const Case& c : {Case{"/nonexistent/x.wx", "Failed to open document"},
                          Case{pipe, "Failed to open document"}, Case{hostile, "Nothing of "}}) {
        const std::string& file = c.file;
        SCOPED_TRACE(file);
        boxes.Clear();
        // InitInstance is called directly, so the exit code and the absence of a main window can
        // be checked after it fails.
        auto app = std::make_unique<CWXR70App>(
            QStringList{"wxlm-remote", QString::fromStdString(file)}, EnterAtOnce());
        EXPECT_FALSE(app->InitInstance());
        EXPECT_EQ(app->ExitCode(), CWXR70App::kExitCommandLineFailed);
        EXPECT_EQ(app->MainFrame(), nullptr);
        EXPECT_FALSE(app->Session().IsComOpen());
        // Each bad file gives exactly one box; its text is matched only by its start.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(c.box)) << boxes.Boxes()[0].text.toStdString();
    }
    // Across all three cases nothing at all crossed the wire to the camera.
    EXPECT_TRUE(cam->Core().WireLog().empty());
    // The pipe and the hostile file are removed so a later run starts clean.
    unlink(pipe.c_str());
    unlink(hostile.c_str());
}

}  // namespace
