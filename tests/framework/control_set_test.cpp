#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "framework/control_set.h"
#include "framework/data_exchange.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"

namespace {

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
    const QRect a = CControlSet::ToPixels(small, 40, 80, 400, 800);
    const QRect b = CControlSet::ToPixels(large, 40, 80, 400, 800);
    EXPECT_GT(b.width(), a.width());
    EXPECT_GT(b.height(), a.height());
    // Eight vertical units make one line of text.
    EXPECT_EQ(a.height(), QFontMetrics(small).height() * 100);
}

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
    controls.onClicked = [&](int id) { clicked.push_back(id); };
    controls.SetChecked(res::IDC_SEL_COM1, true);
    controls.SetChecked(res::IDC_SEL_BAUD_9600, true);

    QTest::mouseClick(controls.Button(1123), Qt::LeftButton);  // COM 5

    EXPECT_TRUE(controls.IsChecked(1123));
    EXPECT_FALSE(controls.IsChecked(res::IDC_SEL_COM1));
    EXPECT_TRUE(controls.IsChecked(res::IDC_SEL_BAUD_9600));
    EXPECT_EQ(controls.GetCheckedRadioButton(res::IDC_SEL_COM1, res::IDC_SEL_COM10), 1123);
    EXPECT_EQ(clicked, std::vector<int>{1123});
}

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

TEST_F(ControlSetTest, DisabledStyleAndEnable) {
    EXPECT_FALSE(controls.IsEnabled(res::IDC_SEL_BROWSE));
    EXPECT_TRUE(controls.IsEnabled(res::IDC_SEL_OPEN));
    controls.Enable(res::IDC_SEL_BROWSE, true);
    EXPECT_TRUE(controls.IsEnabled(res::IDC_SEL_BROWSE));
}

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
