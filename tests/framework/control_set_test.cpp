/*
 * Exercises CControlSet, which builds Qt widgets onto a window from a dialog template and then
 * reaches each control by its id. Two fixtures build either the selection template found through
 * res::FindDialog or a small panel template defined further down. Each test then works the
 * controls by id, through mouse clicks, accessibility actions, CDataExchange transfers, and scroll
 * and visibility calls. It checks the resulting widget state and which handlers fired. Build has
 * to run before anything else, and each fixture's SetUp does it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <iterator>

#include "framework/control_set.h"
#include "framework/data_exchange.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace {

// Builds the selection dialog's controls onto a bare widget before each test. A fatal failure in
// SetUp skips the test body, so tmpl is never null inside a test.
class ControlSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        tmpl = res::FindDialog(res::IDD_SELECT);
        ASSERT_NE(tmpl, nullptr);
        controls.Build(&window, *tmpl);
    }

    QWidget window;
    CControlSet controls;
    const res::DialogTemplate* tmpl = nullptr;
};

// Every control with a real id must exist and sit at the rectangle ToPixels computes from its
// template dialog units and the window's font. IDC_STATIC entries are skipped rather than looked
// up.
TEST_F(ControlSetTest, PlacesEveryControlAtItsTemplatePositionInPixels) {
    const QFont font = window.font();
    for (size_t i = 0; i < tmpl->count; ++i) {
        const res::ControlTemplate& c = tmpl->controls[i];
        if (c.id == res::IDC_STATIC) {
            continue;
        }
        QWidget* w = controls.Item(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->geometry(), CControlSet::ToPixels(font, c.x, c.y, c.cx, c.cy)) << c.id;
    }
}

TEST(DialogUnits, ScaleWithTheFont) {
    QFont small = QWidget().font();
    small.setPointSize(8);
    QFont large = small;
    large.setPointSize(16);
    // The rectangle is 800 vertical units high, so at eight units per line it is 100 font heights
    // tall, which the last check confirms.
    const QRect a = CControlSet::ToPixels(small, 40, 80, 400, 800);
    const QRect b = CControlSet::ToPixels(large, 40, 80, 400, 800);
    EXPECT_GT(b.width(), a.width());
    EXPECT_GT(b.height(), a.height());
    // Eight vertical units make one line of text.
    EXPECT_EQ(a.height(), QFontMetrics(small).height() * 100);
}

// A radio group starts at a control flagged kGroup and runs up to the next such control. The
// selection template's four groups hold 10, 3, 3 and 3 radios.
TEST_F(ControlSetTest, RadioGroupsRunFromGroupStartToTheNextGroupStart) {
    struct Case {
        int first;
        size_t size;
    };
    const Case cases[] = {
        {res::IDC_SEL_COM1, 10},
        {res::IDC_SEL_BAUD_9600, 3},
        {res::IDC_SEL_EURESYS, 3},
        {res::IDC_SEL_LM730, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controls.RadioGroup(c.first).size(), c.size) << c.first;
    }
}

TEST_F(ControlSetTest, AClickChecksOneRadioOfItsGroupOnlyAndReportsTheId) {
    std::vector<int> clicked;
    // Only the COM radios get a handler, registered as one inclusive id range. The baud radio is
    // checked too, to show that a click in one group leaves another group alone.
    controls.OnClickedRange(res::IDC_SEL_COM1, res::IDC_SEL_COM10,
                            [&](int id) { clicked.push_back(id); });
    controls.SetChecked(res::IDC_SEL_COM1, true);
    controls.SetChecked(res::IDC_SEL_BAUD_9600, true);

    // Clicking the fifth port radio must uncheck COM1, set just above, and fire the range handler
    // exactly once with the clicked id.
    QTest::mouseClick(controls.Button(1123), Qt::LeftButton);  // COM 5

    EXPECT_TRUE(controls.IsChecked(1123));
    EXPECT_FALSE(controls.IsChecked(res::IDC_SEL_COM1));
    EXPECT_TRUE(controls.IsChecked(res::IDC_SEL_BAUD_9600));
    // GetCheckedRadioButton searches the inclusive range and returns the checked id, here 1123.
    EXPECT_EQ(controls.GetCheckedRadioButton(res::IDC_SEL_COM1, res::IDC_SEL_COM10), 1123);
    EXPECT_EQ(clicked, std::vector<int>{1123});
}

// Push-like radios are built as checkable QPushButtons. None starts checked, so the group reports
// 0. Clicking OTHER and then EURESYS leaves only EURESYS checked, the same exclusive rule as round
// radios.
TEST_F(ControlSetTest, PushLikeRadiosAreCheckablePushButtonsAndStartUnchecked) {
    auto* euresys = qobject_cast<QPushButton*>(controls.Item(res::IDC_SEL_EURESYS));
    ASSERT_NE(euresys, nullptr);
    EXPECT_TRUE(euresys->isCheckable());
    EXPECT_EQ(controls.GetCheckedRadioButton(res::IDC_SEL_EURESYS, res::IDC_SEL_OTHER), 0);
    QTest::mouseClick(controls.Button(res::IDC_SEL_OTHER), Qt::LeftButton);
    QTest::mouseClick(euresys, Qt::LeftButton);
    EXPECT_TRUE(euresys->isChecked());
    EXPECT_FALSE(controls.IsChecked(res::IDC_SEL_OTHER));
}

// Assistive technology works the buttons through their actions: each
// does what a click does, so the window hears it (from the event loop, the
// action itself returns at once), and nothing for a disabled button.
TEST_F(ControlSetTest, AccessibilityActionsClickLikeTheMouse) {
    // The window is shown and exposed before the interfaces are queried, and the clicks are later
    // awaited from the event loop.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<int> clicked;
    for (int id :
         {1123, int(res::IDC_SEL_LM410), int(res::IDC_SEL_OPEN), int(res::IDC_SEL_BROWSE)}) {
        // One recording handler serves all four ids, including Browse, whose handler must stay
        // silent at the end.
        controls.OnClicked(id, [&](int which) { clicked.push_back(which); });
    }
    // COM1 and LM730 start checked, so the checks after the loop can show that toggling a radio
    // unchecks the rest of its group.
    controls.SetChecked(res::IDC_SEL_COM1, true);
    controls.SetChecked(res::IDC_SEL_LM730, true);
    struct Case {
        int id;
        QAccessible::Role role;
        bool checksIt;  // a radio, push-like or not, ends checked
    };
    const Case cases[] = {
        {1123, QAccessible::RadioButton, true},  // COM 5, push-like
        {res::IDC_SEL_LM410, QAccessible::RadioButton, true},
        {res::IDC_SEL_OPEN, QAccessible::PushButton, false},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(controls.Item(c.id));
        ASSERT_NE(iface, nullptr) << c.id;
        EXPECT_EQ(iface->role(), c.role) << c.id;
        QAccessibleActionInterface* actions = iface->actionInterface();
        ASSERT_NE(actions, nullptr) << c.id;
        // Radios, push-like or not, offer the toggle action, while a plain push button offers
        // press.
        const QString action = c.checksIt ? QAccessibleActionInterface::toggleAction()
                                          : QAccessibleActionInterface::pressAction();
        EXPECT_TRUE(actions->actionNames().contains(action)) << c.id;
        clicked.clear();
        actions->doAction(action);
        // The action returns at once; the click follows from the loop.
        EXPECT_TRUE(clicked.empty()) << c.id;
        // Waits up to one second for the queued click to arrive from the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !clicked.empty(); }, 1000)) << c.id;
        EXPECT_EQ(clicked, std::vector<int>{c.id}) << c.id;
        if (c.checksIt) {
            EXPECT_TRUE(controls.IsChecked(c.id)) << c.id;
            EXPECT_TRUE(iface->state().checked) << c.id;
        }
    }
    EXPECT_FALSE(controls.IsChecked(res::IDC_SEL_COM1));
    EXPECT_FALSE(controls.IsChecked(res::IDC_SEL_LM730));

    // "Browse" starts disabled: its action is not offered and does nothing.
    clicked.clear();
    QAccessibleInterface* browse =
        QAccessible::queryAccessibleInterface(controls.Item(res::IDC_SEL_BROWSE));
    ASSERT_NE(browse, nullptr);
    // A disabled button lists no actions. Calling press anyway must not reach the handler, even
    // after 20 ms of event processing.
    EXPECT_TRUE(browse->actionInterface()->actionNames().isEmpty());
    browse->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(20);
    EXPECT_TRUE(clicked.empty());
}

// Browse comes from the template disabled while Open comes enabled, and Enable changes the state
// by id.
TEST_F(ControlSetTest, DisabledStyleAndEnable) {
    EXPECT_FALSE(controls.IsEnabled(res::IDC_SEL_BROWSE));
    EXPECT_TRUE(controls.IsEnabled(res::IDC_SEL_OPEN));
    controls.Enable(res::IDC_SEL_BROWSE, true);
    EXPECT_TRUE(controls.IsEnabled(res::IDC_SEL_BROWSE));
}

// DDX_Radio works with an index counted from the group's first radio: loading 4 checks 1123, the
// fifth. Loading -1 clears the whole group, and saving with COM10 checked writes its index, 9.
TEST_F(ControlSetTest, RadioExchangeBothWaysIncludingNoneChecked) {
    int value = 4;
    CDataExchange load(controls, false);
    DDX_Radio(load, res::IDC_SEL_COM1, value);
    EXPECT_TRUE(controls.IsChecked(1123));

    value = -1;
    DDX_Radio(load, res::IDC_SEL_COM1, value);
    EXPECT_EQ(controls.GetCheckedRadioButton(res::IDC_SEL_COM1, res::IDC_SEL_COM10), 0);

    controls.SetChecked(res::IDC_SEL_COM10, true);
    CDataExchange save(controls, true);
    DDX_Radio(save, res::IDC_SEL_COM1, value);
    EXPECT_EQ(value, 9);
}

// On load DDX_Text puts the string into the edit; on save it writes the edit's text back,
// replacing the old path.
TEST_F(ControlSetTest, TextExchange) {
    std::string path = "/opt/board/libcl.so";
    CDataExchange load(controls, false);
    DDX_Text(load, res::IDC_SEL_LIBRARY, path);
    EXPECT_EQ(controls.Text(res::IDC_SEL_LIBRARY), QString("/opt/board/libcl.so"));
    controls.SetText(res::IDC_SEL_LIBRARY, "x");
    CDataExchange save(controls, true);
    DDX_Text(save, res::IDC_SEL_LIBRARY, path);
    EXPECT_EQ(path, "x");
}

}  // namespace

namespace {

using C = res::ControlKind;

// Ids for a small child panel: a group box, a radio, a caption, a sunken right-aligned value text,
// a scroll bar and a trackbar hidden by its template flag.
enum : int { kRadio = 100, kBox = 101, kLabel = 102, kValue = 103, kBar = 104, kTrack = 105 };

constexpr res::ControlTemplate kPanelBits[] = {
    {C::kGroupBox, kBox, "PAINT BLACK", 5, 5, 150, 80, 0},
    {C::kRadio, kRadio, "AGC&&AES", 10, 15, 50, 10, res::kGroup},
    {C::kStatic, kLabel, "GAINLEVEL", 10, 30, 40, 8, res::kGroup},
    {C::kStatic, kValue, " 0 ", 60, 30, 30, 10, res::kSunken | res::kAlignRight},
    {C::kHScrollBar, kBar, nullptr, 10, 42, 80, 10, 0},
    {C::kTrackbar, kTrack, nullptr, 10, 55, 80, 15, res::kHidden},
};
constexpr res::DialogTemplate kPanelTemplate = {
    9002, nullptr, 160, 90, "MS Sans Serif", 8, res::kChild, kPanelBits, std::size(kPanelBits)};

class PanelBitsTest : public ::testing::Test {
protected:
    // Builds the panel template onto a bare widget before each test.
    void SetUp() override { controls.Build(&window, kPanelTemplate); }

    QWidget window;
    CControlSet controls;
};

// The bar has no caption of its own, so it is given a name, and the value text is given the text
// it belongs to. Expected names drop the doubled ampersand and the value's surrounding spaces, so
// " 12.0288 dB" is heard as "12.0288 dB".
TEST_F(PanelBitsTest, AScreenReaderHearsCaptionsAndTheNamesTheProgramGives) {
    controls.SetAccessibleName(kBar, "GAINLEVEL");
    controls.SetValueText(kValue, "GAINLEVEL");
    controls.SetText(kValue, " 12.0288 dB");
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {
        {kBox, "PAINT BLACK"}, {kRadio, "AGC&AES"},  // the doubled ampersand shows as one
        {kLabel, "GAINLEVEL"}, {kValue, "12.0288 dB"}, {kBar, "GAINLEVEL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(controls.AccessibleName(c.id), QString(c.name)) << c.id;
    }
    // A value text says what it belongs to beside what it shows.
    EXPECT_EQ(controls.AccessibleDescription(kValue), QString("GAINLEVEL"));
    // A caption or value the program changes is what the screen reader says
    // next.
    controls.SetText(kRadio, "1/12");
    EXPECT_EQ(controls.AccessibleName(kRadio), QString("1/12"));
    // A changed value is trimmed again, so " 255 " is heard as "255".
    controls.SetText(kValue, " 255 ");
    EXPECT_EQ(controls.AccessibleName(kValue), QString("255"));
}

// kTrack carries kHidden, so it stays invisible even after its window is shown. Show by id changes
// visibility either way, and IsShown agrees with isVisible.
TEST_F(PanelBitsTest, HiddenControlsStayHiddenUntilShownById) {
    window.show();
    EXPECT_FALSE(controls.IsShown(kTrack));
    EXPECT_FALSE(controls.Item(kTrack)->isVisible());
    EXPECT_TRUE(controls.IsShown(kBar));
    controls.Show(kTrack, true);
    EXPECT_TRUE(controls.Item(kTrack)->isVisible());
    controls.Show(kBar, false);
    EXPECT_FALSE(controls.Item(kBar)->isVisible());
    EXPECT_FALSE(controls.IsShown(kBar));
}

// Positions are clamped into the range: 5000 becomes the maximum 2050 and -3 the minimum 1. The
// trackbar keeps a page size by id as well.
TEST_F(PanelBitsTest, RangesPagesAndPositionsByIdKeepThePositionInside) {
    controls.SetScrollRange(kBar, 1, 2050);
    controls.SetScrollPos(kBar, 5000);
    EXPECT_EQ(controls.ScrollMin(kBar), 1);
    EXPECT_EQ(controls.ScrollMax(kBar), 2050);
    EXPECT_EQ(controls.ScrollPos(kBar), 2050);
    controls.SetScrollPos(kBar, -3);
    EXPECT_EQ(controls.ScrollPos(kBar), 1);
    controls.SetPageSize(kTrack, 20);
    EXPECT_EQ(controls.PageSize(kTrack), 20);
    // An id without a bar is no bar: nothing happens, nothing breaks.
    controls.SetScrollPos(kLabel, 7);
    EXPECT_EQ(controls.ScrollPos(kLabel), 0);
}

// The trackbar is hidden and disabled first, to show that SendScroll still reaches the scroll
// handler. The handler receives id, code and position, with kThumbPosition arriving as 4.
TEST_F(PanelBitsTest, ProgramMessagesReachTheHandlersOfHiddenDisabledBars) {
    controls.Show(kTrack, false);
    controls.Enable(kTrack, false);
    std::vector<int> seen;
    controls.OnScroll([&](int id, ScrollCode code, int pos) {
        seen = {id, static_cast<int>(code), pos};
    });
    controls.SendScroll(kTrack, ScrollCode::kThumbPosition, 4095);
    EXPECT_EQ(seen, (std::vector<int>{kTrack, 4, 4095}));
    // SendClick returns false while no click handler is registered for the id, and true once one
    // is.
    EXPECT_FALSE(controls.SendClick(kRadio));
    int clicked = 0;
    controls.OnClicked(kRadio, [&](int id) { clicked = id; });
    EXPECT_TRUE(controls.SendClick(kRadio));
    EXPECT_EQ(clicked, kRadio);
}

}  // namespace
