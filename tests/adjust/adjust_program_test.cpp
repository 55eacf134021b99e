#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <string>
#include <vector>

#include "adjust/adjust.h"
#include "app/wxr70_doc.h"
#include "app_fixture.h"
#include "framework/frame_wnd.h"
#include "resources/resource_ids.h"

namespace {

// The menu item of the main window with this text, among all its menus.
QAction* MenuItem(QWidget* frame, const QString& text) {
    for (QAction* action : frame->findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

using AdjustProgramTest = AppTest;

TEST_F(AdjustProgramTest, TheEngineerBuildOpensItFromTheMenuAndEndsBesideIt) {
    auto app = Start(EnterAtOnce(), {}, QStringLiteral("VOZ47 engineer build"));
    ASSERT_NE(app, nullptr);
    auto* doc = dynamic_cast<CWXR70Doc*>(app->Document());
    ASSERT_NE(doc, nullptr);
    cam->Core().ClearRecord();

    QAction* adjust = MenuItem(app->MainFrame(), QStringLiteral("&Adjust"));
    ASSERT_NE(adjust, nullptr);
    adjust->trigger();
    CAdjust* window = doc->AdjustWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "ADJUST");
    std::vector<std::string> opening = Messages(cam->Core());
    ASSERT_FALSE(opening.empty());
    EXPECT_EQ(opening.front(), "33BE64219E7B14");
    cam->Core().ClearRecord();

    // The window has no owner: closing the main window still ends the
    // program. Ending closes the window and then destroys it, and each
    // gives the camera its own state back.
    EXPECT_TRUE(ExitFromTheMenu(*app));
    app.reset();
    const std::vector<std::string> restore = {
        "00FF020F000000",
        "00FF0203000000",
        "00FF0163000000",
        "00FF0218020000",
        // the area the camera came with: START X 890, 30, START Y 955, 30
        "00FF0164030000",
        "00FF01657A0000",
        "00FF0166000000",
        "00FF01671E0000",
        "00FF0168030000",
        "00FF0169BB0000",
        "00FF016A000000",
        "00FF016B1E0000",
        "00FF020D000000",
    };
    std::vector<std::string> twice = restore;
    twice.insert(twice.end(), restore.begin(), restore.end());
    EXPECT_EQ(Messages(cam->Core()), twice);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

// After WRITE the adjustment window's status line says where the line
// went, and so does the main window's status bar, over the idle "Ready"
// until the next action.
TEST_F(AdjustProgramTest, WriteTellsTheMainWindowWhereTheLineWent) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    auto app = Start(EnterAtOnce(), {}, QStringLiteral("VOZ47 engineer build"));
    ASSERT_NE(app, nullptr);
    auto* doc = dynamic_cast<CWXR70Doc*>(app->Document());
    ASSERT_NE(doc, nullptr);
    MenuItem(app->MainFrame(), QStringLiteral("&Adjust"))->trigger();
    CAdjust* window = doc->AdjustWindow();
    ASSERT_NE(window, nullptr);
    window->Controls().SetText(res::adjust::IDC_SERIAL_EDIT, "12345678");
    window->Controls().Button(res::adjust::IDC_WRITE_SERIAL)->click();
    QApplication::processEvents();
    const QString log =
        QFileInfo(QDir(folder.path()).filePath("WX-LM730_AdjustData.csv")).canonicalFilePath();
    ASSERT_FALSE(log.isEmpty());
    const QString done = "WRITE done: serial number 12345678 written and logged in " + log;
    EXPECT_EQ(app->MainFrame()->MessageText(), done);
    EXPECT_EQ(window->Controls().Text(res::adjust::IDC_ADJUST_STATUS), done);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
    app.reset();
    ASSERT_TRUE(QDir::setCurrent(here));
}

TEST_F(AdjustProgramTest, TheOperatorsBuildHasNoAdjustItem) {
    auto app = Start(EnterAtOnce());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(MenuItem(app->MainFrame(), QStringLiteral("&Adjust")), nullptr);
}

}  // namespace
