#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/settings_file.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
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
    // A bar says the file's number, a choice the file's choice.
    EXPECT_TRUE(Tip(IDC_GAIN_BAR).endsWith("\ndiffers from golden.wx: 128"))
        << Tip(IDC_GAIN_BAR).toStdString();
    EXPECT_TRUE(Description(IDC_GAIN_BAR).endsWith(", differs from golden.wx: 128"))
        << Description(IDC_GAIN_BAR).toStdString();
    EXPECT_EQ(Description(IDC_TRIGGER_VD_CONT), "differs from golden.wx: 1TRIG");
    EXPECT_FALSE(Tip(IDC_GAMMA_ON).contains("differs"));

    // The operator makes the form like the file, one change at a time.
    ClickOn(IDC_TRIGGER_1TRIG);
    EXPECT_EQ(view->Differing(), std::vector<int>{6});
    EXPECT_EQ(Pane(), "1 setting differs from golden.wx");
    EXPECT_EQ(Description(IDC_TRIGGER_1TRIG), "");
    // A read that brings other values moves the marks too.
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
    EXPECT_FALSE(Tip(IDC_GAIN_BAR).contains("differs"));
    EXPECT_EQ(dialog.Requests().size(), 1u) << "clearing asks for no file";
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
