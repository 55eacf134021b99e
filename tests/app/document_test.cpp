/*
 * Tests the document of a started program against its simulated camera. The cases cover saving and
 * opening settings files, and refusing foreign, short, overlong or out-of-range files. They also
 * cover the modified mark, the camera read and write commands and keys, the prompts before a
 * modified document is replaced or closed, the recent file list, dropped files, and saves that
 * fail on disk. DocTest fills the session's image with values the model takes and snapshots it.
 * The checks compare the image, the saved bytes, the setting messages the camera received and the
 * message boxes recorded.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "app/wxr70_doc.h"
#include "app_fixture.h"
#include "camera/setting_table.h"
#include "camera/setting_values.h"
#include "camera/settings_file.h"
#include "comm/command_message.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "framework/recent_file_list.h"
#include "resources/resource_ids.h"
#include "scratch_mount.h"
#include "session/camera_session.h"

namespace {

using namespace res;

// Reads the whole file; a file that cannot be opened reads as empty, which the size checks then
// catch.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Replaces the file's contents without reporting open or write failures, so tests check the result
// by reading it back.
void WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

// A setting counts as writable when its table row has the write flag; the round trip expects only
// these to be taken from a file and sent.
bool Writable(int index) {
    return (GetSettingRow(index).flags & kWriteFlag) != 0;
}

// A started program on the COM path, its camera's start-up read done.
class DocTest : public StartedAppTest {
protected:
    // Every setting gets a value of its own among those it takes.
    void FillImage(int offset) {
        // Each setting gets a value it takes: a choice picked by (i + offset) modulo the number of
        // choices, else a value in minimum..maximum chosen the same way, else the minimum. For a
        // range of 0..2 at setting 5 with offset 1, that is 0 + 6 % 3 = 0. A different offset
        // shifts the pick, so a file's values can be told apart from the image's.
        for (int i = 0; i < kSettingCount; ++i) {
            const SettingValues values = SettingValues::Of(app->Session().Model(), i);
            const int lo = values.minimum;
            const int hi = values.maximum;
            const int value =
                !values.choices.empty()
                    ? values.choices[static_cast<size_t>(i + offset) % values.choices.size()]
                : hi > lo ? lo + (i + offset) % (hi - lo + 1)
                          : lo;
            app->Session().Image().SetValue(i, value);
        }
    }
    std::vector<int> Image() {
        std::vector<int> out;
        for (int i = 0; i < kSettingCount; ++i) {
            out.push_back(app->Session().GetValue(i));
        }
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(DocTest, SaveAndOpenRoundTripRestoresWritableSettingsAndSendsThem) {
    FillImage(1);
    const std::vector<int> saved = Image();
    const QString path = dir.filePath("round.wx");
    ASSERT_TRUE(doc->DoSave(path));

    const QByteArray bytes = ReadFile(path);
    // A saved file is 332 bytes long and starts with a length byte of 0x17, that is 23, followed
    // by the 23-character header text.
    ASSERT_EQ(bytes.size(), 332);
    EXPECT_EQ(uint8_t(bytes[0]), 0x17);
    EXPECT_EQ(bytes.mid(1, 23), QByteArray("WX-R70 Data Version1.00"));

    FillImage(7);
    const std::vector<int> before = Image();
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);

    // Settings without the write flag keep what the image held before the open, not the value that
    // was saved.
    for (int i = 0; i < kSettingCount; ++i) {
        EXPECT_EQ(app->Session().GetValue(i), Writable(i) ? saved[i] : before[i]) << i;
    }
    // Settings 0 to 14 and 17 to 47 went to the camera, in order, with the
    // file's values.
    const auto messages = SettingMessages(cam->Core());
    // The expected traffic is one stored-memory message per writable setting, in index order,
    // formatted from the table row and the saved value; there are 46 of them.
    std::vector<std::string> expected;
    for (int i = 0; i < kSettingCount; ++i) {
        if (Writable(i)) {
            const SettingRow& row = GetSettingRow(i);
            expected.push_back(CCommandMessage::Format(RegisterMemory::kStored, row.writeCode,
                                                       row.address, row.minimum, row.maximum,
                                                       saved[i]));
        }
    }
    EXPECT_EQ(expected.size(), 46u);
    EXPECT_EQ(messages, expected);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

TEST_F(DocTest, AForeignHeaderIsRefusedWithoutTouchingImageOrCamera) {
    FillImage(3);
    const QString path = dir.filePath("foreign.wx");
    ASSERT_TRUE(doc->DoSave(path));
    QByteArray bytes = ReadFile(path);
    // This changes only the header's last character, so the file keeps its size and its values.
    bytes[23] = '1';  // "Version1.01"
    WriteFile(path, bytes);
    FillImage(5);
    const std::vector<int> before = Image();

    // The open still returns a document, but the image and the camera are left as they were, and a
    // single OK box with no icon names the file.
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    EXPECT_EQ(Image(), before);
    EXPECT_TRUE(SettingMessages(cam->Core()).empty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "File type mismatch.\nFile \"" + path +
                  "\" does not contain data for  WX-LM730_410_260PCL/SCL apprication.");
    EXPECT_EQ(boxes.Boxes()[0].Icon(), 0u);
    EXPECT_EQ(boxes.Boxes()[0].Buttons(), unsigned(MB_OK));
}

TEST_F(DocTest, SavingADocumentNamedAfterAForeignFileAsksWhereFirst) {
    const QString path = dir.filePath("other-program.wx");
    // A length byte of 0x0B, eleven characters and 400 filler bytes make a header other than the
    // program's own.
    const QByteArray foreign = QByteArray("\x0bOther file.") + QByteArray(400, '\x5a');
    WriteFile(path, foreign);
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    // The foreign file's path becomes the document's, which is why Save must ask before writing
    // anywhere.
    EXPECT_EQ(doc->GetPathName(), path);

    // Cancelling the file dialog saves nothing.
    CFileDialogScript cancel([](const FileDialogRequest&) { return QString(); });
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(cancel.Requests().size(), 1u);
    EXPECT_EQ(ReadFile(path), foreign);

    const QString elsewhere = dir.filePath("ours.wx");
    CFileDialogScript choose([&](const FileDialogRequest&) { return elsewhere; });
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(ReadFile(path), foreign);
    EXPECT_EQ(ReadFile(elsewhere).size(), 332);
    // Once saved under a name of its own, Save writes there without asking.
    EXPECT_TRUE(doc->DoFileSave());
    // The chooser was asked only once, although two saves followed the choice.
    EXPECT_EQ(choose.Requests().size(), 1u);
}

TEST_F(DocTest, AShortFileIsAnUnexpectedFormatAndTheOpenFails) {
    const QString good = dir.filePath("good.wx");
    ASSERT_TRUE(doc->DoSave(good));
    doc->SetModifiedFlag();
    // Sizes 0, 10, 24 and 331 cover an empty file, a cut header, a header with no values, and a
    // file one byte short of 332.
    for (int size : {0, 10, 24, 331}) {
        const QString path = dir.filePath(QString("short%1.wx").arg(size));
        WriteFile(path, ReadFile(good).left(size));
        boxes.Clear();
        boxes.QueueAnswer(IDNO);  // keep the changes unsaved and go on
        // Each open first asks about the unsaved changes and then fails on the size; the failed
        // open leaves the document in place.
        EXPECT_EQ(app->OpenDocumentFile(path), nullptr) << size;
        EXPECT_EQ(BoxTexts(), (QStringList{"Save changes to good.wx?", "Unexpected file format."}))
            << size;
    }
    EXPECT_TRUE(SettingMessages(cam->Core()).empty());
    // The document is still the one it was, modified as it was.
    EXPECT_EQ(doc->GetPathName(), good);
    EXPECT_TRUE(doc->IsModified());
}

// A settings file followed by anything else is no settings file: nothing of
// it is taken, however long it goes on.
TEST_F(DocTest, AFileWithBytesAfterItsSettingsIsRefusedWhole) {
    const QString good = dir.filePath("good.wx");
    ASSERT_TRUE(doc->DoSave(good));
    const QString path = dir.filePath("trailing.wx");
    WriteFile(path, ReadFile(good));
    // One byte over, then about 300 MB over by extending the file: both are refused with the same
    // single box, and the image is untouched.
    for (qint64 size : {qint64{333}, qint64{332} + 300 * 1000 * 1000}) {
        ASSERT_TRUE(QFile::resize(path, size));
        FillImage(4);
        const std::vector<int> before = Image();
        boxes.Clear();
        EXPECT_EQ(app->OpenDocumentFile(path), nullptr) << size;
        EXPECT_EQ(BoxTexts(), QStringList{"Unexpected file format."}) << size;
        EXPECT_EQ(Image(), before);
    }
    EXPECT_TRUE(SettingMessages(cam->Core()).empty());
    EXPECT_EQ(doc->GetPathName(), good);
}

// The original sent whatever numbers a file held. A file with values its
// settings do not take on the camera's model is refused with one box that
// names each of them; nothing is stored and nothing reaches the camera.
TEST_F(DocTest, AFileWithValuesOutsideTheirSettingsIsRefusedWithOneBox) {
    const QString good = dir.filePath("good.wx");
    ASSERT_TRUE(doc->DoSave(good));
    const QByteArray bytes = ReadFile(good);
    // The good file is decoded, three values are set outside what the model takes, and it is
    // encoded again, so only those values differ from a valid file.
    auto decoded = CSettingsFile::Decode(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         static_cast<size_t>(bytes.size()));
    ASSERT_TRUE(decoded);
    CSettingsFile::Values& values = decoded.Value();
    values[kSetFlashVd] = -99999;
    values[kSetTriggerMode] = 3;
    values[kSetGainLevel] = 400;
    values[kSetSerialNumberFirst] = -1;  // never sent from a file: not checked
    const std::vector<uint8_t> hostile = CSettingsFile::Encode(values);
    const QString path = dir.filePath("hostile.wx");
    WriteFile(path, QByteArray(reinterpret_cast<const char*>(hostile.data()),
                               static_cast<qsizetype>(hostile.size())));
    FillImage(5);
    const std::vector<int> before = Image();

    EXPECT_EQ(app->OpenDocumentFile(path), nullptr);
    // One box names each offending setting with its value and what it takes, given as choices or
    // as a minimum..maximum range; the serial number setting does not appear.
    EXPECT_EQ(BoxTexts(),
              QStringList{"Nothing of " + path +
                          " was loaded or sent to the camera: these settings hold values the "
                          "WX-LM730PCL/SCL does not take.\n\n"
                          "TRIGGER MODE: 3 (it takes 0, 1, 2, 4)\n"
                          "FLASH/VD: -99999 (it takes 0..2)\n"
                          "GAIN LEVEL: 400 (it takes 0..336)"});
    EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(Image(), before);
    EXPECT_TRUE(SettingMessages(cam->Core()).empty());
    EXPECT_EQ(doc->GetPathName(), good) << "the document stays the one it was";
}

// What the image holds is saved only when it would open again.
TEST_F(DocTest, AnImageWithAValueOutsideItsSettingIsNotSaved) {
    const QString path = dir.filePath("day.wx");
    ASSERT_TRUE(doc->DoSave(path));
    const QByteArray old = ReadFile(path);
    // A shutter speed of 100 lies outside what the model takes, so the save is refused; the old
    // bytes and the modified mark both stay.
    app->Session().Image().SetValue(kSetShutterSpeed, 100);
    doc->SetModifiedFlag();
    boxes.Clear();
    EXPECT_FALSE(doc->DoSave(path));
    EXPECT_EQ(BoxTexts(), QStringList{path + " was not saved: these settings hold values the "
                                             "WX-LM730PCL/SCL does not take.\n\n"
                                             "SHUTTER SPEED: 100 (it takes 0..8, 255)"});
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocTest, AShortFileSaysUnexpectedFileFormat) {
    const QString path = dir.filePath("short.wx");
    // These are 26 bytes: the length byte, the 23-character header and two more, far short of 332.
    WriteFile(path, QByteArray("\x17WX-R70 Data Version1.00\x01\x00", 26));
    boxes.QueueAnswer(IDNO);
    EXPECT_EQ(app->OpenDocumentFile(path), nullptr);
    EXPECT_EQ(BoxTexts(), QStringList{"Unexpected file format."});
    EXPECT_EQ(doc->GetTitle(), QString("Untitled"));
}

TEST_F(DocTest, ModifiedMarkRules) {
    // Read From Camera marks it even when nothing changed.
    app->RouteCommand(ID_READ_FROM_CAMERA_KEY);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 76u);

    doc->SetModifiedFlag(false);
    // Writing sends 46 more messages and leaves the mark off.
    app->RouteCommand(ID_WRITE_TO_CAMERA);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 76u + 46u);

    // Sending the value the image holds changes nothing; another value does.
    const int gamma = doc->GetSetting(kSetGammaOnOff);
    // The result is 0 for the value the image already holds and 1 for the other value, and only
    // the second sets the mark.
    EXPECT_EQ(app->Session().SendSetting(kSetGammaOnOff, gamma).ValueOr(-1), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(app->Session().SendSetting(kSetGammaOnOff, 1 - gamma).ValueOr(-1), 1);
    EXPECT_TRUE(doc->IsModified());

    doc->SetModifiedFlag(false);
    EXPECT_EQ(app->Session().UploadSetting(kSetReserved).ValueOr(-1),
              0);  // not readable: nothing sent
    EXPECT_FALSE(doc->IsModified());

    ASSERT_TRUE(doc->DoSave(dir.filePath("m.wx")));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

TEST_F(DocTest, CtrlWWritesAndCtrlRReadsTheCamera) {
    QWidget* frame = app->MainFrame();
    // The frame is made active first so that the Ctrl key presses reach its shortcuts.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 46u);
    EXPECT_FALSE(doc->IsModified());
    QTest::keyClick(frame, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 46u + 76u);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocTest, AFailedReadLeavesTheMarkAndShowsOneBox) {
    std::string error;
    // A silent camera makes the read time out: the mark stays off, and a single box gives the
    // error with advice on the cable, the power and the port.
    ASSERT_TRUE(cam->Core().SetFaults("silent", &error)) << error;
    app->RouteCommand(ID_READ_FROM_CAMERA);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(
        BoxTexts(),
        QStringList{"ERROR - Communication time out detected.\nCheck the connection.\n\nCheck the "
                    "cable and the camera's power; Ctrl+L chooses another port."});
}

TEST_F(DocTest, ReplacingAModifiedDocumentAsksFirst) {
    FillImage(2);
    const QString other = dir.filePath("other.wx");
    ASSERT_TRUE(doc->DoSave(other));
    doc->OnNewDocument();
    doc->SetModifiedFlag();

    // Cancel at the save prompt stops the open: nothing is sent and the mark stays.
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_EQ(app->OpenDocumentFile(other), nullptr);
    EXPECT_EQ(BoxTexts(), QStringList{"Save changes to Untitled?"});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(SettingMessages(cam->Core()).empty());

    boxes.Clear();
    // No at the same prompt lets New go on, and the mark is cleared.
    boxes.QueueAnswer(IDNO);
    app->RouteCommand(ID_FILE_NEW);
    EXPECT_EQ(BoxTexts(), QStringList{"Save changes to Untitled?"});
    EXPECT_FALSE(doc->IsModified());

    // Yes saves under the name the operator gives, then goes on.
    doc->SetModifiedFlag();
    boxes.Clear();
    boxes.QueueAnswer(IDYES);
    // Yes saves first through the file dialog, whose answer "kept" is saved as kept.wx, and then
    // the chosen file opens.
    CFileDialogScript files([&](const FileDialogRequest&) { return dir.filePath("kept"); });
    ASSERT_NE(app->OpenDocumentFile(other), nullptr);
    EXPECT_TRUE(QFile::exists(dir.filePath("kept.wx")));
    EXPECT_EQ(doc->GetPathName(), other);
}

TEST_F(DocTest, ClosingTheWindowAsksAboutAModifiedDocument) {
    doc->SetModifiedFlag();
    // Cancel keeps the frame open; No at exit lets it close, so two boxes are shown in all.
    boxes.QueueAnswer(IDCANCEL);
    app->MainFrame()->close();
    EXPECT_TRUE(app->MainFrame()->isVisible());
    boxes.QueueAnswer(IDNO);
    app->RouteCommand(ID_APP_EXIT);
    EXPECT_FALSE(app->MainFrame()->isVisible());
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(DocTest, RecentFilesListTheLastFourAndReopen) {
    QStringList paths;
    // Five saves give five paths; the list keeps the newest four, so f0 drops out.
    for (int i = 0; i < 5; ++i) {
        paths << dir.filePath(QString("f%1.wx").arg(i));
        ASSERT_TRUE(doc->DoSave(paths.back()));
    }
    // Newest first, four of them, in the File menu and the preferences.
    QMenu* file = app->MainFrame()->SubMenu(0);
    QStringList shown;
    for (QAction* a : file->actions()) {
        // Recent-file entries are the visible actions whose text starts with an ampersand and a
        // digit.
        if (a->isVisible() && a->text().startsWith('&') && a->text()[1].isDigit()) {
            shown << a->text();
        }
    }
    EXPECT_EQ(shown, (QStringList{"&1 " + paths[4], "&2 " + paths[3], "&3 " + paths[2],
                                  "&4 " + paths[1]}));
    EXPECT_EQ(PrefsValue("Recent File List/File1"), paths[4]);
    EXPECT_EQ(PrefsValue("Recent File List/File4"), paths[1]);

    // The third entry opens its file and moves to the front.
    ASSERT_TRUE(app->RouteCommand(ID_FILE_MRU_FIRST + 2));
    EXPECT_EQ(doc->GetPathName(), paths[2]);
    EXPECT_EQ(PrefsValue("Recent File List/File1"), paths[2]);

    // A file that has gone away leaves the list when chosen.
    QFile::remove(paths[1]);
    boxes.Clear();
    // ID_FILE_MRU_LAST now picks f1, which has been removed: one box is shown and the list falls
    // to three.
    app->RouteCommand(ID_FILE_MRU_LAST);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(app->RecentFiles()->Files().size(), 3);
    EXPECT_FALSE(app->RecentFiles()->Files().contains(paths[1]));
}

TEST_F(DocTest, AFileDroppedOnTheWindowIsOpened) {
    FillImage(4);
    const QString path = dir.filePath("dropped.wx");
    // Because the document keeps its name here, the path check below can pass only if the drop
    // opened the file.
    ASSERT_TRUE(doc->OnSaveDocument(path));  // written, but the document keeps its name
    FillImage(9);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app->MainFrame(), &enter);
    // The drag is accepted on entry, and the drop opens the file and sends its 46 writable
    // settings.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app->MainFrame(), &drop);
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(SettingMessages(cam->Core()).size(), 46u);
}

TEST_F(DocTest, ASaveThatCannotCreateItsFileSaysWhyAndKeepsTheDocument) {
    const QString path = dir.filePath("keep.wx");
    ASSERT_TRUE(doc->DoSave(path));
    const QByteArray old = ReadFile(path);
    FillImage(6);
    doc->SetModifiedFlag();
    // The folder refuses a new file beside the target: no temporary file, so
    // the save fails before it could touch the target.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // A target inside a missing folder fails; the box carries the system's reason, and the
    // document keeps its path and its mark.
    EXPECT_FALSE(doc->DoSave(dir.filePath("sub/missing/x.wx")));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadFile(path), old);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("No such file or directory"));
    EXPECT_EQ(doc->GetPathName(), path);
}

TEST_F(DocTest, ASaveOntoAFullDeviceOrReadOnlyFolderSaysWhyAndKeepsTheOldFile) {
    struct Case {
        const char* name;
        bool (ScratchMount::*spoil)();
        const char* reason;
    };
    const Case cases[] = {
        {"full device", &ScratchMount::Fill, "No space left on device"},
        {"read-only folder", &ScratchMount::MakeReadOnly, "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchMount mount;
        if (!mount.IsMounted()) {
            GTEST_SKIP() << mount.Reason();
        }
        const QString path = QString::fromStdString(mount.Path("day.wx"));
        FillImage(2);
        ASSERT_TRUE(doc->DoSave(path));
        const QByteArray old = ReadFile(path);
        ASSERT_EQ(old.size(), static_cast<int>(CSettingsFile::kFileSize));
        // The first save succeeded on the intact mount; spoiling the mount afterwards makes the
        // next Save to the same path fail.
        ASSERT_TRUE((mount.*c.spoil)());
        FillImage(7);
        doc->SetModifiedFlag();
        boxes.Clear();

        // DoFileSave writes to the document's own path without asking, fails there, and leaves the
        // old 332 bytes, the mark and the path unchanged.
        EXPECT_FALSE(doc->DoFileSave());
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_TRUE(doc->IsModified()) << "nothing was saved";
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(c.reason))
            << boxes.Boxes()[0].text.toStdString();
        EXPECT_EQ(doc->GetPathName(), path);
    }
}

}  // namespace
