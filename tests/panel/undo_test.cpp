#include <gtest/gtest.h>

#include <QAction>
#include <QScrollBar>
#include <QTest>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "framework/frame_wnd.h"
#include "panel_fixture.h"
#include "session/camera_session.h"

namespace {

using namespace res;
using namespace res::form;
using Messages_ = std::vector<std::string>;

// The form's changes taken back and made again from the Edit menu and its
// keys, each as one write the way a click or scroll makes it.
class UndoTest : public PanelTest {
protected:
    void StartShown() {
        StartWith(kModelLM730);
        QWidget* frame = app->MainFrame();
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    void Key(Qt::Key key) { QTest::keyClick(app->MainFrame(), key, Qt::ControlModifier); }
    QString MenuText(unsigned id) {
        QAction* action = app->MainFrame()->FindCommand(id);
        return action != nullptr ? action->text() : QString("(none)");
    }
    bool MenuEnabled(unsigned id) {
        // The menu asks the commands whether they are enabled as it opens.
        return app->CanRoute(id);
    }
};

TEST_F(UndoTest, CtrlZSendsTheOldTriggerModeAndCtrlYTheNewOneAgain) {
    StartShown();
    Show({{kSetTriggerMode, 4}});
    EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), QString("&Undo\tCtrl+Z"));

    ClickOn(IDC_TRIGGER_1TRIG);
    EXPECT_EQ(Sent(), Messages_{"01FF0104020000"});
    EXPECT_TRUE(MenuEnabled(ID_EDIT_UNDO));
    EXPECT_FALSE(MenuEnabled(ID_EDIT_REDO));
    EXPECT_EQ(MenuText(ID_EDIT_UNDO), QString("&Undo TRIGGER MODE VD CONT → 1TRIG\tCtrl+Z"));

    Forget();
    Key(Qt::Key_Z);
    EXPECT_EQ(Sent(), Messages_{"01FF0104040000"});
    EXPECT_TRUE(Checked(IDC_TRIGGER_VD_CONT));
    EXPECT_EQ(app->Session().GetValue(kSetTriggerMode), 4);
    // The enabling rules follow, as after a click: VD CONT frees the ALC.
    EXPECT_TRUE(Enabled(IDC_ALC_OFF));
    EXPECT_FALSE(MenuEnabled(ID_EDIT_UNDO));
    EXPECT_EQ(MenuText(ID_EDIT_REDO), QString("&Redo TRIGGER MODE VD CONT → 1TRIG\tCtrl+Y"));

    Forget();
    Key(Qt::Key_Y);
    EXPECT_EQ(Sent(), Messages_{"01FF0104020000"});
    EXPECT_TRUE(Checked(IDC_TRIGGER_1TRIG));
    EXPECT_FALSE(Enabled(IDC_ALC_OFF));
    EXPECT_FALSE(MenuEnabled(ID_EDIT_REDO));

    // Nothing left to redo: the key sends nothing.
    Forget();
    Key(Qt::Key_Y);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

TEST_F(UndoTest, ChangesComeBackInTurnAndANewChangeDropsTheRedo) {
    StartShown();
    Show({{kSetGainLevel, 12}, {kSetGammaOnOff, 0}, {kSetAgc, 0}});
    auto* gain = qobject_cast<QScrollBar*>(Controls().Item(IDC_GAIN_BAR));
    ASSERT_NE(gain, nullptr);
    ASSERT_TRUE(Enabled(IDC_GAIN_BAR));
    gain->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ClickOn(IDC_GAMMA_ON);
    EXPECT_EQ(view->UndoText(), QString("GAMMA OFF → ON"));

    Forget();
    view->Undo();
    EXPECT_EQ(Sent(), Messages_{"01FF0123000000"});
    EXPECT_EQ(view->UndoText(), QString("GAINLEVEL 0.4296 dB → 0.4654 dB"));
    Forget();
    view->Undo();
    EXPECT_EQ(Sent(), Messages_{"01FF010C000C00"});
    EXPECT_EQ(gain->value(), 12);
    EXPECT_EQ(Text(IDC_GAIN_TEXT), QString("0.4296 dB"));

    view->Redo();
    EXPECT_EQ(view->RedoText(), QString("GAMMA OFF → ON"));
    // A change of the operator's own drops what could still be redone.
    ClickOn(IDC_SHARPNESS_ON);
    EXPECT_FALSE(view->History().CanRedo());
    EXPECT_EQ(view->UndoText(), QString("SHARPNESS OFF → ON"));
}

TEST_F(UndoTest, ADragIsOneChangeAndAValueAlreadyHeldIsNone) {
    StartShown();
    Show({{kSetBlackLevel, 100}, {kSetGammaOnOff, 1}});
    auto* bar = qobject_cast<QScrollBar*>(Controls().Item(IDC_BRIGHTNESS_BAR));
    for (int pos : {104, 108, 112}) {
        Controls().SendScroll(IDC_BRIGHTNESS_BAR, ScrollCode::kThumbTrack, pos);
    }
    Controls().SendScroll(IDC_BRIGHTNESS_BAR, ScrollCode::kThumbPosition, 112);
    Controls().SendScroll(IDC_BRIGHTNESS_BAR, ScrollCode::kEndScroll, 112);
    // The checked radio clicked again writes, but changes nothing to undo.
    ClickOn(IDC_GAMMA_ON);
    EXPECT_EQ(view->History().Size(), 1u);
    EXPECT_EQ(view->UndoText(), QString("BRIGHTNESS 100 → 112"));
    Forget();
    view->Undo();
    EXPECT_EQ(Sent(), Messages_{"01FF0117640000"});
    EXPECT_EQ(bar->value(), 100);
    // The next gesture is a change of its own.
    Controls().SendScroll(IDC_BRIGHTNESS_BAR, ScrollCode::kLineDown, 0);
    Controls().SendScroll(IDC_BRIGHTNESS_BAR, ScrollCode::kEndScroll, 0);
    Controls().SendScroll(IDC_BRIGHTNESS_BAR, ScrollCode::kLineDown, 0);
    EXPECT_EQ(view->History().Size(), 2u);
}

TEST_F(UndoTest, AFailedWriteLeavesTheHistoryAsItWas) {
    StartShown();
    Show({{kSetTriggerMode, 4}});
    ClickOn(IDC_TRIGGER_FIXED);
    Fault("silent");
    Forget();
    view->Undo();
    EXPECT_EQ(BoxTexts().size(), 1);
    // The form shows what the camera was last known to hold.
    EXPECT_TRUE(Checked(IDC_TRIGGER_FIXED));
    EXPECT_TRUE(view->History().CanUndo());
    EXPECT_FALSE(view->History().CanRedo());
    Fault("");
    Forget();
    view->Undo();
    EXPECT_EQ(Sent(), Messages_{"01FF0104040000"});
    EXPECT_TRUE(Checked(IDC_TRIGGER_VD_CONT));
    EXPECT_TRUE(view->History().CanRedo());
}

TEST_F(UndoTest, ReadingAllSettingsOrAnotherDocumentClearsTheHistory) {
    StartShown();
    const std::function<void()> clears[] = {
        [&] { app->RouteCommand(ID_READ_FROM_CAMERA_KEY); },
        [&] { ASSERT_NE(app->OnFileNew(), nullptr); },
    };
    for (const auto& clear : clears) {
        Show({{kSetGammaOnOff, 0}, {kSetSharpnessOnOff, 0}});
        ClickOn(IDC_GAMMA_ON);
        view->Undo();
        ClickOn(IDC_SHARPNESS_ON);
        ASSERT_TRUE(view->History().CanUndo());
        // Nothing to save: a new document asks nothing.
        doc->SetModifiedFlag(false);
        clear();
        EXPECT_FALSE(view->History().CanUndo());
        EXPECT_FALSE(view->History().CanRedo());
        EXPECT_EQ(MenuText(ID_EDIT_UNDO), QString("&Undo\tCtrl+Z"));
    }
}

}  // namespace
