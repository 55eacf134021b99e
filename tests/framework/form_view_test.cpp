/*
 * Checks that a form view built from a dialog template fills the window it is placed in, and shows
 * scroll bars only when that window is smaller than the form. It also checks that the form passes
 * its controls' reports and its timers to the handlers it was given. ProbeForm records the ids its
 * OnTimer receives, and the tests drive the real widgets through QTest.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QScrollBar>
#include <QTest>
#include <chrono>
#include <iterator>

#include "framework/form_view.h"
#include "resources/dialog_template.h"

namespace {

using C = res::ControlKind;

// A tab-stop button (300), a vertical bar (301) and a static (302). The static is placed at
// 400,300, near the far edge of the 476 by 320 template, so the scroll test can check that
// scrolling brings it into view.
constexpr res::ControlTemplate kFormControls[] = {
    {C::kPushButton, 300, "ADJUST", 10, 10, 40, 14, res::kTabStop},
    {C::kVScrollBar, 301, nullptr, 60, 10, 10, 80, 0},
    {C::kStatic, 302, "far corner", 400, 300, 60, 10, 0},
};
// A child-style template with no caption; its width and height fix the area that the scroll bars
// must cover.
constexpr res::DialogTemplate kForm = {9003,        nullptr,         476,
                                       320,         "MS Sans Serif", 8,
                                       res::kChild, kFormControls,   std::size(kFormControls)};

// Records each timer id passed to OnTimer, in order of arrival, so a test can see which timer
// fired.
class ProbeForm : public CFormView {
public:
    ProbeForm() : CFormView(kForm) {}
    std::vector<int> ticks;

protected:
    void OnTimer(int id) override { ticks.push_back(id); }
};

TEST(FormView, FillsTheFrameAndScrollsOnlyWhenTheFrameIsSmaller) {
    QMainWindow main;
    auto* form = new ProbeForm;
    main.setCentralWidget(form);
    // Taken from the form itself, so each case's frame is half of, or 100 pixels larger than, what
    // the form needs.
    const QSize formSize = form->Form()->size();
    struct Case {
        QSize frame;
        bool scrolls;
    };
    const Case cases[] = {
        {formSize / 2, true},
        {formSize + QSize(100, 100), false},
    };
    main.show();
    for (const Case& c : cases) {
        main.resize(c.frame);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        // Resizing takes effect through the event loop, so this polls until the central form
        // matches the whole main window before it reads the scroll ranges.
        QTRY_COMPARE(form->size(), main.size());
        // A maximum above zero is the sign that a bar has something to scroll; both bars must
        // agree with the case.
        EXPECT_EQ(form->horizontalScrollBar()->maximum() > 0, c.scrolls) << c.frame.width();
        EXPECT_EQ(form->verticalScrollBar()->maximum() > 0, c.scrolls) << c.frame.width();
    }
    // Scrolled to the far end, the form's far corner is in view.
    main.resize(formSize / 2);
    // Waits until the new, smaller layout has given the bars a range; setting them to a maximum
    // that is still zero would scroll nothing.
    QTRY_VERIFY(form->verticalScrollBar()->maximum() > 0);
    form->horizontalScrollBar()->setValue(form->horizontalScrollBar()->maximum());
    form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
    QWidget* corner = form->GetDlgItem(302);
    // Maps the static's top-left into viewport coordinates, so the test asks whether its whole
    // rectangle is visible and not just whether it exists.
    const QRect shown(corner->mapTo(form->viewport(), QPoint(0, 0)), corner->size());
    EXPECT_TRUE(form->viewport()->rect().contains(shown));
}

TEST(FormView, HearsItsControlsAndItsTimers) {
    ProbeForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    int clicked = 0;
    std::vector<int> scrolls;
    form.Controls().OnClicked(300, [&](int id) { clicked = id; });
    form.Controls().OnScroll([&](int id, ScrollCode code, int) {
        scrolls.push_back(id);
        scrolls.push_back(static_cast<int>(code));
    });
    QTest::mouseClick(form.Controls().Button(300), Qt::LeftButton);
    EXPECT_EQ(clicked, 300);
    // Pairs of id and code as an int: the page-down report, then the end-scroll report that closes
    // every key gesture, as the notification tests check per key.
    QTest::keyClick(form.GetDlgItem(301), Qt::Key_PageDown);
    EXPECT_EQ(scrolls, (std::vector<int>{301, 3, 301, 8}));

    // A 1 ms timer; QTRY polls until the first tick lands, and KillTimer is expected to succeed on
    // the id that is still live.
    ASSERT_TRUE(form.SetTimer(1, std::chrono::milliseconds(1)));
    QTRY_VERIFY(!form.ticks.empty());
    EXPECT_EQ(form.ticks.front(), 1);
    EXPECT_TRUE(form.KillTimer(1));
}

}  // namespace
