#include <gtest/gtest.h>

#include <QWidget>

#include "framework/message_box.h"
#include "resources/resource_ids.h"

namespace {

TEST(MessageBoxRecorder, RecordsEachBoxAndAnswersFromTheScript) {
    CMessageBoxRecorder boxes;
    boxes.QueueAnswer(res::IDNO);
    QWidget owner;

    EXPECT_EQ(MessageBox(&owner, "Save?", "Cap", MB_YESNOCANCEL | MB_ICONEXCLAMATION), res::IDNO);
    // An empty script answers with the first button.
    EXPECT_EQ(MessageBox(nullptr, "Oops", "Error", MB_OK | MB_ICONERROR), res::IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Again?", "Cap", MB_YESNOCANCEL), res::IDYES);

    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString("Save?"));
    EXPECT_EQ(boxes.Boxes()[0].caption, QString("Cap"));
    EXPECT_EQ(boxes.Boxes()[0].Buttons(), unsigned(MB_YESNOCANCEL));
    EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(boxes.Boxes()[0].owned);
    EXPECT_FALSE(boxes.Boxes()[1].owned);
    EXPECT_EQ(boxes.Boxes()[1].Icon(), unsigned(MB_ICONERROR));
}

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

TEST(MessageBoxRecorder, AppBoxesCarryTheApplicationName) {
    CMessageBoxRecorder boxes;
    AppMessageBox("text", MB_OK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, QString(" WX-LM730_410_260PCL/SCL"));
}

}  // namespace
