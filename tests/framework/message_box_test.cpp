/*
 * Tests the message box function in two modes. While a CMessageBoxRecorder exists, each box is
 * recorded and answered from its queued script instead of being shown. Without one, a real
 * QMessageBox appears, and a zero-delay timer answers it with a key once its modal loop runs.
 * Recorders nest, and only the newest takes boxes while it exists. The tests also check how the
 * type flags choose the buttons, the icon, the default button and the caption.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "framework/message_box.h"
#include "resources/resource_ids.h"

namespace {

TEST(MessageBoxRecorder, RecordsEachBoxAndAnswersFromTheScript) {
    // One queued answer, so only the first box is scripted.
    CMessageBoxRecorder boxes;
    boxes.QueueAnswer(res::IDNO);
    QWidget owner;

    // The queued IDNO answers this box even though Yes is its first button.
    EXPECT_EQ(MessageBox(&owner, "Save?", "Cap", MB_YESNOCANCEL | MB_ICONEXCLAMATION), res::IDNO);
    // An empty script answers with the first button.
    EXPECT_EQ(MessageBox(nullptr, "Oops", "Error", MB_OK | MB_ICONERROR), res::IDOK);
    // With the script used up, a Yes/No/Cancel box answers IDYES, its first button.
    EXPECT_EQ(MessageBox(nullptr, "Again?", "Cap", MB_YESNOCANCEL), res::IDYES);

    // All three calls are recorded in order; owned records whether a non-null owner was passed.
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString("Save?"));
    EXPECT_EQ(boxes.Boxes()[0].caption, QString("Cap"));
    // Buttons() and Icon() split the type into its button field and its icon field, so each can be
    // compared alone.
    EXPECT_EQ(boxes.Boxes()[0].Buttons(), unsigned(MB_YESNOCANCEL));
    EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(boxes.Boxes()[0].owned);
    EXPECT_FALSE(boxes.Boxes()[1].owned);
    EXPECT_EQ(boxes.Boxes()[1].Icon(), unsigned(MB_ICONERROR));
}

// Inner scope: the inner recorder takes the box. After it is destroyed, the outer recorder takes
// boxes again and never sees the one the inner took.
TEST(MessageBoxRecorder, TheNewestRecorderTakesTheBoxesUntilItEnds) {
    CMessageBoxRecorder outer;
    {
        CMessageBoxRecorder inner;
        MessageBox(nullptr, "inner", "c", MB_OK);
        EXPECT_EQ(inner.Boxes().size(), 1u);
    }
    MessageBox(nullptr, "outer", "c", MB_OK);
    ASSERT_EQ(outer.Boxes().size(), 1u);
    EXPECT_EQ(outer.Boxes()[0].text, QString("outer"));
}

// A question whose yes cannot be undone takes no as its default: Enter and
// Escape both answer no on the real box, and the recorder tells which
// button is the default.
TEST(MessageBox, TheSecondButtonCanBeTheDefault) {
    // type is the flags passed in, key is what the real box receives, and answer is the id it must
    // return.
    struct Case {
        unsigned type;
        Qt::Key key;
        int answer;
    };
    // Escape answers no even without DEFBUTTON2, while Return follows the default. On
    // Yes/No/Cancel, Escape gives cancel.
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, Qt::Key_Return, res::IDYES},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, Qt::Key_Return, res::IDNO},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, Qt::Key_Escape, res::IDNO},
        {MB_YESNO | MB_ICONQUESTION, Qt::Key_Escape, res::IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Return, res::IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Escape, res::IDCANCEL},
        {MB_OK, Qt::Key_Return, res::IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.type << " " << c.key);
        QString defaultText;
        // MessageBox blocks in its own modal loop, so this timer fires inside that loop. It notes
        // the default button's text and then sends the key; if no modal box is found it does
        // nothing.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            if (QPushButton* button = box->defaultButton()) {
                defaultText = button->text();
            }
            QTest::keyClick(box, c.key);
        });
        // Real-box path: the key chooses the answer.
        EXPECT_EQ(MessageBox(nullptr, "Reset?", "Cap", c.type), c.answer);
        {
            // Recorder path for the same type: nothing is shown, and only the recorded default
            // button is checked.
            CMessageBoxRecorder boxes;
            MessageBox(nullptr, "Reset?", "Cap", c.type);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            // DEFBUTTON2 makes the second button the default, which is No for both question types.
            // Otherwise MB_OK defaults to OK and the rest default to Yes.
            const int expected = c.type & MB_DEFBUTTON2               ? res::IDNO
                                 : (c.type & MB_BUTTON_MASK) == MB_OK ? res::IDOK
                                                                      : res::IDYES;
            EXPECT_EQ(boxes.Boxes()[0].DefaultButton(), expected);
        }
        // Set by the timer only if the real box had a default button with text.
        EXPECT_FALSE(defaultText.isEmpty());
    }
}

TEST(MessageBoxRecorder, AppBoxesCarryTheApplicationName) {
    CMessageBoxRecorder boxes;
    // Only the text and type are passed; the caption is filled in by AppMessageBox.
    AppMessageBox(nullptr, "text", MB_OK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, QString(" WX-LM730_410_260PCL/SCL"));
}

}  // namespace
