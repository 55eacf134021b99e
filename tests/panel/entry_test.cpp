#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "framework/frame_wnd.h"
#include "panel_fixture.h"
#include "session/camera_session.h"

namespace {

using namespace res::form;
using Messages_ = std::vector<std::string>;

// The operator at the form with the keyboard and assistive technology.
class EntryTest : public PanelTest {
protected:
    void StartShown(int model) {
        StartWith(model);
        QWidget* frame = app->MainFrame();
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }
    // Types text into the open entry and ends it with key.
    void Type(const char* text, Qt::Key key) {
        QLineEdit* entry = view->Entry();
        ASSERT_NE(entry, nullptr);
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, key);
        EXPECT_EQ(view->Entry(), nullptr);
    }
};

TEST_F(EntryTest, ATypedValueIsOneWriteKeptInsideTheBarsRange) {
    StartShown(kModelLM730);
    Show({{kSetPartialScan, 1}, {kSetPartialStart, 1}, {kSetPartialWidth, 1220}});
    struct Case {
        const char* typed;
        Qt::Key key;
        Messages_ sent;
        int width;  // WIDTH afterwards
    };
    const Case cases[] = {
        {"2050", Qt::Key_Return, {"01FF0120080200"}, 2050},
        {"97", Qt::Key_Enter, {"01FF0120006100"}, 97},
        {"99999", Qt::Key_Return, {"01FF0120080200"}, 2050},  // past the end: the end
        {"-5", Qt::Key_Return, {"01FF0120000100"}, 1},        // below: the start
        {"1500", Qt::Key_Escape, {}, 1},                      // Escape leaves it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Forget();
        QTest::mouseDClick(view->GetDlgItem(IDC_WIDTH_TEXT), Qt::LeftButton);
        ASSERT_NE(view->Entry(), nullptr);
        Type(c.typed, c.key);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(app->Session().GetValue(kSetPartialWidth), c.width);
        EXPECT_EQ(Controls().ScrollPos(IDC_WIDTH_BAR), c.width);
        EXPECT_EQ(Text(IDC_WIDTH_TEXT), QString(" %1 ").arg(c.width));
    }
    // The typed change is one step back.
    EXPECT_EQ(view->UndoText(), QString("WIDTH 2050 → 1"));
}

// The entry reads what is typed in the unit the value text shows and sends
// the step whose text is nearest; the bytes are those of that step.
TEST_F(EntryTest, ATypedValueIsReadInTheUnitItsTextShows) {
    StartShown(kModelLM730);
    struct Case {
        int text;  // the value text double-clicked
        const char* typed;
        Messages_ sent;
        const char* shown;  // the value text afterwards
    };
    const Case cases[] = {
        {IDC_GAIN_TEXT, "5", {"01FF010C008C00"}, "5.0120 dB"},
        {IDC_GAIN_TEXT, "0.0358 dB", {"01FF010C000100"}, "0.0358 dB"},
        {IDC_GAIN_TEXT, "12.0288dB", {"01FF010C015000"}, "12.0288 dB"},
        {IDC_GAIN_TEXT, "18", {"01FF010C015000"}, "12.0288 dB"},  // the WX-LM730's end
        {IDC_VARIABLE_TEXT, "1/30", {"01FF0111034200"}, "1/30.12 sec"},
        {IDC_VARIABLE_TEXT, "2 sec", {"01FF0111051C00"}, "1.98 sec"},
        {IDC_START_TEXT, "100 lines", {"01FF011F006400"}, " 100 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Show({{kSetAgc, 0},
              {kSetGainLevel, 0},
              {kSetTriggerMode, 0},
              {kSetShutterSpeed, 255},
              {kSetProgramableShutter, 512},
              {kSetPartialScan, 1},
              {kSetPartialStart, 1},
              {kSetPartialWidth, 1000}});
        const QString before = Text(c.text);
        Forget();
        QTest::mouseDClick(view->GetDlgItem(c.text), Qt::LeftButton);
        ASSERT_NE(view->Entry(), nullptr);
        // It opens on the value as the text shows it.
        EXPECT_EQ(view->Entry()->text(), before.trimmed());
        Type(c.typed, Qt::Key_Return);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Text(c.text), QString(c.shown));
    }
    EXPECT_EQ(view->UndoText(), QString("START 1 → 100"));
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();

    // Taken back and made again, the gain reads in dB too.
    Show({{kSetGainLevel, 0}});
    QTest::mouseDClick(view->GetDlgItem(IDC_GAIN_TEXT), Qt::LeftButton);
    Type("5", Qt::Key_Return);
    EXPECT_EQ(view->UndoText(), QString("GAINLEVEL 0.0000 dB → 5.0120 dB"));
    view->Undo();
    EXPECT_EQ(view->RedoText(), QString("GAINLEVEL 0.0000 dB → 5.0120 dB"));
}

// Text that is no value in the bar's unit sends nothing and says so once,
// whatever focus does after the box.
TEST_F(EntryTest, TextThatIsNoValueSendsNothingAndSaysSoOnce) {
    StartShown(kModelLM730);
    Show({{kSetAgc, 0}, {kSetGainLevel, 12}});
    for (const char* typed : {"abc", "5 sec", ""}) {
        SCOPED_TRACE(typed);
        boxes.Clear();
        Forget();
        QTest::mouseDClick(view->GetDlgItem(IDC_GAIN_TEXT), Qt::LeftButton);
        ASSERT_NE(view->Entry(), nullptr);
        view->Entry()->clear();
        Type(typed, Qt::Key_Return);
        QTest::qWait(20);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Text(IDC_GAIN_TEXT), QString("0.4296 dB"));
        EXPECT_EQ(app->Session().GetValue(kSetGainLevel), 12);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  QString("\"%1\" is not a value of GAINLEVEL, so nothing was sent.\nGAINLEVEL "
                          "takes 0.0000 to 12.0288 dB, steps of 0.0358 dB: type a number as the "
                          "value beside the bar reads.")
                      .arg(typed));
    }
    EXPECT_FALSE(view->History().CanUndo());
}

TEST_F(EntryTest, EnterOnAFocusedBarOpensItsEntryButNotOnADisabledOne) {
    StartShown(kModelLM260);
    Show({{kSetAgc, 0}, {kSetGainLevel, 12}, {kSetGammaOnOff, 0}});
    QWidget* gain = Controls().Item(IDC_GAIN_BAR);
    gain->setFocus();
    QTest::keyClick(gain, Qt::Key_Return);
    ASSERT_NE(view->Entry(), nullptr);
    EXPECT_EQ(view->Entry()->text(), QString("0.4296 dB"));
    Type("18 dB", Qt::Key_Return);
    EXPECT_EQ(Sent(), Messages_{"01FF010C01F700"});
    EXPECT_EQ(Text(IDC_GAIN_TEXT), QString("18.0074 dB"));
    EXPECT_TRUE(gain->hasFocus());

    // Gamma is off: its level takes nothing.
    ASSERT_FALSE(Enabled(IDC_GAMMA_BAR));
    EXPECT_FALSE(view->BeginEntry(IDC_GAMMA_BAR));
    EXPECT_EQ(view->Entry(), nullptr);
}

TEST_F(EntryTest, TipsNameTheSettingAndWhatItTakes) {
    StartShown(kModelLM730);
    const std::pair<int, const char*> cases[] = {
        {IDC_GAIN_BAR,
         "GAINLEVEL: 0.0000 to 12.0288 dB, steps of 0.0358 dB. Double-click the value or press "
         "Enter to type one."},
        {IDC_VARIABLE_TEXT, "Variable Value: 1/100000.00 to 10.00 sec, 256 even steps a decade."},
        {IDC_START_BAR, "START: 1 to 2050 lines."},
        {IDC_RGAIN_BAR, "R-GAIN: 0 to 255."},
        {IDC_TRIGGER_1TRIG, "TRIGGER MODE: OFF, FIXED, 1TRIG, VD CONT"},
        // The form's name of the setting, not the camera's register name.
        {IDC_ALC_OFF, "ALC: OFF, AGC, AES, AGC&AES"},
    };
    for (const auto& [id, tip] : cases) {
        EXPECT_TRUE(view->GetDlgItem(id)->toolTip().startsWith(tip))
            << id << " " << view->GetDlgItem(id)->toolTip().toStdString();
    }
}

// A screen reader or test tool choosing a radio through its accessibility
// action sends it to the camera, as a click does; a radio the form has
// disabled stays as it is.
TEST_F(EntryTest, TheAccessibilityActionOnARadioSendsIt) {
    StartShown(kModelLM260);
    struct Case {
        int alc;  // 2, AES, disables the shutter radios
        Messages_ sent;
        bool checked;
    };
    const Case cases[] = {{0, {"01FF0108FF0000"}, true}, {2, {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alc);
        Show({{kSetTriggerMode, 0}, {kSetShutterSpeed, 0}, {5, c.alc}});
        QAccessibleInterface* variable =
            QAccessible::queryAccessibleInterface(Controls().Item(IDC_SHUTTER_VARIABLE));
        ASSERT_NE(variable, nullptr);
        ASSERT_NE(variable->actionInterface(), nullptr);
        variable->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // The click follows the action from the event loop.
        QTest::qWait(50);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(Checked(IDC_SHUTTER_VARIABLE), c.checked);
        EXPECT_EQ(variable->state().checked, c.checked);
        EXPECT_EQ(app->Session().GetValue(kSetShutterSpeed), c.checked ? 255 : 0);
        // The push-like trigger radios act the same way.
        Forget();
        QAccessibleInterface* fixed =
            QAccessible::queryAccessibleInterface(Controls().Item(IDC_TRIGGER_FIXED));
        fixed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Sent().empty(); }, 2000));
        EXPECT_EQ(Sent(), Messages_{"01FF0104010000"});
        EXPECT_TRUE(Checked(IDC_TRIGGER_FIXED));
    }
}

}  // namespace

namespace {

// Tab reads the form as the eye does: TRIGGER first, each group top to
// bottom, the groups left to right; a radio group is one stop, at its
// checked radio; nothing hidden or disabled takes a stop, and the last
// control leads back to the first.
TEST_F(EntryTest, TabFollowsTheReadingOrderOfTheForm) {
    StartShown(kModelLM730);
    Show({{kSetTriggerMode, 4},
          {7, 1},
          {2, 0},
          {12, 1},
          {13, 0},
          {11, 1},
          {4, 255},
          {20, 1},
          {23, 1},
          {45, 1},
          {5, 0},
          {25, 2},
          {41, 1},
          {28, 1},
          {17, 1},
          {3, 1}});
    const std::vector<int> expected = {
        IDC_TRIGGER_VD_CONT, IDC_POLARITY_NEGA,  IDC_SOURCE_CC1,       IDC_SYNC_FVAL,
        IDC_SYNC_HD,         IDC_DATABIT_30,     IDC_SHUTTER_VARIABLE, IDC_VARIABLE_BAR,
        IDC_GAMMA_ON,        IDC_GAMMA_BAR,      IDC_SHARPNESS_ON,     IDC_SHARPNESS_BAR,
        IDC_KNEE_ON,         IDC_KNEE_POINT_BAR, IDC_KNEE_SLOPE_BAR,   IDC_ALC_OFF,
        IDC_GAIN_BAR,        IDC_BRIGHTNESS_BAR, IDC_WB_MANUAL,        IDC_RGAIN_BAR,
        IDC_BGAIN_BAR,       IDC_PAINT_ON,       IDC_PAINT_R_BAR,      IDC_PAINT_G_BAR,
        IDC_PAINT_B_BAR,     IDC_MASKING_ON,     IDC_SAT_R_BAR,        IDC_SAT_CY_BAR,
        IDC_SAT_G_BAR,       IDC_SAT_MG_BAR,     IDC_SAT_B_BAR,        IDC_SAT_YE_BAR,
        IDC_HUE_R_BAR,       IDC_HUE_CY_BAR,     IDC_HUE_G_BAR,        IDC_HUE_MG_BAR,
        IDC_HUE_B_BAR,       IDC_HUE_YE_BAR,     IDC_PARTIAL_ON,       IDC_START_BAR,
        IDC_WIDTH_BAR,       IDC_PIN12_FLASH,    IDC_TRIGGER_VD_CONT};
    app->MainFrame()->setFocus();
    std::vector<int> order;
    for (size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus->isVisible()) << i;
        order.push_back(focus->property("ctrlId").toInt());
    }
    EXPECT_EQ(order, expected);
}

}  // namespace
