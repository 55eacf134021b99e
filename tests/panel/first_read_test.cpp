// What the operator meets from OPEN on: the window shows at once with its
// form marked as not read, the first read runs in it with progress and Stop,
// a stop keeps what was read, a silent camera leaves every control marked,
// and a camera plugged in again is read with Ctrl+R alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "palettes.h"
#include "panel/form_binding.h"
#include "panel_fixture.h"
#include "resources/resource_ids.h"
#include "scratch_folder.h"
#include "session/camera_session.h"

namespace {

using namespace res;
using namespace res::form;

const QString kAdvice =
    QStringLiteral("\n\nCheck the cable and the camera's power; Ctrl+L chooses another port.");

class FirstReadTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(scratch.Ok());
    }
    void TearDown() override {
        QApplication::setPalette(QApplication::style()->standardPalette());
        PanelTest::TearDown();
    }

    // A WX-LM730 behind COM1, a name that stays while the terminal behind
    // it goes and another comes, as a serial adapter's device does.
    void Plug(const sim::CameraConfig& config = {}) {
        cam = std::make_unique<sim::PtyCamera>(config);
        ASSERT_TRUE(cam->IsOpen()) << cam->Error();
        const std::string link = scratch.Path("com1");
        unlink(link.c_str());
        ASSERT_EQ(symlink(cam->SlavePath().c_str(), link.c_str()), 0);
        setenv("WXLM_COM1", link.c_str(), 1);
    }
    // COM1 goes with it, so a terminal another test is given next is never
    // reopened as COM1.
    void Unplug() {
        cam->DropLink();
        cam.reset();
        unlink(scratch.Path("com1").c_str());
    }
    void Open() {
        app = Start(Drive([](CSelect& dlg) {
            Click(dlg, CameraRadioOf(kModelLM730));
            QTest::keyClick(&dlg, Qt::Key_Return);
        }));
        ASSERT_NE(app, nullptr);
        view = dynamic_cast<CWXR70View*>(app->MainFrame()->GetActiveView());
        doc = dynamic_cast<CWXR70Doc*>(app->Document());
        ASSERT_NE(view, nullptr);
    }
    CMainFrame* Frame() const {
        CWinApp* running = CWinApp::Instance();
        return running != nullptr ? dynamic_cast<CMainFrame*>(running->MainFrame()) : nullptr;
    }
    CWXR70View* ShownView() const {
        CMainFrame* frame = Frame();
        return frame != nullptr ? dynamic_cast<CWXR70View*>(frame->GetActiveView()) : nullptr;
    }
    // The radios, buttons, bars and texts of the form that show a value,
    // and how many of them are marked as not read.
    std::pair<int, int> MarkedOfShown() const {
        int shown = 0;
        int marked = 0;
        for (const Binding& b : FormBindings()) {
            const bool value = b.role == Role::kRadio || b.role == Role::kHBar ||
                               b.role == Role::kVBar || b.role == Role::kText;
            QWidget* w = view->GetDlgItem(b.id);
            if (value && w != nullptr && w->isVisible()) {
                ++shown;
                marked += view->IsMarkedNotRead(b.id) ? 1 : 0;
            }
        }
        return {marked, shown};
    }

    ScratchFolder scratch;
};

TEST_F(FirstReadTest, TheWindowShowsTheFirstReadWithProgressAndStopKeepsWhatWasRead) {
    sim::CameraConfig config;
    config.baud = 9600;  // about 2 s for the whole read
    Plug(config);
    // What the operator sees once the read has come 10 settings far, and
    // Stop pressed there.
    bool looked = false;
    bool windowShown = false;
    bool marked = false;
    QString status;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CMainFrame* frame = Frame();
        if (looked || frame == nullptr || frame->ProgressBar()->value() < 10) {
            return;
        }
        looked = true;
        windowShown = frame->isVisible();
        marked = ShownView() != nullptr && ShownView()->IsMarkedNotRead(IDC_KNEE_ON);
        status = frame->MessageText();
        QTest::mouseClick(frame->StopButton(), Qt::LeftButton);
    });
    watch.start(5);
    Open();
    watch.stop();
    ASSERT_TRUE(looked) << "the read ran without the window";
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(marked);
    EXPECT_TRUE(status.startsWith("Reading settings ")) << status.toStdString();
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
    app->OnIdle();
    EXPECT_TRUE(Frame()->MessageText().startsWith("Reading settings stopped at "))
        << Frame()->MessageText().toStdString();

    // The settings read before the stop are the camera's, the rest stay
    // marked: TRIGGER comes early in the read, KNEE late.
    EXPECT_FALSE(view->IsMarkedNotRead(IDC_TRIGGER_OFF));
    EXPECT_FALSE(view->IsMarkedNotRead(IDC_TRIGGER_VD_CONT));
    EXPECT_TRUE(view->IsMarkedNotRead(IDC_KNEE_ON));
    EXPECT_TRUE(view->IsMarkedNotRead(IDC_GAMMA_BAR));
    EXPECT_TRUE(view->IsMarkedNotRead(IDC_GAMMA_TEXT));
    EXPECT_EQ(Controls().Item(IDC_KNEE_ON)->accessibleDescription(),
              QString("KNEE, Not read from the camera"));
    EXPECT_EQ(Controls().Item(IDC_TRIGGER_OFF)->accessibleDescription(), QString("TRIGGER MODE"));

    // Ctrl+R reads the rest; nothing is marked any more.
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    EXPECT_EQ(MarkedOfShown().first, 0);
    for (int id : {IDC_KNEE_ON, IDC_GAMMA_BAR, IDC_GAMMA_TEXT, IDC_VT_TOTAL}) {
        EXPECT_FALSE(view->IsMarkedNotRead(id)) << id;
    }
}

TEST_F(FirstReadTest, ASilentCameraLeavesEveryControlMarkedInEveryPalette) {
    sim::CameraConfig config;
    config.faults = "silent";
    Plug(config);
    Open();
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_EQ(BoxTexts()[0],
              "ERROR - Communication time out detected.\nCheck the connection." + kAdvice);
    app->OnIdle();
    EXPECT_EQ(Frame()->PaneText(ID_INDICATOR_COM), QString("COM1 - not connected"));
    // No default passes for the camera's value: radios, push-like buttons,
    // bars, value texts and the V timing alike.
    const auto [marked, shown] = MarkedOfShown();
    EXPECT_GT(shown, 60);
    EXPECT_EQ(marked, shown);
    for (int id : {IDC_SHUTTER_1_30, IDC_WIDTH_BAR, IDC_WIDTH_TEXT, IDC_WB_AWC, IDC_VT_ACTIVE}) {
        EXPECT_TRUE(view->IsMarkedNotRead(id)) << id;
    }
    EXPECT_EQ(Controls().AccessibleDescription(IDC_WIDTH_TEXT),
              QString("WIDTH, Not read from the camera"));

    // For the eye: the marks on light, dark and high-contrast desktops.
    const std::pair<const char*, QPalette> palettes[] = {
        {"light", QApplication::style()->standardPalette()},
        {"dark", DarkPalette()},
        {"contrast", HighContrastPalette()},
    };
    Frame()->resize(Frame()->FittingSize());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
    QDir().mkpath(PANEL_SCREEN_DIR);
    for (const auto& [name, palette] : palettes) {
        QApplication::setPalette(palette);
        QApplication::processEvents();
        EXPECT_TRUE(Frame()->grab().save(
            QStringLiteral(PANEL_SCREEN_DIR "/not-read-%1.png").arg(QLatin1String(name))));
    }
}

TEST_F(FirstReadTest, ACameraPluggedInAgainIsReadWithCtrlRAlone) {
    Plug();
    Open();
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
    EXPECT_EQ(MarkedOfShown().first, 0);

    Unplug();
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    EXPECT_EQ(BoxTexts(), QStringList{"ERROR - Serial communication I/O error." + kAdvice});
    // Still away: one box again, the one of the port that will not open.
    boxes.Clear();
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    EXPECT_EQ(BoxTexts(), QStringList{"ERROR - Can not open communciation port." + kAdvice});
    EXPECT_FALSE(boxes.Boxes()[0].detail.isEmpty());
    app->OnIdle();
    EXPECT_EQ(Frame()->PaneText(ID_INDICATOR_COM), QString("COM1 - not connected"));
    EXPECT_TRUE(view->IsMarkedNotRead(IDC_GAMMA_ON));

    // Back on the same port: Ctrl+R alone reopens it and reads.
    Plug();
    boxes.Clear();
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 76u);
    app->OnIdle();
    EXPECT_EQ(Frame()->PaneText(ID_INDICATOR_COM), QString("COM1"));
    EXPECT_FALSE(view->IsMarkedNotRead(IDC_GAMMA_ON));
    EXPECT_FALSE(Frame()->windowTitle().contains("not connected"));

    // A click after the camera went away again reopens the port the same way.
    Unplug();
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    Plug();
    boxes.Clear();
    ClickOn(IDC_GAMMA_ON);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
    ASSERT_EQ(SettingMessages(cam->Core()).size(), 1u);
    EXPECT_EQ(SettingMessages(cam->Core())[0].substr(0, 8), "01FF0123");
}

}  // namespace
