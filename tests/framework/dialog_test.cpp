/*
 * Exercises CDialog over the selection template, both as a dialog ended by Enter, Escape or the
 * close box and as a modeless window that is created once, hidden when ended and shown again. Two
 * subclasses count what reaches them. Their DoDataExchange maps a port index to the COM radio
 * group in both directions and counts saving passes, so a test can tell whether ending the dialog
 * copied the controls into the members. Each test calls Create before show, and Create fails for
 * an unknown template id.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "resources/resource_ids.h"

namespace {

// A dialog over the selection template that records what reaches it.
class ProbeDialog : public CDialog {
public:
    ProbeDialog() : CDialog(res::IDD_SELECT) {
        // Open's clicks are recorded, so a test can tell whether Enter clicked it or ended the
        // dialog.
        Controls().OnClicked(res::IDC_SEL_OPEN, [this](int id) { clicks.push_back(id); });
    }

    // An index into the COM group: 2 checks the third radio, 1121, at initialisation.
    int port = 2;
    int saves = 0;
    std::vector<int> clicks;

protected:
    // The exchange loads on initialisation and saves on OK; saves counts only the saving passes.
    void DoDataExchange(CDataExchange& dx) override {
        if (dx.Saving()) {
            ++saves;
        }
        DDX_Radio(dx, res::IDC_SEL_COM1, port);
    }
};

TEST(Dialog, InitialisationPutsMembersIntoControls) {
    ProbeDialog dlg;
    dlg.Create();
    dlg.show();
    EXPECT_TRUE(dlg.Controls().IsChecked(1121));
    EXPECT_EQ(dlg.windowTitle(), QString("Select Communication System"));
}

// With focus on a radio, Enter acts as OK: the saving exchange reads 1124, index 5, into port, and
// Open is not clicked.
TEST(Dialog, EnterIsOkAndTakesTheControlsIntoTheMembers) {
    ProbeDialog dlg;
    dlg.Create();
    dlg.show();
    dlg.Controls().SetChecked(1124, true);
    dlg.Controls().Button(1124)->setFocus();
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), res::IDOK);
    EXPECT_EQ(dlg.port, 5);
    EXPECT_TRUE(dlg.clicks.empty());
}

// With focus on a push button, Enter clicks that button instead and the dialog stays open.
TEST(Dialog, EnterOnAFocusedPushButtonClicksThatButton) {
    ProbeDialog dlg;
    dlg.Create();
    dlg.show();
    dlg.activateWindow();
    dlg.Controls().Item(res::IDC_SEL_OPEN)->setFocus();
    ASSERT_EQ(dlg.focusWidget(), dlg.Controls().Item(res::IDC_SEL_OPEN));
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.clicks, std::vector<int>{res::IDC_SEL_OPEN});
    EXPECT_TRUE(dlg.isVisible());
}

// Escape and the close box both end with IDCANCEL and hide the dialog without a saving pass, so
// port keeps its 2 despite the checked 1124.
TEST(Dialog, EscapeAndCloseBoxCancelWithoutTakingControls) {
    for (bool escape : {true, false}) {
        ProbeDialog dlg;
        dlg.Create();
        dlg.show();
        dlg.Controls().SetChecked(1124, true);
        if (escape) {
            QTest::keyClick(&dlg, Qt::Key_Escape);
        } else {
            dlg.close();
        }
        EXPECT_EQ(dlg.result(), res::IDCANCEL) << escape;
        EXPECT_EQ(dlg.saves, 0) << escape;
        EXPECT_EQ(dlg.port, 2) << escape;
        EXPECT_FALSE(dlg.isVisible()) << escape;
    }
}

}  // namespace

namespace {

// A modeless window over the selection template that counts what runs.
class Modeless : public CDialog {
public:
    explicit Modeless(QWidget* owner = nullptr) : CDialog(res::IDD_SELECT, owner) {}

    // Counts OnInitDialog runs, which must stay at one however often the window is shown.
    int inits = 0;
    int saves = 0;
    int port = 3;
    std::vector<int> ticks;

protected:
    void OnInitDialog() override {
        ++inits;
        CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange& dx) override {
        if (dx.Saving()) {
            ++saves;
        }
        DDX_Radio(dx, res::IDC_SEL_COM1, port);
    }
    // Records each timer id in the order its ticks arrive.
    void OnTimer(int id) override { ticks.push_back(id); }
};

// Create initialises once, checking index 3 of the COM group, yet leaves the window hidden and not
// modal. An id with no template makes Create return false.
TEST(ModelessDialog, CreateInitialisesAndLeavesItHiddenUntilShown) {
    Modeless dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_TRUE(dlg.Controls().IsChecked(res::IDC_SEL_COM1 + 3));
    dlg.show();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isModal());

    CDialog missing(4242);
    EXPECT_FALSE(missing.Create());
}

// Each way of ending only hides the window. Showing it again does not rerun initialisation, so
// COM10 stays checked, and only Enter runs the saving exchange, once.
TEST(ModelessDialog, EndingItOnlyHidesItAndItComesBackAsItWas) {
    enum class End { kCloseBox, kEscape, kEnter };
    struct Case {
        End end;
        int saves;  // only OK takes the controls
    };
    for (const Case& c : {Case{End::kCloseBox, 0}, Case{End::kEscape, 0}, Case{End::kEnter, 1}}) {
        Modeless dlg;
        dlg.Create();
        dlg.show();
        dlg.Controls().SetChecked(res::IDC_SEL_COM10, true);
        switch (c.end) {
            case End::kCloseBox:
                dlg.close();
                break;
            case End::kEscape:
                QTest::keyClick(&dlg, Qt::Key_Escape);
                break;
            case End::kEnter:
                QTest::keyClick(&dlg, Qt::Key_Return);
                break;
        }
        EXPECT_FALSE(dlg.isVisible()) << int(c.end);
        EXPECT_EQ(dlg.saves, c.saves) << int(c.end);
        dlg.show();
        EXPECT_EQ(dlg.inits, 1) << int(c.end);
        EXPECT_TRUE(dlg.Controls().IsChecked(res::IDC_SEL_COM10)) << int(c.end);
    }
}

// The click is sent to the main window's QWindow so that it passes through Qt's window-system
// handling, where application modality would block it. The same dialog is then made modal to prove
// that the click really is swallowed in that case.
TEST(ModelessDialog, LeavesTheMainWindowAndItsMenusUsable) {
    QMainWindow main;
    QMenu* menu = main.menuBar()->addMenu("&File");
    int triggered = 0;
    QAction* action = menu->addAction("Read", [&] { ++triggered; });
    auto* button = new QPushButton("Read From Camera");
    main.setCentralWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    Modeless dlg;
    dlg.Create(&main);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Clicked through the window system, where a modal window would stop it.
    const QPoint onButton = button->mapTo(&main, button->rect().center());
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(triggered, 1);

    // The same click is swallowed while a modal window runs: the check
    // above tells the two apart.
    dlg.hide();
    // Hidden first, because Qt applies a change of modality when a window is shown.
    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, onButton);
    EXPECT_EQ(clicks, 1);
}

// Create(form) makes form the parent while the dialog stays a top-level window. Deleting top
// deletes form and, through Qt's parent ownership, the dialog, which the QPointer then reports as
// null.
TEST(ModelessDialog, GoesWithTheWindowItWasCreatedOn) {
    auto* top = new QWidget;
    auto* form = new QWidget(top);
    QPointer<Modeless> dlg = new Modeless;
    dlg->Create(form);
    EXPECT_TRUE(dlg->isWindow());
    EXPECT_EQ(dlg->parentWidget(), form);
    delete top;
    EXPECT_TRUE(dlg.isNull());
}

// Timers keep firing while the dialog is hidden. Killing 202 succeeds once and fails the second
// time. After the record is cleared, at least three more ticks arrive and none of them is 202.
TEST(ModelessDialog, TimersTickByTheirIdentifiersWhileHiddenUntilKilled) {
    Modeless dlg;
    dlg.Create();
    // Both timers run every millisecond, and SetTimer returns true when it starts one.
    ASSERT_TRUE(dlg.SetTimer(202, std::chrono::milliseconds(1)));
    ASSERT_TRUE(dlg.SetTimer(201, std::chrono::milliseconds(1)));
    QTRY_VERIFY(std::count(dlg.ticks.begin(), dlg.ticks.end(), 202) >= 2 &&
                std::count(dlg.ticks.begin(), dlg.ticks.end(), 201) >= 1);
    EXPECT_TRUE(dlg.KillTimer(202));
    EXPECT_FALSE(dlg.KillTimer(202));
    dlg.ticks.clear();
    QTRY_VERIFY(dlg.ticks.size() >= 3);
    EXPECT_EQ(std::count(dlg.ticks.begin(), dlg.ticks.end(), 202), 0);
}

}  // namespace
