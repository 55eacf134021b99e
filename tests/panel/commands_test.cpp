/*
 * Checks how the camera panel turns each operator action into writes to the camera. The actions
 * are radio clicks, scroll-bar notifications, and mouse, key and wheel gestures. For each action
 * the tests compare the messages sent, the session's stored value, the control's check, thumb and
 * text, the document's modified flag and any message boxes raised. Parameterised suites take one
 * case struct per row, and a `PrintTo` overload gives each row a readable name in failure output.
 * Every test calls `StartWith` with a model before it seeds settings with `Show` or acts on a
 * control. The later suites cover how partial-scan start and width push each other, and how hidden
 * bars wrap each write between an unlock message and a lock message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <functional>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "framework/frame_wnd.h"
#include "panel_fixture.h"
#include "scroll_bar_parts.h"
#include "session/camera_session.h"

namespace {

using namespace res::form;
using Messages_ = std::vector<std::string>;

// ---- Radios ----

struct RadioCase {
    // The control clicked, which is also the case's test-name suffix, so no two rows may share it.
    int id;
    // Session key read before and after the click.
    int setting;
    // Value the setting must hold after the click; it must differ from what `Show` left, or the
    // case aborts.
    int value;
    // The one message the click must send, compared exactly.
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints only the id instead of
// the raw bytes of the struct.
void PrintTo(const RadioCase& c, std::ostream* os) {
    *os << c.id;
}

// Joins the panel fixture with a parameter source so `TEST_P` bodies can call `GetParam()`.
class RadioTest : public PanelTest, public ::testing::WithParamInterface<RadioCase> {};

// A single click must write once, store the value, check the radio, mark the document modified and
// raise no box.
TEST_P(RadioTest, AClickWritesItsValueAtOnce) {
    const RadioCase c = GetParam();
    StartWith(kModelLM260);
    // The trigger free-running, so that polarity and source take clicks.
    Show({{kSetTriggerMode, 4}});
    // Guards the premise: if the setting already held the value, the modified check below would
    // prove nothing, since clicking an already checked radio leaves the flag clear.
    ASSERT_NE(app->Session().GetValue(c.setting), c.value);
    ClickOn(c.id);
    EXPECT_EQ(Sent(), Messages_{c.message});
    EXPECT_EQ(app->Session().GetValue(c.setting), c.value);
    EXPECT_TRUE(Checked(c.id));
    EXPECT_TRUE(doc->IsModified());
    // The streamed box texts print only on failure, joined by "|", to show which unexpected boxes
    // appeared.
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

// Rows span every radio group; the lambda turns each control id into the test name, so duplicate
// ids would collide.
INSTANTIATE_TEST_SUITE_P(
    EveryGroup, RadioTest,
    ::testing::Values(RadioCase{IDC_TRIGGER_FIXED, kSetTriggerMode, 1, "01FF0104010000"},
                      RadioCase{IDC_TRIGGER_OFF, kSetTriggerMode, 0, "01FF0104000000"},
                      RadioCase{IDC_POLARITY_NEGA, kSetTriggerPolarity, 1, "01FF010F010000"},
                      RadioCase{IDC_SOURCE_12PIN, kSetTriggerSource, 1, "01FF0105010000"},
                      RadioCase{IDC_DATABIT_36, kSetDataBit, 2, "01FF0114020000"},
                      RadioCase{IDC_SYNC_VD, kSetVdFval, 0, "01FF0115000000"},
                      RadioCase{IDC_SYNC_HD, kSetHdLval, 0, "01FF0116000000"},
                      RadioCase{IDC_SHUTTER_VARIABLE, kSetShutterSpeed, 255, "01FF0108FF0000"},
                      RadioCase{IDC_SHUTTER_1_50000, kSetShutterSpeed, 8, "01FF0108080000"},
                      RadioCase{IDC_ALC_AGC_AES, kSetAgc, 3, "01FF010B030000"},
                      RadioCase{IDC_WB_ATW, kSetWhiteBalanceMode, 0, "01FF0129000000"},
                      RadioCase{IDC_GAMMA_ON, kSetGammaOnOff, 1, "01FF0123010000"},
                      RadioCase{IDC_SHARPNESS_ON, kSetSharpnessOnOff, 1, "01FF0127010000"},
                      RadioCase{IDC_MASKING_ON, kSetMaskingOnOff, 1, "01FF0131010000"},
                      RadioCase{IDC_PAINT_ON, kSetPaintOnOff, 1, "01FF013E010000"},
                      RadioCase{IDC_KNEE_ON, kSetKnee, 1, "01FF0142010000"},
                      RadioCase{IDC_PARTIAL_ON, kSetPartialScan, 1, "01FF011E010000"},
                      RadioCase{IDC_PIN12_VD, kSetFlashVd, 2, "01FF0106020000"}),
    [](const auto& info) { return std::to_string(info.param.id); });

// Re-clicking the checked gamma radio still sends its write, but leaves the modified flag and the
// bar's enablement as they were.
TEST_F(PanelTest, ClickingTheCheckedRadioWritesAgainAndChangesNothingElse) {
    StartWith(kModelLM260);
    Show({{kSetGammaOnOff, 1}});
    // Cleared after `Show` so that a set flag at the end could only come from the click.
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(Enabled(IDC_GAMMA_BAR));
    // With gamma already on, this writes the same value again.
    ClickOn(IDC_GAMMA_ON);
    EXPECT_EQ(Sent(), Messages_{"01FF0123010000"});
    EXPECT_TRUE(Checked(IDC_GAMMA_ON));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(Enabled(IDC_GAMMA_BAR));
}

// After `Fault("silent")` the write is refused, and the radios fall back to the session's stored
// value, 0 here.
TEST_F(PanelTest, ARefusedRadioPutsTheCheckBackOnTheStoredValue) {
    StartWith(kModelLM260);
    Fault("silent");
    ClickOn(IDC_TRIGGER_FIXED);
    // No `Show` precedes this, so 0 is the trigger mode `StartWith` leaves for this model.
    EXPECT_EQ(app->Session().GetValue(kSetTriggerMode), 0);
    EXPECT_TRUE(Checked(IDC_TRIGGER_OFF));
    EXPECT_FALSE(Checked(IDC_TRIGGER_FIXED));
    // The camera's box, then the refresh (whose pixel-gain reads show none).
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Only the box's opening words are fixed; the rest comes from the camera's failure.
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("ERROR - "));
    // " -1 " is the text the refresh leaves behind the box while the fault still holds.
    EXPECT_EQ(Text(IDC_PIXGAIN_RED_TEXT), " -1 ");
    // A refused write must not mark the document.
    EXPECT_FALSE(doc->IsModified());
}

// The V-timing texts follow the partial-scan check, both when the camera accepts the click and
// when it refuses it.
TEST_F(PanelTest, PartialScanRadiosRedrawTheVTiming) {
    StartWith(kModelLM260);
    Show({{kSetPartialStart, 500}, {kSetPartialWidth, 100}});
    // With partial scan off, the total shows the full frame, 1068, whatever start and width hold.
    EXPECT_EQ(Text(IDC_VT_TOTAL), " 1068 ");
    ClickOn(IDC_PARTIAL_ON);
    EXPECT_EQ(Text(IDC_VT_BPORCH), " 67 ");
    // Partial on with start 500 and width 100 shrinks the total from 1068 to 216.
    EXPECT_EQ(Text(IDC_VT_TOTAL), " 216 ");
    // Refused or not, the V timing follows the check the form ends with.
    Fault("silent");
    ClickOn(IDC_PARTIAL_OFF);
    // The refused "off" leaves "on" checked, so the V timing stays at 216.
    EXPECT_TRUE(Checked(IDC_PARTIAL_ON));
    EXPECT_EQ(Text(IDC_VT_TOTAL), " 216 ");
}

// ---- Bars, by the notifications they send ----

struct BarCase {
    // Used as the test name, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    // Model passed to `StartWith`; ranges such as the gain bar's top differ by model.
    int model;
    // Bar the notification is sent to.
    int bar;
    // Session key seeded to `from` before the scroll.
    int setting;
    int from;  // the setting's value before
    // Notification code; `pos` only matters for the thumb codes.
    ScrollCode code;
    int pos;  // for the thumb codes
    // Exact message sequence; empty means the code must write nothing.
    Messages_ sent;
    // Expected thumb position after the scroll.
    int thumb;  // after
    // Expected text in the control bound to the bar, padding included.
    const char* text;
};

// Prints the case name in failure messages.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

// Parameterised fixture for the scroll-code table below.
class BarTest : public PanelTest, public ::testing::WithParamInterface<BarCase> {};

// Drives a bar by notification code instead of by a widget gesture; the gesture suite covers the
// mouse and keys.
TEST_P(BarTest, EachScrollCodeMovesByItsRule) {
    const BarCase c = GetParam();
    StartWith(c.model);
    // Every row also turns partial scan on, with start 1 and width 1000, beside its own setting.
    Show({{c.setting, c.from},
          {kSetPartialScan, 1},
          {kSetPartialStart, 1},
          {kSetPartialWidth, 1000}});
    // The position argument is ignored by the codes whose rows pass 0.
    Controls().SendScroll(c.bar, c.code, c.pos);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(Controls().ScrollPos(c.bar), c.thumb);
    // `FindBinding` maps the bar to its bound text control; the case aborts with a null
    // dereference if the bar has no binding.
    EXPECT_EQ(Text(FindBinding(c.bar)->text), QString(c.text));
    // A scroll that is accepted must raise no box.
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

// Worked rows: from 250 a page right clamps at 255, and from 5 a page left clamps at 0. At the
// start a line left writes 0 again, and the knee point at 32 writes 32 again. The gain on
// `kModelLM730` stops at 336 from 330. Top, bottom and end-scroll leave 100 and write nothing.
INSTANTIATE_TEST_SUITE_P(Codes, BarTest,
                         ::testing::Values(BarCase{"GainTrack",
                                                   kModelLM260,
                                                   IDC_GAIN_BAR,
                                                   kSetGainLevel,
                                                   0,
                                                   ScrollCode::kThumbTrack,
                                                   300,
                                                   {"01FF010C012C00"},
                                                   300,
                                                   "10.7400 dB"},
                                           BarCase{"GainTopOfTheWX_LM730",
                                                   kModelLM730,
                                                   IDC_GAIN_BAR,
                                                   kSetGainLevel,
                                                   330,
                                                   ScrollCode::kPageRight,
                                                   0,
                                                   {"01FF010C015000"},
                                                   336,
                                                   "12.0288 dB"},
                                           BarCase{"WidthTrack",
                                                   kModelLM260,
                                                   IDC_WIDTH_BAR,
                                                   kSetPartialWidth,
                                                   1000,
                                                   ScrollCode::kThumbTrack,
                                                   1024,
                                                   {"01FF0120040000"},
                                                   1024,
                                                   " 1024 "},
                                           BarCase{"PageRightStopsAtTheEnd",
                                                   kModelLM260,
                                                   IDC_BRIGHTNESS_BAR,
                                                   kSetBlackLevel,
                                                   250,
                                                   ScrollCode::kPageRight,
                                                   0,
                                                   {"01FF0117FF0000"},
                                                   255,
                                                   " 255 "},
                                           BarCase{"PageLeftStopsAtTheStart",
                                                   kModelLM260,
                                                   IDC_BRIGHTNESS_BAR,
                                                   kSetBlackLevel,
                                                   5,
                                                   ScrollCode::kPageLeft,
                                                   0,
                                                   {"01FF0117000000"},
                                                   0,
                                                   " 0 "},
                                           BarCase{"LineLeftAtTheStartWritesTheStartAgain",
                                                   kModelLM260,
                                                   IDC_BRIGHTNESS_BAR,
                                                   kSetBlackLevel,
                                                   0,
                                                   ScrollCode::kLineLeft,
                                                   0,
                                                   {"01FF0117000000"},
                                                   0,
                                                   " 0 "},
                                           BarCase{"LineRight",
                                                   kModelLM260,
                                                   IDC_HUE_YE_BAR,
                                                   kSetYellowHue,
                                                   128,
                                                   ScrollCode::kLineRight,
                                                   0,
                                                   {"01FF013D810000"},
                                                   129,
                                                   " 129 "},
                                           BarCase{"KneePointEnd",
                                                   kModelLM260,
                                                   IDC_KNEE_POINT_BAR,
                                                   kSetKneePoint,
                                                   32,
                                                   ScrollCode::kLineRight,
                                                   0,
                                                   {"01FF0143200000"},
                                                   32,
                                                   " 32 "},
                                           BarCase{"VariableShutterLetGo",
                                                   kModelLM260,
                                                   IDC_VARIABLE_BAR,
                                                   kSetProgramableShutter,
                                                   0,
                                                   ScrollCode::kThumbPosition,
                                                   834,
                                                   {"01FF0111034200"},
                                                   834,
                                                   "1/30.12 sec"},
                                           BarCase{"RedGain",
                                                   kModelLM410,
                                                   IDC_RGAIN_BAR,
                                                   kSetRedGain,
                                                   10,
                                                   ScrollCode::kPageLeft,
                                                   0,
                                                   {"01FF012A000000"},
                                                   0,
                                                   " 0 "},
                                           BarCase{"TopSendsNothing",
                                                   kModelLM260,
                                                   IDC_BRIGHTNESS_BAR,
                                                   kSetBlackLevel,
                                                   100,
                                                   ScrollCode::kTop,
                                                   0,
                                                   {},
                                                   100,
                                                   " 100 "},
                                           BarCase{"BottomSendsNothing",
                                                   kModelLM260,
                                                   IDC_BRIGHTNESS_BAR,
                                                   kSetBlackLevel,
                                                   100,
                                                   ScrollCode::kBottom,
                                                   0,
                                                   {},
                                                   100,
                                                   " 100 "},
                                           BarCase{"EndScrollSendsNothing",
                                                   kModelLM260,
                                                   IDC_BRIGHTNESS_BAR,
                                                   kSetBlackLevel,
                                                   100,
                                                   ScrollCode::kEndScroll,
                                                   0,
                                                   {},
                                                   100,
                                                   " 100 "}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Bars, by the operator's hand ----

QPoint CentreOf(QScrollBar* bar, QStyle::SubControl part) {
    // Click point for a sub-control: the centre of the rectangle `ScrollBarPart` reports for it.
    return ScrollBarPart(bar, part).center();
}

// Sends one vertical wheel event at the bar's centre. The arguments are position, global position,
// no pixel delta, the angle delta, no buttons, no modifiers, no phase, and not inverted.
void Wheel(QScrollBar* bar, int delta) {
    // The centre is in the bar's own coordinates; `mapToGlobal` gives the screen point the event
    // also needs.
    const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
    QWheelEvent event(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // `sendEvent` delivers at once and marks the event as not spontaneous, so Qt does not pass an
    // ignored event on to the parents.
    QApplication::sendEvent(bar, &event);
}

// One gesture on the brightness bar and the brightness values it must write, in order.
struct GestureCase {
    const char* name;
    // Performs the gesture on the bar the test looked up.
    std::function<void(QScrollBar*)> act;
    std::vector<int> written;  // brightness values, starting from 100
};

// Prints the gesture's name in failure messages.
void PrintTo(const GestureCase& c, std::ostream* os) {
    *os << c.name;
}

// Parameterised fixture for the gesture table.
class GestureTest : public PanelTest, public ::testing::WithParamInterface<GestureCase> {};

// Turns sent messages into brightness values. Each must start "01FF0117", and characters 8 and 9
// are read as hexadecimal. For example, "65" there gives 101. A wrong prefix is reported but still
// parsed, and `std::stoi` throws if those two characters are not hex.
std::vector<int> BrightnessWrites(const Messages_& sent) {
    std::vector<int> out;
    for (const std::string& m : sent) {
        EXPECT_EQ(m.substr(0, 8), "01FF0117") << m;
        out.push_back(std::stoi(m.substr(8, 2), nullptr, 16));
    }
    return out;
}

// Each gesture goes through the real widget, so Qt's own mouse and key handling chooses the step
// before the panel writes.
TEST_P(GestureTest, MouseKeysAndWheelReachTheCamera) {
    const GestureCase c = GetParam();
    StartWith(kModelLM260);
    Show({{kSetBlackLevel, 100}});
    // The cast returns null if the control is not a `QScrollBar`, and the assert then stops the
    // case.
    auto* bar = qobject_cast<QScrollBar*>(Controls().Item(IDC_BRIGHTNESS_BAR));
    ASSERT_NE(bar, nullptr);
    c.act(bar);
    const std::vector<int>& expected = c.written;
    EXPECT_EQ(BrightnessWrites(Sent()), expected);
    // A gesture that writes nothing must leave the bar and its text at the seeded 100.
    const int last = expected.empty() ? 100 : expected.back();
    EXPECT_EQ(bar->value(), last);
    EXPECT_EQ(Text(IDC_BRIGHTNESS_TEXT), QString(" %1 ").arg(last));
}

// Arrows and the right-arrow key move 1 step from 100, to 101 or 99. The trough and Page Up move
// 10, to 110 or 90. Home and a wheel over a bar without focus write nothing.
INSTANTIATE_TEST_SUITE_P(
    Hand, GestureTest,
    ::testing::Values(
        GestureCase{"RightArrow",
                    [](QScrollBar* b) {
                        QTest::mouseClick(b, Qt::LeftButton, {},
                                          CentreOf(b, QStyle::SC_ScrollBarAddLine));
                    },
                    {101}},
        GestureCase{"LeftArrow",
                    [](QScrollBar* b) {
                        QTest::mouseClick(b, Qt::LeftButton, {},
                                          CentreOf(b, QStyle::SC_ScrollBarSubLine));
                    },
                    {99}},
        GestureCase{"TroughRightOfTheThumb",
                    [](QScrollBar* b) {
                        QTest::mouseClick(b, Qt::LeftButton, {},
                                          CentreOf(b, QStyle::SC_ScrollBarAddPage));
                    },
                    {110}},
        GestureCase{"KeyRight", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_Right); }, {101}},
        GestureCase{"KeyPageUp", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_PageUp); }, {90}},
        GestureCase{
            "KeyHomeSendsNothing", [](QScrollBar* b) { QTest::keyClick(b, Qt::Key_Home); }, {}},
        // The pointer passing over a bar while the wheel scrolls the form.
        GestureCase{"WheelOverABarWithoutFocus", [](QScrollBar* b) { Wheel(b, -120); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Scrolling the form with the wheel must not change the camera where the
// pointer happens to cross a bar: only the focused bar takes the wheel, one
// notch one step and one write; over any other bar the form scrolls.
TEST_F(PanelTest, TheWheelWritesOnlyThroughTheFocusedBarOneStepANotch) {
    StartWith(kModelLM260);
    Show({{kSetBlackLevel, 100}, {kSetYellowSaturation, 128}, {kSetMaskingOnOff, 1}});
    QWidget* frame = app->MainFrame();
    frame->resize(500, 300);  // smaller than the form: it scrolls
    frame->show();
    frame->activateWindow();
    // Focus and key routing need an active window; without it `setFocus` below may not take.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QScrollBar* formScroll = view->verticalScrollBar();
    ASSERT_GT(formScroll->maximum(), 0);
    auto* brightness = qobject_cast<QScrollBar*>(Controls().Item(IDC_BRIGHTNESS_BAR));
    auto* yellow = qobject_cast<QScrollBar*>(Controls().Item(IDC_SAT_YE_BAR));
    ASSERT_NE(brightness, nullptr);
    ASSERT_NE(yellow, nullptr);

    // Ye saturation is under the pointer, the focus elsewhere. The bar
    // leaves the event, which the desktop's own (spontaneous) wheel events
    // then take on to the form's scroll area.
    brightness->setFocus();
    // Starting the form at the top lets the later check show it moved.
    formScroll->setValue(0);
    const QPointF at(yellow->width() / 2.0, yellow->height() / 2.0);
    QWheelEvent overBar(at, yellow->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(yellow, &overBar);
    // The unfocused bar must ignore the wheel, leaving it for the scroll area.
    EXPECT_FALSE(overBar.isAccepted());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(app->Session().GetValue(kSetYellowSaturation), 128);
    QWidget* viewport = view->viewport();
    // Maps the same screen point into viewport coordinates. A sent event is not passed up the
    // parents, so the test delivers the wheel to the viewport itself.
    const QPointF inView = viewport->mapFromGlobal(yellow->mapToGlobal(at));
    QWheelEvent overForm(inView, yellow->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &overForm);
    // The form's scroll value rises above 0 and still nothing is written.
    EXPECT_GT(formScroll->value(), 0) << "the form scrolls instead";
    EXPECT_TRUE(Sent().empty());

    // Away from the user raises the value.
    for (const auto& [delta, written] : {std::pair{120, 101}, std::pair{-120, 100}}) {
        // Called before each notch so each check expects only that notch's write.
        Forget();
        Wheel(brightness, delta);
        EXPECT_EQ(BrightnessWrites(Sent()), std::vector<int>{written}) << delta;
        EXPECT_EQ(brightness->value(), written);
    }
}

// Presses on the thumb, drags 4, 8 and 12 pixels right, then releases at 12. The exact values
// depend on the bar's width, so only their order is checked.
TEST_F(PanelTest, ADragWritesEveryPositionAndTheOneLetGo) {
    StartWith(kModelLM260);
    Show({{kSetBlackLevel, 100}});
    auto* bar = qobject_cast<QScrollBar*>(Controls().Item(IDC_BRIGHTNESS_BAR));
    const QPoint thumb = CentreOf(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
    for (int dx = 4; dx <= 12; dx += 4) {
        QTest::mouseMove(bar, thumb + QPoint(dx, 0));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(12, 0));
    const std::vector<int> written = BrightnessWrites(Sent());
    // At least one tracking write plus the release write.
    ASSERT_GE(written.size(), 2u);
    // The bound stops before the last pair: every tracking write rises strictly, and the release
    // write repeats the last track value.
    for (size_t i = 1; i + 1 < written.size(); ++i) {
        EXPECT_GT(written[i], written[i - 1]);
    }
    // The last track position, then the same position once let go.
    EXPECT_EQ(written[written.size() - 1], written[written.size() - 2]);
    EXPECT_GT(written.back(), 100);
    EXPECT_EQ(bar->value(), written.back());
    EXPECT_EQ(Text(IDC_BRIGHTNESS_TEXT), QString(" %1 ").arg(written.back()));
}

// After `Fault("silent")`, both a trough click and a right-arrow key are refused, and the bar
// keeps 100.
TEST_F(PanelTest, ARefusedBarKeepsItsThumbAndText) {
    StartWith(kModelLM260);
    Show({{kSetBlackLevel, 100}});
    const QString pixelGain = Text(IDC_PIXGAIN_RED_TEXT);
    Fault("silent");
    auto* bar = qobject_cast<QScrollBar*>(Controls().Item(IDC_BRIGHTNESS_BAR));
    QTest::mouseClick(bar, Qt::LeftButton, {}, CentreOf(bar, QStyle::SC_ScrollBarAddPage));
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->value(), 100);
    // Both the committed value and the slider's drag position must be back at 100.
    EXPECT_EQ(bar->sliderPosition(), 100);
    EXPECT_EQ(Text(IDC_BRIGHTNESS_TEXT), " 100 ");
    EXPECT_EQ(app->Session().GetValue(kSetBlackLevel), 100);
    // One box for each refused write, and no refresh behind them (it would
    // have found the pixel gains gone too).
    ASSERT_EQ(BoxTexts().size(), 2);
    for (const QString& text : BoxTexts()) {
        EXPECT_TRUE(text.startsWith("ERROR - ")) << text.toStdString();
    }
    // Unchanged text shows no refresh ran after the failures.
    EXPECT_EQ(Text(IDC_PIXGAIN_RED_TEXT), pixelGain);
}

// ---- Partial scan ----

struct CouplingCase {
    // Test name for the row.
    const char* name;
    int model;
    int start;
    int width;
    // The bar that receives the thumb-track move; the other bar is the partner that may have to
    // give way.
    int movedBar;
    // Thumb-track position sent to the moved bar.
    int to;
    const char* faults;  // in force for the first write only
    Messages_ sent;
    int startAfter;
    int widthAfter;
    // Expected texts for sync, back porch, active, front porch and total, in that order.
    const char* vtiming[5];
    // Number of message boxes expected after the move.
    size_t boxCount;
};

void PrintTo(const CouplingCase& c, std::ostream* os) {
    *os << c.name;
}

class CouplingTest : public PanelTest, public ::testing::WithParamInterface<CouplingCase> {};

// Moving start or width may first rewrite the partner so that start plus width stays within the
// model's limit.
TEST_P(CouplingTest, StartAndWidthStayWithinTheSensor) {
    const CouplingCase c = GetParam();
    StartWith(c.model);
    // Partial scan is turned on so both bars act.
    Show({{kSetPartialScan, 1}, {18, c.start}, {19, c.width}});
    if (c.faults != nullptr) {
        Fault(c.faults);
    }
    // One thumb-track notification on the moved bar.
    Controls().SendScroll(c.movedBar, ScrollCode::kThumbTrack, c.to);
    // The partner's refused write tried four times before it gave up.
    Messages_ sent;
    // Consecutive equal messages are collapsed to one, so a retried write counts once; two
    // different writes still both appear.
    for (const std::string& m : Sent()) {
        if (sent.empty() || sent.back() != m) {
            sent.push_back(m);
        }
    }
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(Controls().ScrollPos(IDC_START_BAR), c.startAfter);
    EXPECT_EQ(Controls().ScrollPos(IDC_WIDTH_BAR), c.widthAfter);
    EXPECT_EQ(Text(IDC_START_TEXT), QString(" %1 ").arg(c.startAfter));
    EXPECT_EQ(Text(IDC_WIDTH_TEXT), QString(" %1 ").arg(c.widthAfter));
    const int texts[] = {IDC_VT_SYNC, IDC_VT_BPORCH, IDC_VT_ACTIVE, IDC_VT_FPORCH, IDC_VT_TOTAL};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Text(texts[i]).toStdString(), c.vtiming[i]) << i;
    }
    // A refused partner raises one box, and a move that succeeds raises none.
    EXPECT_EQ(boxes.Boxes().size(), c.boxCount);
}

// In the rows where the partner gives way, the partner is written before the moved bar. Start plus
// width ends at 2 + 1023 = 1025 on `kModelLM260` and at 1 + 2050 = 2051 on `kModelLM730`. With
// width 1000 there is room, and only start is written.
INSTANTIATE_TEST_SUITE_P(Cases, CouplingTest,
                         ::testing::Values(CouplingCase{"WidthGivesWay",
                                                        kModelLM260,
                                                        1,
                                                        1024,
                                                        IDC_START_BAR,
                                                        2,
                                                        nullptr,
                                                        {"01FF012003FF00", "01FF011F000200"},
                                                        2,
                                                        1023,
                                                        {" 3 ", " 17 ", " 1023 ", " 4 ", " 1047 "},
                                                        0},
                                           CouplingCase{"WidthHasRoom",
                                                        kModelLM260,
                                                        1,
                                                        1000,
                                                        IDC_START_BAR,
                                                        2,
                                                        nullptr,
                                                        {"01FF011F000200"},
                                                        2,
                                                        1000,
                                                        {" 3 ", " 17 ", " 1000 ", " 6 ", " 1026 "},
                                                        0},
                                           CouplingCase{"StartGivesWayOnTheWX_LM730",
                                                        kModelLM730,
                                                        5,
                                                        100,
                                                        IDC_WIDTH_BAR,
                                                        2050,
                                                        nullptr,
                                                        {"01FF011F000100", "01FF0120080200"},
                                                        1,
                                                        2050,
                                                        {" 3 ", " 16 ", " 2050 ", " 6 ", " 2075 "},
                                                        0},
                                           // The moved bar never goes past a partner
                                           // that did not give way.
                                           CouplingCase{"ARefusedPartnerKeepsTheMovedBar",
                                                        kModelLM260,
                                                        1,
                                                        1024,
                                                        IDC_START_BAR,
                                                        2,
                                                        "bad-ack=4",
                                                        {},
                                                        1,
                                                        1024,
                                                        {" 3 ", " 17 ", " 1024 ", " 4 ", " 1048 "},
                                                        1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The hidden groups ----

TEST_F(PanelTest, HiddenBarsWriteBetweenUnlockAndLock) {
    StartWith(kModelLM260);
    struct Case {
        // Hidden bar driven.
        int bar;
        // Thumb-track position sent.
        int pos;
        // Messages expected between the unlock and the lock; each pixel-gain value takes two.
        Messages_ between;
        // Text the bound control must show afterwards.
        const char* text;
    };
    const Case cases[] = {
        {IDC_ADJGAIN_LEFT_BAR, 700, {"01FF011C02BC00"}, " 700 "},
        {IDC_ADJGAIN_RIGHT_BAR, 1023, {"01FF011D03FF00"}, " 1023 "},
        {IDC_PIXGAIN_RED_BAR, 300, {"01FF0210010000", "01FF02112C0000"}, " 300 "},
        {IDC_PIXGAIN_BLUE_BAR, 4095, {"01FF02160F0000", "01FF0217FF0000"}, " 4095 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        // Called before each bar so `Sent()` is checked against this bar's writes only.
        Forget();
        Controls().SendScroll(c.bar, ScrollCode::kThumbTrack, c.pos);
        // Every guarded write opens with this unlock message and closes with the lock message
        // pushed below.
        Messages_ expected{"01FF01605A3C00"};
        expected.insert(expected.end(), c.between.begin(), c.between.end());
        expected.push_back("01FF0160000000");
        EXPECT_EQ(Sent(), expected);
        EXPECT_EQ(Controls().ScrollPos(c.bar), c.pos);
        EXPECT_EQ(Text(FindBinding(c.bar)->text), QString(c.text));
        // The stored factory-access setting must read 0 again once the lock has gone.
        EXPECT_EQ(app->Session().GetValue(kSetFactoryAccess), 0);
        EXPECT_TRUE(boxes.Boxes().empty());
        // Writes go through even though the bar stays hidden and disabled.
        EXPECT_FALSE(Controls().IsShown(c.bar));
        EXPECT_FALSE(Enabled(c.bar));
    }
    // The pixel gains come back from the camera at the next refresh.
    Refresh();
    EXPECT_EQ(Text(IDC_PIXGAIN_RED_TEXT), " 300 ");
    EXPECT_EQ(Text(IDC_PIXGAIN_BLUE_TEXT), " 4095 ");
}

// A refused unlock ends the move with the window's own words, the camera's
// failure behind them: the guarded write does not go, and the protection
// is put back while the camera is there to take it.
TEST_F(PanelTest, ARefusedUnlockIsSaidOnceAndTheWriteStays) {
    // The bar's position before the move, which must still hold once the unlock fails.
    StartWith(kModelLM260);
    const int pos = Controls().ScrollPos(IDC_ADJGAIN_LEFT_BAR);
    // "bad-ack=4" makes the unlock fail, per the expectations below.
    Fault("bad-ack=4");
    Controls().SendScroll(IDC_ADJGAIN_LEFT_BAR, ScrollCode::kLineRight, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Write protect error.");
    // The caption is fixed, and the camera's own error goes into the box's detail, not its text.
    EXPECT_EQ(boxes.Boxes()[0].caption, "WX-LMXXPCL/SCL");
    EXPECT_EQ(boxes.Boxes()[0].Buttons(), MB_OK);
    EXPECT_TRUE(boxes.Boxes()[0].detail.startsWith("ERROR - "));
    const Messages_ sent = Sent();
    ASSERT_FALSE(sent.empty());
    // No message may carry the guarded write's prefix: the write never goes after a refused
    // unlock.
    for (const std::string& m : sent) {
        EXPECT_NE(m.substr(0, 8), "01FF011C") << m;
    }
    // The lock is still sent last, so protection is put back.
    EXPECT_EQ(sent.back(), "01FF0160000000");
    EXPECT_EQ(Controls().ScrollPos(IDC_ADJGAIN_LEFT_BAR), pos);
}

// With the fault on, the unlock fails, and the pixel-gain bar keeps its position and text.
TEST_F(PanelTest, AFailedPixelGainWriteIsToldOnceAndKeepsTheBar) {
    StartWith(kModelLM260);
    const int pos = Controls().ScrollPos(IDC_PIXGAIN_RED_BAR);
    const QString text = Text(IDC_PIXGAIN_RED_TEXT);
    // Aborts if the bar already sits at 300, since the move would then prove nothing.
    ASSERT_NE(pos, 300);
    Fault("silent");
    // One thumb-track move to 300; only one box may follow.
    Controls().SendScroll(IDC_PIXGAIN_RED_BAR, ScrollCode::kThumbTrack, 300);
    EXPECT_EQ(Controls().ScrollPos(IDC_PIXGAIN_RED_BAR), pos);
    EXPECT_EQ(Text(IDC_PIXGAIN_RED_TEXT), text);
    // The unlock found no camera: its one box, with what to do about it,
    // and nothing more is tried.
    EXPECT_EQ(BoxTexts(), QStringList{"Write protect error.\n\nCheck the cable and the camera's "
                                      "power; Ctrl+L chooses another port."});
}

}  // namespace
