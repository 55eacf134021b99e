#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "panel/osc_edit.h"

namespace {

// Types text a character at a time, as a keyboard or an input method
// delivers it (Qt's own key clicks know ASCII only).
void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Counts what the filter refuses.
class ProbeEdit : public COSCEdit {
public:
    int refused = 0;
    void OnInvalidChar() override { ++refused; }
};

TEST(OscEdit, TakesOnlyWhatTheCameraCanShow) {
    struct Case {
        const char* name;
        QString typed;
        QString shown;
        int refused;
    };
    const Case cases[] = {
        {"letters digits and signs", "Ab9 !&()+,-./:;?", "Ab9 !&()+,-./:;?", 0},
        {"tilde and others", "a~b#c@", "abc", 3},
        {"half-width katakana", QString::fromUtf8("ｱｲｳﾞｦｯ"), QString::fromUtf8("ｱｲｳﾞｦｯ"), 0},
        // The full stop of the half-width set has no camera code.
        {"half-width full stop", QString::fromUtf8("｡"), "", 1},
        // Each double-byte character is refused once, on its second byte.
        {"double-byte", QString::fromUtf8("A字B"), "AB", 1},
        {"two double-byte", QString::fromUtf8("字字"), "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeEdit edit;
        Type(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.shown);
        EXPECT_EQ(edit.refused, c.refused);
    }
}

TEST(OscEdit, BackspaceAlwaysPasses) {
    ProbeEdit edit;
    QTest::keyClicks(&edit, "AB");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "A");
    EXPECT_EQ(edit.refused, 0);
}

TEST(OscEdit, TheParentHearsEachRefusal) {
    COSCEdit edit;
    edit.SetControlId(1500);
    std::vector<std::pair<int, int>> heard;
    edit.SetNotify([&](int id, int code, COSCEdit* from) {
        EXPECT_EQ(from, &edit);
        heard.emplace_back(id, code);
        return -1;  // keep it quiet
    });
    QTest::keyClicks(&edit, "x~y");
    EXPECT_EQ(edit.text(), "xy");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(1500, COSCEdit::kInvalidCharNotification));
}

}  // namespace
