// What the operator meets while the camera is slow, silent or gone: the
// window keeps answering, takes no input but Stop, a long read stops at
// once, closing waits for the stop, one box per action, and the window says
// when the camera is not connected.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/wxr70_doc.h"
#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "framework/wait_loop.h"
#include "panel/form_binding.h"
#include "panel/wxr70_view.h"
#include "panel_fixture.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {

using namespace res;
using namespace res::form;

class OperationTest : public PanelTest {
protected:
    // A camera on a line at 38400 baud: a whole read takes long enough for
    // the operator to act in the middle of it.
    void StartTimed() {
        sim::CameraConfig config;
        config.baud = 38400;
        StartWith(kModelLM730, config);
        Frame()->show();
    }

    CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(app->MainFrame()); }

    // Runs step once, from the event loop, when the read has come at least
    // `after` exchanges far, as an operator acting while it runs.
    void WhileReading(int after, std::function<void()> step) {
        auto* bar = Frame()->ProgressBar();
        auto done = std::make_shared<bool>(false);
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [=](int value) {
            if (value >= after && !*done) {
                *done = true;
                // From the loop, not from inside the notification.
                QTimer::singleShot(0, step);
            }
        });
    }
};

TEST_F(OperationTest, TheWindowKeepsAnsweringWhileTheCameraIsSilent) {
    StartWith(kModelLM730);
    Fault("silent");
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start(20);
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    clock.stop();
    // The read waited for the camera's time-outs, and all that while the
    // window's thread went round its loop.
    EXPECT_GE(ticks, 5);
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].startsWith("ERROR - "));
}

TEST_F(OperationTest, WhileWaitingOnlyStopTakesInputAndStopEndsTheReadBetweenExchanges) {
    StartTimed();
    doc->SetModifiedFlag(false);
    bool clickedWhileBusy = false;
    WhileReading(10, [&] {
        clickedWhileBusy = CWaitLoop::Busy();
        // The form and the menus refuse the operator while the camera works.
        QTest::mouseClick(Controls().Button(IDC_GAMMA_ON), Qt::LeftButton);
        QTest::keyClick(Frame(), Qt::Key_W, Qt::ControlModifier);
        QTest::mouseClick(Frame()->StopButton(), Qt::LeftButton);
    });
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    EXPECT_TRUE(clickedWhileBusy);
    const auto sent = Sent();
    // Reads only, fewer than all, each one whole.
    EXPECT_GE(sent.size(), 10u);
    EXPECT_LT(sent.size(), 76u + 4u);
    for (const std::string& m : sent) {
        EXPECT_TRUE(m.rfind("01FF8", 0) == 0 || m.rfind("01FF9", 0) == 0 ||
                    m.rfind("00FF82", 0) == 0)
            << m;
    }
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
    app->OnIdle();
    EXPECT_TRUE(Frame()->MessageText().startsWith("Reading settings stopped at "))
        << Frame()->MessageText().toStdString();
    EXPECT_FALSE(Frame()->StopButton()->isVisible());
    // The next operation runs whole.
    Forget();
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 76u);
    app->OnIdle();
    EXPECT_EQ(Frame()->MessageText(), QString("Ready"));
}

TEST_F(OperationTest, EscapeStopsAWriteAndWhatWasWrittenStays) {
    StartTimed();
    WhileReading(5, [&] { QTest::keyClick(Frame(), Qt::Key_Escape); });
    app->RouteCommand(ID_WRITE_TO_CAMERA_KEY);
    const auto sent = SettingMessages(cam->Core());
    EXPECT_GE(sent.size(), 5u);
    EXPECT_LT(sent.size(), 46u);
    app->OnIdle();
    EXPECT_TRUE(Frame()->MessageText().startsWith("Writing settings stopped at "));
}

TEST_F(OperationTest, ClosingTheWindowDuringAReadStopsItAndThenCloses) {
    StartTimed();
    doc->SetModifiedFlag(false);
    WhileReading(5, [&] { Frame()->close(); });
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    // The read ended at a boundary, and the window is still there until the
    // operation is over.
    EXPECT_LT(SettingMessages(cam->Core()).size(), 76u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Frame()->isVisible(); }, 2000));
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
}

// On a line that streams bytes a read hunts for each reply for seconds
// (about a minute at protocol speed). Stop, Escape and closing the window
// each end it at once, in the middle of its exchange, as stopped: no box,
// and the status bar says how far it came.
class StopOnAStreamTest : public OperationTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(StopOnAStreamTest, EndsTheReadAtOnce) {
    const std::string how = GetParam();
    StartTimed();
    doc->SetModifiedFlag(false);
    QElapsedTimer asked;
    WhileReading(5, [&] {
        Fault("noise=1000000");
        // Once the read is well into its hunt for a reply.
        QTimer::singleShot(300, [&] {
            asked.start();
            if (how == "Stop") {
                QTest::mouseClick(Frame()->StopButton(), Qt::LeftButton);
            } else if (how == "Escape") {
                QTest::keyClick(Frame(), Qt::Key_Escape);
            } else {
                Frame()->close();
            }
        });
    });
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    ASSERT_TRUE(asked.isValid());
    // Unstopped, the read's hunt would last seconds more; only a wait that
    // missed the request breaks this bound.
    EXPECT_LT(asked.elapsed(), 2000);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
    if (how == "Close") {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Frame()->isVisible(); }, 2000));
    } else {
        app->OnIdle();
        EXPECT_TRUE(Frame()->MessageText().startsWith("Reading settings stopped at "))
            << Frame()->MessageText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, StopOnAStreamTest, ::testing::Values("Stop", "Escape", "Close"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(OperationTest, AnUnpluggedCameraGivesOneBoxAClickAndSaysNotConnected) {
    StartWith(kModelLM730);
    Frame()->show();
    app->OnIdle();
    EXPECT_EQ(Frame()->PaneText(ID_INDICATOR_COM), QString("COM1"));
    const QString text = Text(IDC_BRIGHTNESS_TEXT);
    QWidget* value = view->GetDlgItem(IDC_BRIGHTNESS_TEXT);
    EXPECT_FALSE(view->IsMarkedNotRead(IDC_BRIGHTNESS_TEXT));

    Unplug();
    ClickOn(IDC_GAMMA_ON);
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].startsWith("ERROR - "));
    app->OnIdle();
    EXPECT_EQ(Frame()->PaneText(ID_INDICATOR_COM), QString("COM1 - not connected"));
    EXPECT_TRUE(Frame()->windowTitle().endsWith(" - not connected"))
        << Frame()->windowTitle().toStdString();
    // The form's values stay, marked: they are not the camera's now.
    EXPECT_EQ(Text(IDC_BRIGHTNESS_TEXT), text);
    for (int id : {IDC_BRIGHTNESS_TEXT, IDC_BRIGHTNESS_BAR, IDC_GAMMA_ON, IDC_GAMMA_OFF}) {
        EXPECT_TRUE(view->IsMarkedNotRead(id)) << id;
    }
    EXPECT_EQ(value->accessibleDescription(), QString("BRIGHTNESS, Not read from the camera"));
    EXPECT_EQ(Controls().AccessibleDescription(IDC_GAMMA_ON),
              QString("GAMMA, Not read from the camera"));
    // For the eye: the window that says so.
    Frame()->resize(850, 700);
    QDir().mkpath(PANEL_SCREEN_DIR);
    EXPECT_TRUE(Frame()->grab().save(QStringLiteral(PANEL_SCREEN_DIR "/not-connected.png")));

    // Each later action is one box, whatever it does on the line.
    for (int id : {IDC_GAMMA_OFF, IDC_KNEE_ON}) {
        boxes.Clear();
        ClickOn(id);
        EXPECT_EQ(BoxTexts().size(), 1) << id;
    }
}

TEST_F(OperationTest, TheCameraBackAndReadAgainIsConnectedWithItsValues) {
    StartWith(kModelLM730);
    Fault("silent");
    ClickOn(IDC_GAMMA_ON);
    EXPECT_TRUE(view->IsMarkedNotRead(IDC_BRIGHTNESS_TEXT));
    Fault("");
    ClickOn(IDC_GAMMA_ON);
    app->OnIdle();
    EXPECT_EQ(Frame()->PaneText(ID_INDICATOR_COM), QString("COM1"));
    // Connected, but the form's other values were never read back; the
    // one just written is the camera's.
    EXPECT_TRUE(view->IsMarkedNotRead(IDC_BRIGHTNESS_TEXT));
    EXPECT_FALSE(view->IsMarkedNotRead(IDC_GAMMA_ON));
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    EXPECT_FALSE(view->IsMarkedNotRead(IDC_BRIGHTNESS_TEXT));
    EXPECT_FALSE(Frame()->windowTitle().contains("not connected"));
}

}  // namespace
