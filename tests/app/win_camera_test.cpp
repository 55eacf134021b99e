/*
 * Drives the whole application against the simulated camera through the AppTest fixture. One test
 * covers the status-bar text for single setting transfers. Another covers the single error box and
 * the unchanged session values after a write-all that the camera cuts short. A third covers the
 * box that shows a board notice on open with no owner window. Each test starts the app with Start
 * and a dialog driver, then inspects the main frame, the session, the recorded boxes or the
 * simulated camera's record.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "app/main_frame.h"
#include "app/win_camera.h"
#include "app_fixture.h"
#include "camera/setting_table.h"
#include "resources/resource_ids.h"

namespace {

using CameraWindowTest = AppTest;

TEST_F(CameraWindowTest, ProgressTextStaysInTheStatusBarUntilIdle) {
    auto app = Start(EnterAtOnce());
    ASSERT_NE(app, nullptr);
    auto* frame = dynamic_cast<CMainFrame*>(app->MainFrame());
    // A transfer's progress text stays in the status bar after the call returns, and the next
    // transfer replaces it.
    EXPECT_EQ(app->Session().UploadSetting(kSetShutterSpeed).ValueOr(-1), 0);
    EXPECT_EQ(frame->MessageText(), QString("Uploading SHUTTER SPEED data from camera..."));
    static_cast<void>(app->Session().SendSetting(kSetGammaOnOff, 1));
    EXPECT_EQ(frame->MessageText(), QString("Sending GAMMA ON/OFF data to camera..."));
    // The idle handler is what returns the text to Ready; until it runs, the last transfer's text
    // stays.
    app->OnIdle();
    EXPECT_EQ(frame->MessageText(), QString("Ready"));
}

TEST_F(CameraWindowTest, AWriteAllThatFailsPartWayShowsOneBox) {
    auto app = Start(EnterAtOnce());
    ASSERT_NE(app, nullptr);
    // Clearing the record first leaves only the write-all's own messages for the heads compared
    // below.
    cam->Core().ClearRecord();
    std::string error;
    // The camera goes away after 18 frames: settings 0 to 14 and 17 to 19.
    ASSERT_TRUE(cam->Core().SetFaults("drop-after=18", &error)) << error;
    std::vector<int> before;
    for (int i = 0; i < kSettingCount; ++i) {
        before.push_back(app->Session().GetValue(i));
    }
    EXPECT_FALSE(app->Session().SendAll().Ok());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("ERROR - "));
    // What the camera took in: the writes of settings 0 to 14 and 17 to 19.
    std::vector<std::string> heads;
    for (const std::string& m : Messages(cam->Core())) {
        // The first eight characters are the 01FF prefix, the setting's write code and its
        // address, as built for the expected list.
        heads.push_back(m.substr(0, 8));
    }
    std::vector<std::string> expected;
    // Fifteen settings plus three make the 18 frames the fault lets through; 15 and 16 are absent
    // because write-all skips them.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19}) {
        char head[9];
        std::snprintf(head, sizeof head, "01FF%02X%02X", GetSettingRow(i).writeCode,
                      GetSettingRow(i).address);
        expected.push_back(head);
    }
    EXPECT_EQ(heads, expected);
    // The failed write-all leaves every session value as it was before, including those the camera
    // took.
    for (int i = 0; i < kSettingCount; ++i) {
        EXPECT_EQ(app->Session().GetValue(i), before[i]) << i;
    }
}

TEST_F(CameraWindowTest, BoardNoticesAreShownWithoutOwner) {
    // The simulated board is configured through the environment before Start; the init-result
    // variable is removed once the app is up.
    setenv("WXLM_SIM_INIT_RESULT", "1", 1);
    setenv("WXLM_SIM_FAULTS", "", 1);
    setenv("WXLM_SIM_MODEL", "730", 1);
    // The selection dialog is driven to pick another library, type the simulator's path and open
    // it.
    auto app = Start(Drive([](CSelect& dlg) {
        Click(dlg, res::IDC_SEL_OTHER);
        dlg.Controls().SetText(res::IDC_SEL_LIBRARY, QString::fromStdString(SimLibraryPath()));
        Click(dlg, res::IDC_SEL_OPEN);
    }));
    unsetenv("WXLM_SIM_INIT_RESULT");
    ASSERT_NE(app, nullptr);
    ASSERT_GE(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString("Board Open Warning"));
    EXPECT_EQ(boxes.Boxes()[0].caption, QString("Warning"));
    EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONERROR));
    EXPECT_FALSE(boxes.Boxes()[0].owned);
}

}  // namespace
