#include <gtest/gtest.h>

#include <QWidget>

#include "framework/message_box.h"
#include "resources/resource_ids.h"

namespace {

TEST(MessageBoxRecorder, RecordsEachBoxAndAnswersFromTheScript) {
    fw::CMessageBoxRecorder boxes;
    boxes.QueueAnswer(res::IDNO);
    QWidget owner;

    EXPECT_EQ(fw::MessageBox(&owner, "Save?", "Cap", fw::MB_YESNOCANCEL | fw::MB_ICONEXCLAMATION),
              res::IDNO);
    // An empty script answers with the first button.
    EXPECT_EQ(fw::MessageBox(nullptr, "Oops", "Error", fw::MB_OK | fw::MB_ICONERROR), res::IDOK);
    EXPECT_EQ(fw::MessageBox(nullptr, "Again?", "Cap", fw::MB_YESNOCANCEL), res::IDYES);

    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString("Save?"));
    EXPECT_EQ(boxes.Boxes()[0].caption, QString("Cap"));
    EXPECT_EQ(boxes.Boxes()[0].Buttons(), unsigned(fw::MB_YESNOCANCEL));
    EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(fw::MB_ICONEXCLAMATION));
    EXPECT_TRUE(boxes.Boxes()[0].owned);
    EXPECT_FALSE(boxes.Boxes()[1].owned);
    EXPECT_EQ(boxes.Boxes()[1].Icon(), unsigned(fw::MB_ICONERROR));
}

TEST(MessageBoxRecorder, TheNewestRecorderTakesTheBoxesUntilItEnds) {
    fw::CMessageBoxRecorder outer;
    {
        fw::CMessageBoxRecorder inner;
        fw::MessageBox(nullptr, "inner", "c", fw::MB_OK);
        EXPECT_EQ(inner.Boxes().size(), 1u);
    }
    fw::MessageBox(nullptr, "outer", "c", fw::MB_OK);
    ASSERT_EQ(outer.Boxes().size(), 1u);
    EXPECT_EQ(outer.Boxes()[0].text, QString("outer"));
}

TEST(MessageBoxRecorder, AppBoxesCarryTheApplicationName) {
    fw::CMessageBoxRecorder boxes;
    fw::AppMessageBox("text", fw::MB_OK);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, QString(" WX-LM730_410_260PCL/SCL"));
}

}  // namespace
