#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/settings_file.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "panel/differences.h"
#include "panel_fixture.h"
#include "session/camera_session.h"

namespace {

using namespace res;
using namespace res::form;

// The form compared with a settings file: what differs is framed, named in
// the control's tip and accessible description, and counted in the status
// bar, through every change until the comparison is cleared.
class CompareTest : public PanelTest {
protected:
    // A settings file of what the camera holds now, with some values changed.
    QString Golden(std::initializer_list<std::pair<int, int>> changes,
                   const char* name = "golden.wx") {
        CSettingsFile::Values values{};
        for (int i = 0; i < kSettingCount; ++i) {
            values[static_cast<size_t>(i)] = app->Session().GetValue(i);
        }
        for (const auto& [index, value] : changes) {
            values[static_cast<size_t>(index)] = value;
        }
        return Write(name, CSettingsFile::Encode(values));
    }
    QString Write(const char* name, const std::vector<uint8_t>& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    QString Pane() { return app->MainFrame()->PaneText(ID_INDICATOR_COMPARE); }
    // The list's rows as it shows them.
    std::vector<QStringList> Rows() {
        std::vector<QStringList> rows;
        QTreeWidget* list = view->Differences()->List();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows.push_back({item->text(0), item->text(1), item->text(2)});
        }
        return rows;
    }
    QString Tip(int id) { return Controls().Item(id)->toolTip(); }
    QString Description(int id) { return Controls().Item(id)->accessibleDescription(); }
    void Choose() {
        QAction* action = app->MainFrame()->FindCommand(ID_FILE_COMPARE);
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    QTemporaryDir folder;
};

TEST_F(CompareTest, MarksWhatDiffersAndFollowsEveryChange) {
    StartWith(kModelLM730);
    Hold({{kSetTriggerMode, 4}, {kSetGainLevel, 12}});
    const QString golden = Golden({{1, 2}, {6, 128}});
    CFileDialogScript dialog([&](const FileDialogRequest&) { return golden; });
    Choose();
    EXPECT_TRUE(Sent().empty()) << "a comparison asks nothing of the camera";
    EXPECT_EQ(view->Differing(), (std::vector<int>{1, 6}));
    EXPECT_EQ(Pane(), "2 settings differ from golden.wx");
    EXPECT_TRUE(app->MainFrame()->FindCommand(ID_FILE_COMPARE)->isChecked());
    // The frame marks the file's choice, not the camera's, and the bar;
    // the tip says both values in the form's units.
    EXPECT_EQ(view->MarkedControls(kSetTriggerMode),
              std::vector<QWidget*>{Controls().Item(IDC_TRIGGER_1TRIG)});
    EXPECT_EQ(view->MarkedControls(kSetGainLevel),
              std::vector<QWidget*>{Controls().Item(IDC_GAIN_BAR)});
    EXPECT_TRUE(Tip(IDC_GAIN_BAR).endsWith("\ncamera 0.4296 dB, golden.wx 4.5824 dB"))
        << Tip(IDC_GAIN_BAR).toStdString();
    EXPECT_TRUE(Description(IDC_GAIN_BAR).endsWith(", camera 0.4296 dB, golden.wx 4.5824 dB"))
        << Description(IDC_GAIN_BAR).toStdString();
    // Whichever radio of the group a screen reader is at, it hears both.
    EXPECT_EQ(Description(IDC_TRIGGER_VD_CONT), "TRIGGER MODE, camera VD CONT, golden.wx 1TRIG");
    EXPECT_EQ(Description(IDC_TRIGGER_1TRIG), "TRIGGER MODE, camera VD CONT, golden.wx 1TRIG");
    EXPECT_FALSE(Tip(IDC_GAMMA_ON).contains("golden"));

    // The operator makes the form like the file, one change at a time.
    ClickOn(IDC_TRIGGER_1TRIG);
    EXPECT_EQ(view->Differing(), std::vector<int>{6});
    EXPECT_EQ(Pane(), "1 setting differs from golden.wx");
    EXPECT_EQ(Description(IDC_TRIGGER_1TRIG), "TRIGGER MODE");
    // A read that brings other values moves the marks and the notes too.
    Show({{kSetGainLevel, 13}});
    EXPECT_TRUE(Tip(IDC_GAIN_BAR).endsWith("\ncamera 0.4654 dB, golden.wx 4.5824 dB"))
        << Tip(IDC_GAIN_BAR).toStdString();
    Show({{kSetGainLevel, 128}});
    EXPECT_TRUE(view->Differing().empty());
    EXPECT_EQ(Pane(), "No setting differs from golden.wx");
    Show({{kSetTriggerPolarity, 1}});
    EXPECT_EQ(view->Differing(), std::vector<int>{7});

    // Chosen again, the comparison ends and every mark goes.
    Choose();
    EXPECT_FALSE(view->Comparing());
    EXPECT_EQ(Pane(), "");
    EXPECT_FALSE(app->MainFrame()->FindCommand(ID_FILE_COMPARE)->isChecked());
    EXPECT_FALSE(Tip(IDC_GAIN_BAR).contains("golden"));
    EXPECT_EQ(dialog.Requests().size(), 1u) << "clearing asks for no file";
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

// A golden set compares what a write of all settings sets: the unit's own
// information and adjustment, which no write sets, never differ from it.
TEST_F(CompareTest, TheUnitsOwnInformationIsNotCompared) {
    StartWith(kModelLM730);
    const QString golden = Golden({{kSetSerialNumberFirst, 0x3938},
                                   {kSetVendorNameFirst, 0x4141},
                                   {kSetVersionFirst, 0x3030},
                                   {kSetAdjustGainLeft, 700},
                                   {kSetVsub, 150}});
    ASSERT_TRUE(view->CompareWith(golden));
    EXPECT_TRUE(view->Differing().empty());
    EXPECT_EQ(Pane(), "No setting differs from golden.wx");
}

// The list of what differs: setting, camera and file, in the form's units;
// a row written the way a click writes it, one write and one step of undo;
// the whole file as a write of all settings.
TEST_F(CompareTest, TheListOfDifferencesWritesARowOrTheWholeFile) {
    StartWith(kModelLM730);
    Show({{kSetTriggerMode, 4}, {kSetGainLevel, 12}, {kSetConfiguration, 0}});
    ASSERT_TRUE(view->CompareWith(
        Golden({{kSetTriggerMode, 2}, {kSetGainLevel, 128}, {kSetConfiguration, 2}})));
    // From the status bar's pane, with a click.
    QLabel* pane = app->MainFrame()->Pane(ID_INDICATOR_COMPARE);
    ASSERT_NE(pane, nullptr);
    QTest::mouseClick(pane, Qt::LeftButton);
    EXPECT_TRUE(
        pane->toolTip().startsWith("Compared: the 46 settings a write of all settings sets."))
        << pane->toolTip().toStdString();
    CDifferences* list = view->Differences();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), "Differences from golden.wx");
    ASSERT_EQ(Rows(), (std::vector<QStringList>{{"TRIGGER MODE", "VD CONT", "1TRIG"},
                                                {"GAIN LEVEL", "0.4296 dB", "4.5824 dB"},
                                                {"Configration", "0", "2"}}));
    EXPECT_TRUE(
        list->Rule()->text().startsWith("Compared: the 46 settings a write of all settings sets."))
        << list->Rule()->text().toStdString();
    EXPECT_EQ(list->List()->headerItem()->text(2), "golden.wx");

    // A radio's row: the radio's own write, one step of undo.
    ASSERT_TRUE(list->SelectSetting(kSetTriggerMode));
    QTest::mouseClick(list->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Sent(), std::vector<std::string>{"01FF0104020000"});
    EXPECT_TRUE(Checked(IDC_TRIGGER_1TRIG));
    EXPECT_EQ(view->UndoText(), "TRIGGER MODE VD CONT \u2192 1TRIG");
    EXPECT_EQ(Rows().size(), 2u);
    // A bar's row.
    Forget();
    ASSERT_TRUE(list->SelectSetting(kSetGainLevel));
    QTest::mouseClick(list->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Sent(), std::vector<std::string>{"01FF010C008000"});
    EXPECT_EQ(Controls().ScrollPos(IDC_GAIN_BAR), 128);
    // A setting the form has no control for, undone as written.
    Forget();
    ASSERT_TRUE(list->SelectSetting(kSetConfiguration));
    QTest::mouseClick(list->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Sent(), std::vector<std::string>{"01FF0112020000"});
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(list->ApplyButton()->isEnabled());
    EXPECT_FALSE(list->ApplyAllButton()->isEnabled());
    Forget();
    view->Undo();
    EXPECT_EQ(Sent(), std::vector<std::string>{"01FF0112000000"});
    EXPECT_EQ(view->Differing(), std::vector<int>{kSetConfiguration});
    view->Undo();
    view->Undo();
    EXPECT_EQ(view->Differing(),
              (std::vector<int>{kSetTriggerMode, kSetGainLevel, kSetConfiguration}));

    // The whole file: a write of all settings, and the changes made before
    // can no longer be taken back one by one.
    Forget();
    QTest::mouseClick(list->ApplyAllButton(), Qt::LeftButton);
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 46u);
    EXPECT_TRUE(view->Differing().empty());
    EXPECT_FALSE(view->History().CanUndo());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();

    // Ending the comparison closes the list.
    view->ClearComparison();
    EXPECT_FALSE(list->isVisible());
}

// The list by keyboard: it opens with the keyboard on its first row; the
// arrows choose, Enter alone writes nothing, the buttons' keys write.
TEST_F(CompareTest, TheListIsUsedByKeyboard) {
    StartWith(kModelLM730);
    Show({{kSetGammaOnOff, 0}, {kSetKnee, 0}});
    ASSERT_TRUE(view->CompareWith(Golden({{kSetGammaOnOff, 1}, {kSetKnee, 1}})));
    app->MainFrame()->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->MainFrame()));
    app->RouteCommand(ID_FILE_DIFFERENCES);
    CDifferences* list = view->Differences();
    ASSERT_NE(list, nullptr);
    // The desktop hands the new window the keyboard in its own time.
    QTRY_COMPARE(QApplication::activeWindow(), list);
    EXPECT_EQ(QApplication::focusWidget(), list->List());
    EXPECT_EQ(list->List()->accessibleName(), "Differences from golden.wx");
    EXPECT_EQ(list->CurrentSetting(), kSetGammaOnOff);
    QTest::keyClick(list->List(), Qt::Key_Down);
    EXPECT_EQ(list->CurrentSetting(), kSetKnee);
    QTest::keyClick(list->List(), Qt::Key_Return);
    EXPECT_TRUE(Sent().empty());
    // Tab reaches each button; Space presses it.
    const auto reach = [&](QWidget* button) {
        for (int tabs = 0; tabs < 4 && QApplication::focusWidget() != button; ++tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return QApplication::focusWidget() == button;
    };
    ASSERT_TRUE(reach(list->ApplyButton()));
    QTest::keyClick(list->ApplyButton(), Qt::Key_Space);
    EXPECT_EQ(Sent(), std::vector<std::string>{"01FF0142010000"});
    EXPECT_TRUE(Checked(IDC_KNEE_ON));
    Forget();
    ASSERT_TRUE(reach(list->ApplyAllButton()));
    QTest::keyClick(list->ApplyAllButton(), Qt::Key_Space);
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 46u);
    EXPECT_TRUE(view->Differing().empty());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(view->Comparing()) << "closing the list keeps the comparison";
}

// A file compared with may hold anything; what it holds outside what a
// setting takes is told, and nothing of it goes to the camera.
TEST_F(CompareTest, AValueOutsideItsSettingIsNeverWrittenFromTheList) {
    StartWith(kModelLM730);
    ASSERT_TRUE(view->CompareWith(Golden({{kSetFlashVd, -99999}, {kSetGammaOnOff, 1}})));
    app->RouteCommand(ID_FILE_DIFFERENCES);
    CDifferences* list = view->Differences();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_TRUE(list->SelectSetting(kSetFlashVd));
    QTest::mouseClick(list->ApplyButton(), Qt::LeftButton);
    QTest::mouseClick(list->ApplyAllButton(), Qt::LeftButton);
    EXPECT_TRUE(Sent().empty());
    const QString refusal =
        "Nothing was sent to the camera: these settings of golden.wx hold values the "
        "WX-LM730PCL/SCL does not take.\n\nFLASH/VD: -99999 (it takes 0..2)";
    EXPECT_EQ(BoxTexts(), (QStringList{refusal, refusal}));
    // The rest of the file still goes row by row.
    ASSERT_TRUE(list->SelectSetting(kSetGammaOnOff));
    QTest::mouseClick(list->ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(Sent(), std::vector<std::string>{"01FF0123010000"});
}

// Apply All is a long operation: its progress shows, and Stop ends it
// between two writes with what was written staying written.
TEST_F(CompareTest, ApplyAllShowsItsProgressAndStops) {
    sim::CameraConfig config;
    config.baud = 38400;
    StartWith(kModelLM730, config);
    app->MainFrame()->show();
    ASSERT_TRUE(view->CompareWith(Golden({{kSetFlashVd, 1}, {kSetKneeSlope, 100}})));
    auto* bar = app->MainFrame()->ProgressBar();
    bool stopped = false;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        if (value >= 10 && !stopped) {
            stopped = true;
            QTimer::singleShot(
                0, [&] { QTest::mouseClick(app->MainFrame()->StopButton(), Qt::LeftButton); });
        }
    });
    view->ApplyAllGolden();
    const auto sent = SettingMessages(cam->Core());
    EXPECT_GE(sent.size(), 10u);
    EXPECT_LT(sent.size(), 46u);
    app->OnIdle();
    EXPECT_TRUE(app->MainFrame()->MessageText().startsWith("Writing settings stopped at "))
        << app->MainFrame()->MessageText().toStdString();
    // FLASH/VD (the fourth written) was written before the stop; KNEE SLOPE
    // (the last) was not, and the form shows the camera as it is.
    EXPECT_EQ(app->Session().GetValue(kSetFlashVd), 1);
    EXPECT_NE(app->Session().GetValue(kSetKneeSlope), 100);
    EXPECT_EQ(view->Differing(), std::vector<int>{kSetKneeSlope});
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

TEST_F(CompareTest, AFileThatIsNoSettingsFileIsToldOnceAndComparesNothing) {
    StartWith(kModelLM730);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"short.wx", {0x17, 'W', 'X'}, "Unexpected file format."},
        {"other.wx", {0x03, 'a', 'b', 'c'}, "other.wx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        EXPECT_FALSE(view->CompareWith(Write(c.name, c.bytes)));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(c.says)) << BoxTexts().join("|").toStdString();
        EXPECT_FALSE(view->Comparing());
        EXPECT_EQ(Pane(), "");
    }
    boxes.Clear();
    EXPECT_FALSE(view->CompareWith(folder.path()));
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "a folder is not read";
}

}  // namespace
