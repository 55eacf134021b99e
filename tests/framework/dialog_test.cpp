#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "resources/resource_ids.h"

namespace {

// A dialog over the selection template that records what reaches it.
class ProbeDialog : public CDialog {
public:
    ProbeDialog() : CDialog(res::IDD_SELECT) {
        OnClicked(res::IDC_SEL_OPEN, [this](int id) { clicks.push_back(id); });
    }

    int port = 2;
    int saves = 0;
    std::vector<int> clicks;

protected:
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
    EXPECT_TRUE(dlg.Controls().IsChecked(1121));
    EXPECT_EQ(dlg.windowTitle(), QString("Select Communication System"));
}

TEST(Dialog, EnterIsOkAndTakesTheControlsIntoTheMembers) {
    ProbeDialog dlg;
    dlg.Create();
    dlg.Controls().SetChecked(1124, true);
    dlg.Controls().Button(1124)->setFocus();
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), res::IDOK);
    EXPECT_EQ(dlg.port, 5);
    EXPECT_TRUE(dlg.clicks.empty());
}

TEST(Dialog, EnterOnAFocusedPushButtonClicksThatButton) {
    ProbeDialog dlg;
    dlg.Create();
    dlg.activateWindow();
    dlg.Controls().Item(res::IDC_SEL_OPEN)->setFocus();
    ASSERT_EQ(dlg.focusWidget(), dlg.Controls().Item(res::IDC_SEL_OPEN));
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.clicks, std::vector<int>{res::IDC_SEL_OPEN});
    EXPECT_TRUE(dlg.isVisible());
}

TEST(Dialog, EscapeAndCloseBoxCancelWithoutTakingControls) {
    for (bool escape : {true, false}) {
        ProbeDialog dlg;
        dlg.Create();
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
