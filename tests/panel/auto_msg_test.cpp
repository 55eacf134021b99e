#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "panel_fixture.h"
#include "session/camera_session.h"

namespace {

using namespace res::form;

int Polls(const std::vector<std::string>& sent) {
    int n = 0;
    for (const std::string& m : sent) {
        n += m == "01FF8129000000" ? 1 : 0;
    }
    return n;
}

// The camera finishes its white balance on the third poll.
sim::CameraConfig BalancesOnThirdPoll() {
    sim::CameraConfig config;
    config.whiteBalanceBusyReads = 2;
    return config;
}

TEST_F(PanelTest, AdjustWaitsForTheCameraThenSaysOkAndGoes) {
    StartWith(kModelLM260, BalancesOnThirdPoll());
    Show({{kSetWhiteBalanceMode, 1}});
    CAutoMsg& wait = view->AutoMsg();
    ASSERT_FALSE(wait.isVisible());

    QElapsedTimer clock;
    clock.start();
    ClickOn(IDC_WB_ADJUST);
    EXPECT_EQ(Sent(), std::vector<std::string>{"01FF0129030000"});
    EXPECT_EQ(app->Session().GetValue(kSetWhiteBalanceMode), 3);
    EXPECT_TRUE(Checked(IDC_WB_AWC));
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.windowTitle(), "AWC SETUP");
    EXPECT_EQ(wait.Controls().Text(res::awc::IDC_COMMENT), "WAIT.");

    ASSERT_TRUE(QTest::qWaitFor([&] { return wait.Comment() == "OK"; }, 5000));
    const qint64 okAfter = clock.elapsed();
    EXPECT_EQ(Polls(Sent()), 3);
    EXPECT_EQ(wait.Controls().Text(res::awc::IDC_COMMENT), "OK");
    EXPECT_EQ(app->Session().GetValue(kSetWhiteBalanceMode), 1);
    // "OK" stays put: no more polls and no blinking.
    QTest::qWait(400);
    EXPECT_EQ(wait.Comment(), "OK");
    EXPECT_EQ(Polls(Sent()), 3);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !wait.isVisible(); }, 6000));
    EXPECT_GE(clock.elapsed() - okAfter, 2900);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

TEST_F(PanelTest, WaitBlinksOnLongerThanOff) {
    StartWith(kModelLM260);
    CAutoMsg& wait = view->AutoMsg();
    wait.StartWait();
    wait.show();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wait.Comment().empty(); }, 2000));
    const qint64 on = clock.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wait.Comment() == "WAIT."; }, 2000));
    const qint64 off = clock.elapsed();
    // A busy machine may stretch either phase, never shorten it.
    EXPECT_GE(on, 250);
    EXPECT_GE(off, 150);
}

// The window lives hidden for the whole run. Its blink once ran from start-up
// on, waking the idle program several times a second for a text nobody
// could see; it runs only while the window is shown.
TEST_F(PanelTest, TheHiddenWaitWindowRunsNoTimer) {
    StartWith(kModelLM260);
    CAutoMsg& wait = view->AutoMsg();
    ASSERT_FALSE(wait.isVisible());
    EXPECT_EQ(wait.Comment(), "WAIT.");
    for (const int id : {CAutoMsg::kPollTimer, CAutoMsg::kCloseTimer, CAutoMsg::kBlinkTimer}) {
        EXPECT_FALSE(wait.IsTimerRunning(id)) << id;
    }
    // Asked to wait while hidden, it still does not blink for nobody.
    wait.StartWait();
    EXPECT_FALSE(wait.IsTimerRunning(CAutoMsg::kBlinkTimer));
    wait.show();
    EXPECT_TRUE(wait.IsTimerRunning(CAutoMsg::kBlinkTimer));
    wait.hide();
    EXPECT_FALSE(wait.IsTimerRunning(CAutoMsg::kBlinkTimer));
}

TEST_F(PanelTest, ARefusedAdjustIsToldOnceAndWaitsForNothing) {
    StartWith(kModelLM260);
    // The camera holds MANUAL, and the refused request will not change that.
    ASSERT_TRUE(app->Session().SendSetting(kSetWhiteBalanceMode, 2).Ok());
    Show({{kSetWhiteBalanceMode, 1}});
    Fault("bad-ack=4");
    ClickOn(IDC_WB_ADJUST);
    CAutoMsg& wait = view->AutoMsg();
    // The camera's box and a refresh, which shows what the image holds;
    // the camera was not asked to balance, so nothing is waited for.
    ASSERT_EQ(BoxTexts().size(), 1);
    EXPECT_TRUE(BoxTexts()[0].startsWith("ERROR - "));
    EXPECT_TRUE(Checked(IDC_WB_AWC));
    EXPECT_FALSE(wait.isVisible());
    Forget();
    QTest::qWait(500);
    EXPECT_EQ(Polls(Sent()), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// CLOSE hides the window and stops its blink; the poll the operator asked
// for goes on until the camera is done.
TEST_F(PanelTest, CloseStopsOnlyTheBlink) {
    StartWith(kModelLM260, [] {
        sim::CameraConfig config;
        config.whiteBalanceBusyReads = 5;
        return config;
    }());
    Show({{kSetWhiteBalanceMode, 1}});
    ClickOn(IDC_WB_ADJUST);
    CAutoMsg& wait = view->AutoMsg();
    ASSERT_TRUE(wait.isVisible());
    Forget();
    EXPECT_TRUE(wait.IsTimerRunning(CAutoMsg::kBlinkTimer));
    QTest::mouseClick(wait.Controls().Button(res::awc::IDC_CLOSE), Qt::LeftButton);
    EXPECT_FALSE(wait.isVisible());
    EXPECT_FALSE(wait.IsTimerRunning(CAutoMsg::kBlinkTimer));
    EXPECT_TRUE(wait.IsTimerRunning(CAutoMsg::kPollTimer));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app->Session().GetValue(kSetWhiteBalanceMode) == 1; }, 5000));
    EXPECT_GE(Polls(Sent()), 3);
    EXPECT_FALSE(wait.isVisible());
}

TEST_F(PanelTest, AdjustAgainRestartsTheBlinkingWithOnePoll) {
    StartWith(kModelLM260, [] {
        sim::CameraConfig config;
        config.whiteBalanceBusyReads = 100000;
        return config;
    }());
    Show({{kSetWhiteBalanceMode, 1}});
    ClickOn(IDC_WB_ADJUST);
    CAutoMsg& wait = view->AutoMsg();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wait.Comment().empty(); }, 2000));
    ClickOn(IDC_WB_ADJUST);
    EXPECT_EQ(wait.Comment(), "WAIT.");
    Forget();
    // One poll timer: about one poll every 150 ms, not two.
    QTest::qWait(1000);
    EXPECT_LE(Polls(Sent()), 8);
    EXPECT_GE(Polls(Sent()), 3);
}

// The camera takes the request and then stops answering. The first poll
// that fails is told in one box; while the operator reads it the window's
// timers do not start another poll, and afterwards the wait window has
// gone and polls no more.
TEST_F(PanelTest, APollThatFailsEndsTheWaitWithOneBox) {
    StartWith(kModelLM260);
    Show({{kSetWhiteBalanceMode, 1}});
    int open = 0;
    int deepest = 0;
    boxes.OnBox([&](const CMessageBoxRecorder::Box&) {
        ++open;
        deepest = std::max(deepest, open);
        QTest::qWait(600);
        --open;
    });
    ClickOn(IDC_WB_ADJUST);
    CAutoMsg& wait = view->AutoMsg();
    ASSERT_TRUE(wait.isVisible());
    Fault("silent");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wait.isVisible(); }, 10000));
    Forget();
    QTest::qWait(1000);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(Polls(Sent()), 0);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
    // The image holds the request (3): a failed poll is never taken for the
    // camera's "done" (1).
    EXPECT_EQ(app->Session().GetValue(kSetWhiteBalanceMode), 3);
    EXPECT_NE(wait.Comment(), "OK");
    boxes.OnBox({});
}

// A poll that hunts for its reply on a line that streams bytes would hold
// the program for seconds; Escape ends it at once. The wait ends with it,
// without a box, and polls no more.
TEST_F(PanelTest, EscapeEndsAPollOnALineThatStreamsBytes) {
    StartWith(kModelLM260, [] {
        sim::CameraConfig config;
        config.whiteBalanceBusyReads = 100000;
        return config;
    }());
    Show({{kSetWhiteBalanceMode, 1}});
    ClickOn(IDC_WB_ADJUST);
    CAutoMsg& wait = view->AutoMsg();
    ASSERT_TRUE(wait.isVisible());
    Fault("noise=1000000");
    QElapsedTimer asked;
    // From inside the poll's wait, once it is well into its hunt.
    QTimer::singleShot(500, [&] {
        asked.start();
        QTest::keyClick(&wait, Qt::Key_Escape);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.isValid() && !wait.isVisible(); }, 10000));
    // Unstopped, the poll would hunt for seconds more; only a wait that
    // missed the request breaks this bound.
    EXPECT_LT(asked.elapsed(), 2000);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
    Forget();
    QTest::qWait(500);
    EXPECT_EQ(Polls(Sent()), 0);
}

}  // namespace
