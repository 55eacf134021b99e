/*
 * Checks how a CControlSet built from a template reports its controls. Scroll bars report one code
 * per arrow, trough, key or wheel notch, and then end scroll, without moving their thumb; only a
 * receiver that sets the position moves them, using ScrollTarget. Trackbars move themselves before
 * they report, and the wheel reaches a control only when it has the focus. Spin controls report a
 * delta of one per step. Edits apply their styles to typed text, not to SetText, and report only
 * changes the operator makes. SetUp builds and shows the window, and every scroll report goes
 * through one recording receiver.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "framework/control_set.h"
#include "framework/edit.h"
#include "resources/dialog_template.h"
#include "scroll_bar_parts.h"

namespace {

using C = res::ControlKind;

// Ids shared by the template and the tests.
enum : int {
    kHBar = 10,
    kVBar = 11,
    kTrack = 12,
    kSpin = 13,
    kUpperEdit = 20,
    kBoxEdit = 21,
    kScrollEdit = 22,
    kReadOnlyEdit = 23,
};

// The four edits differ only by style: capitals with auto-scroll, capitals limited to the box,
// right-aligned auto-scroll, and read-only capitals.
constexpr res::ControlTemplate kControls[] = {
    {C::kHScrollBar, kHBar, nullptr, 10, 10, 120, 10, res::kTabStop},
    {C::kVScrollBar, kVBar, nullptr, 140, 10, 10, 120, res::kTabStop},
    {C::kTrackbar, kTrack, nullptr, 10, 30, 120, 15, res::kTabStop},
    {C::kUpDown, kSpin, nullptr, 10, 50, 11, 16, res::kTabStop},
    {C::kEdit, kUpperEdit, nullptr, 10, 70, 110, 14,
     res::kBorder | res::kUpperCase | res::kAutoHScroll | res::kTabStop},
    {C::kEdit, kBoxEdit, nullptr, 10, 88, 60, 14, res::kBorder | res::kUpperCase | res::kTabStop},
    {C::kEdit, kScrollEdit, nullptr, 10, 106, 60, 14,
     res::kBorder | res::kAutoHScroll | res::kAlignRight | res::kTabStop},
    {C::kEdit, kReadOnlyEdit, nullptr, 10, 124, 60, 14,
     res::kBorder | res::kReadOnly | res::kUpperCase | res::kAutoHScroll},
};
constexpr res::DialogTemplate kTemplate = {9001,
                                           "Probe",
                                           200,
                                           150,
                                           "MS Sans Serif",
                                           8,
                                           res::kModalFrame | res::kCaption,
                                           kControls,
                                           std::size(kControls)};

// One scroll report. Equality and printing let EXPECT_EQ compare whole report lists and show a
// mismatch.
struct Note {
    int id;
    ScrollCode code;
    int pos;
    bool operator==(const Note& o) const { return id == o.id && code == o.code && pos == o.pos; }
};

std::ostream& operator<<(std::ostream& os, const Note& n) {
    return os << "{" << n.id << ", " << static_cast<int>(n.code) << ", " << n.pos << "}";
}

// The controls on a shown window, with every scroll report recorded. A
// receiver that accepts moves the bar as a form does after a good write.
class NotificationTest : public ::testing::Test {
protected:
    // Bars and trackbar get a 0 to 255 range at 128, so steps in both directions stay inside it.
    void SetUp() override {
        controls.Build(&window, kTemplate);
        for (int id : {kHBar, kVBar, kTrack}) {
            controls.SetScrollRange(id, 0, 255);
            controls.SetScrollPos(id, 128);
        }
        controls.OnScroll([this](int id, ScrollCode code, int pos) {
            notes.push_back({id, code, pos});
            // Read inside the handler, this shows whether the control had already moved when it
            // reported. A trackbar has, a scroll bar has not.
            readBack.push_back(controls.ScrollPos(id));
            // Only when a test turns accept on does a report move the bar, as a successful write
            // would.
            if (accept) {
                if (const std::optional<int> target =
                        ScrollTarget(code, pos, controls.ScrollMin(id), controls.ScrollMax(id))) {
                    controls.SetScrollPos(id, *target);
                }
            }
        });
        window.resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Only valid for the two scroll-bar ids; the trackbar and spin control are other widget types.
    QScrollBar* Bar(int id) { return static_cast<QScrollBar*>(controls.Item(id)); }

    // Where a part of a bar lies, as the style draws it now.
    QRect Part(int id, QStyle::SubControl part) { return ScrollBarPart(Bar(id), part); }

    // Press and release name the left button as the one that changed; a move names none and
    // carries the held buttons. sendEvent delivers the event at once, so every report has arrived
    // when it returns.
    static void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, w->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    // Presses at from, moves step by step by one pixel along the bar for
    // pixels, then lets go.
    void Drag(QWidget* w, QPoint from, QPoint step, int pixels) {
        Send(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
        QPoint at = from;
        for (int i = 0; i < pixels; ++i) {
            at += step;
            Send(w, QEvent::MouseMove, at, Qt::LeftButton);
        }
        Send(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    // Whether the control took the event (an ignored one goes on to its
    // parent).
    static bool Wheel(QWidget* w, int angle) {
        const QPoint at = w->rect().center();
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        event.ignore();
        static_cast<QObject*>(w)->event(&event);
        return event.isAccepted();
    }

    // A one-pixel step along the bar's own axis, so one drag helper serves both orientations.
    static QPoint Along(QScrollBar* bar) {
        return bar->orientation() == Qt::Horizontal ? QPoint(1, 0) : QPoint(0, 1);
    }

    QWidget window;
    CControlSet controls;
    std::vector<Note> notes;
    std::vector<int> readBack;  // the position the receiver read while handling
    // Off by default, so bars stay at 128 and tests can check that a report alone moves nothing.
    bool accept = false;
};

// With no accepting receiver, each click gives the part's code at 128 and then end scroll. Both
// value and slider position stay at 128.
TEST_F(NotificationTest, ArrowsAndTroughReportTheirCodeAndLeaveTheThumb) {
    struct Case {
        QStyle::SubControl part;
        ScrollCode code;
    };
    const Case cases[] = {
        {QStyle::SC_ScrollBarSubLine, ScrollCode::kLineUp},
        {QStyle::SC_ScrollBarAddLine, ScrollCode::kLineDown},
        {QStyle::SC_ScrollBarSubPage, ScrollCode::kPageUp},
        {QStyle::SC_ScrollBarAddPage, ScrollCode::kPageDown},
    };
    for (int id : {kHBar, kVBar}) {
        for (const Case& c : cases) {
            notes.clear();
            const QRect part = Part(id, c.part);
            // An invalid rect means the style draws no such part, and a click at its centre would
            // test nothing.
            ASSERT_TRUE(part.isValid()) << id << " " << c.part;
            QTest::mouseClick(Bar(id), Qt::LeftButton, Qt::NoModifier, part.center());
            const std::vector<Note> expected = {{id, c.code, 128},
                                                {id, ScrollCode::kEndScroll, 128}};
            EXPECT_EQ(notes, expected) << id << " " << c.part;
            EXPECT_EQ(Bar(id)->value(), 128);
            EXPECT_EQ(Bar(id)->sliderPosition(), 128);
        }
    }
}

TEST_F(NotificationTest, KeysReportLinePageTopAndBottomThenEndScroll) {
    struct Case {
        Qt::Key key;
        ScrollCode code;
    };
    // Left and Up share the line-up code and Right and Down the line-down code, on both
    // orientations.
    const Case cases[] = {
        {Qt::Key_Left, ScrollCode::kLineUp},    {Qt::Key_Up, ScrollCode::kLineUp},
        {Qt::Key_Right, ScrollCode::kLineDown}, {Qt::Key_Down, ScrollCode::kLineDown},
        {Qt::Key_PageUp, ScrollCode::kPageUp},  {Qt::Key_PageDown, ScrollCode::kPageDown},
        {Qt::Key_Home, ScrollCode::kTop},       {Qt::Key_End, ScrollCode::kBottom},
    };
    for (int id : {kHBar, kVBar}) {
        for (const Case& c : cases) {
            notes.clear();
            QTest::keyClick(Bar(id), c.key);
            const std::vector<Note> expected = {{id, c.code, 128},
                                                {id, ScrollCode::kEndScroll, 128}};
            EXPECT_EQ(notes, expected) << id << " " << c.key;
            EXPECT_EQ(Bar(id)->value(), 128);
        }
    }
}

// A notch is one line, one report, in the wheel's direction, and only for
// the control that has the focus: the pointer crossing another one while
// the operator scrolls the window reports nothing and leaves the event to
// the window.
TEST_F(NotificationTest, TheWheelReportsALineANotchOnlyToTheFocusedControl) {
    struct Case {
        std::vector<int> angles;
        int count;
        ScrollCode code;
    };
    // 120 is one notch: -240 gives two line-up reports, and two halves of 60 add up to one.
    const Case cases[] = {
        // Away from the user raises the value: a line down, toward the
        // maximum, on a horizontal bar and a vertical one alike.
        {{120}, 1, ScrollCode::kLineDown},
        {{-240}, 2, ScrollCode::kLineUp},
        {{60}, 0, ScrollCode::kLineDown},      // half a notch scrolls nothing yet
        {{60, 60}, 1, ScrollCode::kLineDown},  // the second half completes it
    };
    // setFocus only takes effect in the active window, so the window is activated first.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int id : {kHBar, kVBar}) {
        for (bool focused : {false, true}) {
            QWidget* other = controls.Item(id == kHBar ? kVBar : kHBar);
            (focused ? controls.Item(id) : other)->setFocus();
            ASSERT_EQ(controls.Item(id)->hasFocus(), focused);
            for (const Case& c : cases) {
                notes.clear();
                bool accepted = false;
                for (int angle : c.angles) {
                    accepted = Wheel(controls.Item(id), angle);
                }
                // Count copies of the line report followed by one end scroll. A half notch and the
                // unfocused rounds expect no reports at all, not even end scroll.
                std::vector<Note> expected(focused ? c.count : 0, Note{id, c.code, 128});
                if (!expected.empty()) {
                    expected.push_back({id, ScrollCode::kEndScroll, 128});
                }
                EXPECT_EQ(notes, expected) << id << " " << focused << " " << c.angles.size();
                // The wheel event is accepted only by the focused control; otherwise it is left
                // for the window.
                EXPECT_EQ(accepted, focused) << id;
                EXPECT_EQ(controls.ScrollPos(id), 128);
            }
        }
    }
}

TEST_F(NotificationTest, ADragTracksEachNewPositionThenReportsWhereItEnded) {
    // Run once with a receiver that sets the bar and once without, to show that tracking does not
    // depend on the bar moving.
    for (bool accepting : {false, true}) {
        for (int id : {kHBar, kVBar}) {
            accept = accepting;
            controls.SetScrollPos(id, 128);
            notes.clear();
            QScrollBar* bar = Bar(id);
            Drag(bar, Part(id, QStyle::SC_ScrollBarSlider).center(), Along(bar), 12);

            // Four or more means at least two track reports besides the closing position and end
            // reports.
            ASSERT_GE(notes.size(), 4u) << id;
            const size_t tracks = notes.size() - 2;
            int last = 128;
            for (size_t i = 0; i < tracks; ++i) {
                EXPECT_EQ(notes[i].code, ScrollCode::kThumbTrack) << id << " " << i;
                EXPECT_GT(notes[i].pos, last) << id << " " << i;  // new each time, onward
                last = notes[i].pos;
            }
            // The closing position report repeats the last tracked position.
            EXPECT_EQ(notes[tracks], (Note{id, ScrollCode::kThumbPosition, last})) << id;
            EXPECT_EQ(notes[tracks + 1].code, ScrollCode::kEndScroll) << id;
            // The thumb went along only with a receiver that set it.
            EXPECT_EQ(bar->value(), accepting ? last : 128) << id;
            // Without a receiver the thumb is back at the value when the drag ends, not left where
            // it was dropped.
            EXPECT_EQ(bar->sliderPosition(), bar->value()) << id;
        }
    }
}

TEST_F(NotificationTest, AReceiverThatSetsThePositionMovesTheThumbAtOnce) {
    accept = true;
    // Page down from 128 moves ten, to 138, as ScrollTarget's page step gives.
    QTest::mouseClick(Bar(kHBar), Qt::LeftButton, Qt::NoModifier,
                      Part(kHBar, QStyle::SC_ScrollBarAddPage).center());
    EXPECT_EQ(Bar(kHBar)->value(), 138);
    QTest::keyClick(Bar(kVBar), Qt::Key_Up);
    EXPECT_EQ(Bar(kVBar)->value(), 127);
    // Top and bottom move nothing: the form's rule, not the bar's.
    QTest::keyClick(Bar(kVBar), Qt::Key_End);
    EXPECT_EQ(Bar(kVBar)->value(), 127);
}

// The cases run in sequence, each starting where the last one stopped: 128, 129, 128, 129, 128,
// 148 (page size 20), 128, 255, 0.
TEST_F(NotificationTest, ATrackbarMovesItselfAndTheReceiverReadsTheNewPosition) {
    controls.SetPageSize(kTrack, 20);
    struct Case {
        Qt::Key key;
        ScrollCode code;
        int pos;
    };
    const Case cases[] = {
        {Qt::Key_Right, ScrollCode::kLineDown, 129},    {Qt::Key_Left, ScrollCode::kLineUp, 128},
        {Qt::Key_Down, ScrollCode::kLineDown, 129},     {Qt::Key_Up, ScrollCode::kLineUp, 128},
        {Qt::Key_PageDown, ScrollCode::kPageDown, 148}, {Qt::Key_PageUp, ScrollCode::kPageUp, 128},
        {Qt::Key_End, ScrollCode::kBottom, 255},        {Qt::Key_Home, ScrollCode::kTop, 0},
    };
    for (const Case& c : cases) {
        notes.clear();
        readBack.clear();
        QTest::keyClick(controls.Item(kTrack), c.key);
        const std::vector<Note> expected = {{kTrack, c.code, c.pos},
                                            {kTrack, ScrollCode::kEndScroll, c.pos}};
        EXPECT_EQ(notes, expected) << c.key;
        // Both reports read back the new position, so the trackbar moved before the receiver was
        // called.
        EXPECT_EQ(readBack, (std::vector<int>{c.pos, c.pos})) << c.key;
    }

    // Turned away from the user the wheel raises the value, as on a scroll
    // bar, a line a notch once the trackbar has the focus.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // From 100, one notch up goes to 101 and one notch down comes back to 100. The two line
    // reports sit at indexes 0 and 2, each followed by end scroll.
    controls.SetScrollPos(kTrack, 100);
    notes.clear();
    controls.Item(kHBar)->setFocus();
    // With the focus on a bar, the trackbar refuses the wheel and reports nothing.
    EXPECT_FALSE(Wheel(controls.Item(kTrack), 120));
    EXPECT_TRUE(notes.empty());
    controls.Item(kTrack)->setFocus();
    Wheel(controls.Item(kTrack), 120);
    EXPECT_EQ(notes, (std::vector<Note>{{kTrack, ScrollCode::kLineDown, 101},
                                        {kTrack, ScrollCode::kEndScroll, 101}}));
    Wheel(controls.Item(kTrack), -120);
    EXPECT_EQ(controls.ScrollPos(kTrack), 100);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[2], (Note{kTrack, ScrollCode::kLineUp, 100}));
}

TEST_F(NotificationTest, ATrackbarDragTracksThenReportsPositionAndEnd) {
    auto* slider = static_cast<QSlider*>(controls.Item(kTrack));
    // A small range, so a 60-pixel drag crosses several values.
    controls.SetScrollRange(kTrack, 0, 20);
    controls.SetScrollPos(kTrack, 0);
    notes.clear();
    // QSlider's initStyleOption is protected, so the handle's option is built by hand from the
    // slider's state to find where the style draws the handle.
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = Qt::Horizontal;
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = opt.sliderValue = slider->value();
    opt.state |= QStyle::State_Horizontal;
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
    Drag(slider, handle.center(), QPoint(1, 0), 60);

    // Three or more means at least one track report before position and end.
    ASSERT_GE(notes.size(), 3u);
    const size_t tracks = notes.size() - 2;
    for (size_t i = 0; i < tracks; ++i) {
        EXPECT_EQ(notes[i].code, ScrollCode::kThumbTrack) << i;
        // As with keys, the slider already held the tracked value when the receiver ran.
        EXPECT_EQ(readBack[i], notes[i].pos) << i;
    }
    const int end = slider->value();
    EXPECT_GT(end, 0);
    EXPECT_EQ(notes[tracks], (Note{kTrack, ScrollCode::kThumbPosition, end}));
    EXPECT_EQ(notes[tracks + 1], (Note{kTrack, ScrollCode::kEndScroll, end}));
}

TEST(ScrollTarget, LinesPagesAndThumbsStayInTheRangeAndTheRestMoveNothing) {
    struct Case {
        ScrollCode code;
        int pos;
        std::optional<int> target;
    };
    // Over 0 to 255: line steps move one and page steps ten, both clamped (5 goes to 0, 250 to
    // 255). Thumb codes take the position, clamped (300 goes to 255). Top, bottom and end scroll
    // give no target.
    const Case cases[] = {
        {ScrollCode::kLineUp, 100, 99},
        {ScrollCode::kLineUp, 0, 0},
        {ScrollCode::kLineDown, 100, 101},
        {ScrollCode::kLineDown, 255, 255},
        {ScrollCode::kPageUp, 5, 0},
        {ScrollCode::kPageDown, 250, 255},
        {ScrollCode::kPageDown, 100, 110},
        {ScrollCode::kThumbTrack, 77, 77},
        {ScrollCode::kThumbPosition, 300, 255},
        {ScrollCode::kTop, 100, std::nullopt},
        {ScrollCode::kBottom, 100, std::nullopt},
        {ScrollCode::kEndScroll, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollTarget(c.code, c.pos, 0, 255), c.target)
            << static_cast<int>(c.code) << " " << c.pos;
    }
}

TEST_F(NotificationTest, UpDownStepsByOneFromArrowsKeysAndWheelWithinItsRange) {
    std::vector<int> deltas;
    controls.OnUpDown(kSpin, [&](int id, int delta) {
        EXPECT_EQ(id, kSpin);
        deltas.push_back(delta);
    });
    // A maximum near 10^8 checks that large spin ranges are kept, not clipped.
    controls.SetScrollRange(kSpin, 0, 99999999);
    EXPECT_EQ(controls.ScrollMax(kSpin), 99999999);
    controls.SetScrollPos(kSpin, 99999998);

    QWidget* spin = controls.Item(kSpin);
    const QPoint up(spin->width() / 2, spin->height() / 4);
    const QPoint down(spin->width() / 2, spin->height() * 3 / 4);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, up);
    // From 99999998 the first up reaches the maximum. The second still reports +1 but leaves the
    // position there.
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, up);  // at the top: still reported
    EXPECT_EQ(controls.ScrollPos(kSpin), 99999999);
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, down);
    QTest::keyClick(spin, Qt::Key_Down);
    QTest::keyClick(spin, Qt::Key_Up);
    Wheel(spin, 120);
    Wheel(spin, -240);
    // The clicks give +1, +1 and -1; the keys give -1 and +1; the wheel gives +1 for one notch and
    // two -1 steps for -240. Traced from 99999999, the position ends at 99999997.
    EXPECT_EQ(deltas, (std::vector<int>{1, 1, -1, -1, 1, 1, -1, -1}));
    EXPECT_EQ(controls.ScrollPos(kSpin), 99999997);
}

// Holding an arrow repeats its step after a short delay, and letting go
// stops it: a repeat that ran on would keep writing the camera.
TEST_F(NotificationTest, AHeldArrowRepeatsUntilLetGo) {
    int spinSteps = 0;
    controls.OnUpDown(kSpin, [&](int, int) { ++spinSteps; });
    QWidget* spin = controls.Item(kSpin);
    struct Case {
        QWidget* widget;
        QPoint at;
        std::function<int()> count;
    };
    // Bar steps are counted from the recorded reports, and spin steps from the OnUpDown handler.
    const Case cases[] = {
        {Bar(kHBar), Part(kHBar, QStyle::SC_ScrollBarAddLine).center(),
         [&] { return int(notes.size()); }},
        {spin, QPoint(spin->width() / 2, spin->height() / 4), [&] { return spinSteps; }},
    };
    for (const Case& c : cases) {
        Send(c.widget, QEvent::MouseButtonPress, c.at, Qt::LeftButton);
        // Presses without releasing and polls until the repeat has produced at least three steps.
        QTRY_VERIFY(c.count() >= 3);
        Send(c.widget, QEvent::MouseButtonRelease, c.at, Qt::NoButton);
        const int steps = c.count();
        // After release, 150 ms must pass with no further step.
        QTest::qWait(150);
        EXPECT_EQ(c.count(), steps);
    }
    // The held bar's gesture was closed by an end-scroll report.
    EXPECT_EQ(notes.back().code, ScrollCode::kEndScroll);
}

TEST_F(NotificationTest, CapitalsEditsTurnTypedLettersUpperCaseButTakeProgramTextAsItIs) {
    QTest::keyClicks(controls.Item(kUpperEdit), "01ff8210abc");
    // Typed letters become capitals in the capitals edit.
    EXPECT_EQ(controls.Text(kUpperEdit), QString("01FF8210ABC"));
    controls.SetText(kUpperEdit, "a1b2");
    // SetText bypasses the capitals style.
    EXPECT_EQ(controls.Text(kUpperEdit), QString("a1b2"));
    QTest::keyClicks(controls.Item(kScrollEdit), "mixed Case");
    // Without the capitals style, typed case is kept.
    EXPECT_EQ(controls.Text(kScrollEdit), QString("mixed Case"));
}

TEST_F(NotificationTest, AnEditWithoutHorizontalScrollTakesOnlyWhatFitsItsBox) {
    auto* box = static_cast<CEdit*>(controls.Item(kBoxEdit));
    const QString many(80, QLatin1Char('W'));
    // Without auto-scroll, typing stops once the next character would not fit the visible box, so
    // only part of the 80 wide letters is kept.
    QTest::keyClicks(box, many);
    const QString kept = box->text();
    EXPECT_LT(kept.size(), many.size());
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_TRUE(box->Fits(kept));
    EXPECT_FALSE(box->Fits(kept + "W"));
    // Narrower characters still go in where a wide one would not.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "11");
    EXPECT_TRUE(box->Fits(box->text()));

    // The auto-scroll edit keeps all 80 letters.
    QTest::keyClicks(controls.Item(kScrollEdit), many);
    EXPECT_EQ(controls.Text(kScrollEdit), many);
}

TEST_F(NotificationTest, EditStylesAlignAndRefuseTyping) {
    auto* right = qobject_cast<QLineEdit*>(controls.Item(kScrollEdit));
    EXPECT_TRUE(right->alignment() & Qt::AlignRight);
    auto* readOnly = qobject_cast<QLineEdit*>(controls.Item(kReadOnlyEdit));
    controls.SetText(kReadOnlyEdit, "00FF12");
    // Typing into the read-only edit leaves the program's text unchanged.
    QTest::keyClicks(readOnly, "zz");
    EXPECT_EQ(readOnly->text(), QString("00FF12"));
}

TEST_F(NotificationTest, EditChangesAreTheOperatorsNotTheProgramsSetText) {
    std::vector<QString> seen;
    // Records the text at each change report. Typing gives the capitalised A and AB, SetText
    // reports nothing, and the backspace gives 0.
    controls.OnEditChange(kUpperEdit, [&](int id) { seen.push_back(controls.Text(id)); });
    QTest::keyClicks(controls.Item(kUpperEdit), "ab");
    controls.SetText(kUpperEdit, "00");
    QTest::keyClick(controls.Item(kUpperEdit), Qt::Key_Backspace);
    EXPECT_EQ(seen, (std::vector<QString>{"A", "AB", "0"}));
}

}  // namespace
