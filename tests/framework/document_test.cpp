/*
 * Exercises CDocument's save and open paths on a real temporary folder through TextDoc, whose
 * contents are a byte string and whose Load refuses data not starting with "DOC:". File dialogs
 * are answered by a CFileDialogScript. The fixture's CMessageBoxRecorder captures message boxes
 * and answers them from a queue. Each test checks the file on disk, the document's path, title and
 * modified flag, and the text of every box shown.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "framework/document.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "resources/resource_ids.h"

namespace {

// Contents are a text; a file that does not start with "DOC:" is refused.
class TextDoc : public CDocument {
public:
    // Starts as valid contents, so a save works without setup and a refused open can be seen to
    // leave it unchanged.
    QByteArray text = "DOC:hello";

    QByteArray Save() override { return text; }
    // 1 << 20 bytes; an open reads no more than this.
    qint64 MaxFileSize() const override { return 1 << 20; }
    // The path argument is ignored. On kBadFormat, text keeps its old value.
    LoadResult Load(const QByteArray& data, const QString&) override {
        if (!data.startsWith("DOC:")) {
            return LoadResult::kBadFormat;
        }
        text = data;
        return LoadResult::kOk;
    }
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

class DocumentTest : public ::testing::Test {
protected:
    // The filter is offered by the save dialog, and .wx is the extension added to a chosen name
    // that lacks one.
    void SetUp() override { doc.SetFileType("Text Files (*.wx);;All Files (*)", ".wx"); }

    QTemporaryDir dir;
    TextDoc doc;
    CMessageBoxRecorder boxes;
};

// OnNewDocument clears a set modified flag and the path, and titles the document Untitled.
TEST_F(DocumentTest, ANewDocumentIsUntitledAndUnmodified) {
    doc.SetModifiedFlag();
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetTitle(), QString("Untitled"));
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    EXPECT_FALSE(doc.IsModified());
}

// DoSave with an empty path asks for a name. The scripted dialog answers without an extension, so
// the file is written as settings.wx, which becomes the path and title, and no box appears.
TEST_F(DocumentTest, SaveAsAsksForANameAddsTheExtensionAndTakesTheName) {
    CFileDialogScript dialogs([&](const FileDialogRequest& r) {
        EXPECT_EQ(r.kind, FileDialogRequest::Kind::kSave);
        EXPECT_EQ(r.filter, QString("Text Files (*.wx);;All Files (*)"));
        return dir.filePath("settings");
    });
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.DoSave(QString()));
    EXPECT_EQ(ReadAll(dir.filePath("settings.wx")), QByteArray("DOC:hello"));
    EXPECT_EQ(doc.GetPathName(), dir.filePath("settings.wx"));
    EXPECT_EQ(doc.GetTitle(), QString("settings.wx"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DocumentTest, CancelledSaveAsChangesNothing) {
    // An empty answer from the dialog means cancel: DoFileSave returns false, and the flag and
    // path stay as they were.
    CFileDialogScript dialogs([](const FileDialogRequest&) { return QString(); });
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().isEmpty());
}

TEST_F(DocumentTest, SaveReplacesTheOldFileAndLeavesNoTemporaryBehind) {
    const QString path = dir.filePath("a.wx");
    // The old contents are longer than the new ones, so the exact match shows that no tail of them
    // survives. Listing hidden files as well shows that no temporary file is left.
    WriteAll(path, "DOC:old contents that are longer");
    doc.SetPathName(path);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(ReadAll(path), QByteArray("DOC:hello"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.wx"});
}

TEST_F(DocumentTest, AFailedSaveKeepsTheOldFileSaysWhyAndStaysModified) {
    const QString path = dir.filePath("a.wx");
    WriteAll(path, "DOC:old");
    doc.SetPathName(path);
    doc.SetModifiedFlag();
    doc.text = QByteArray(4096, 'x');

    // A file-size limit makes the write fail part-way, as a full disk would.
    rlimit old{};
    // The current limit is kept and restored straight after the save, before any check, so later
    // writes are not limited.
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored, so going over the limit makes the write return an error instead of
    // ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 100 bytes is far below the 4096-byte text, so the write stops part-way.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = doc.DoFileSave();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(path), QByteArray("DOC:old"));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The box names the path on its first line and must give a reason after it.
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("Failed to save document \"" + path + "\".\n"));
    EXPECT_GT(boxes.Boxes()[0].text.size(), ("Failed to save document \"" + path + "\".\n").size());
    // a.wx still holds DOC:old, and no partial file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.wx"});
}

// A path inside a folder that does not exist fails with one box and leaves the document modified.
TEST_F(DocumentTest, SaveIntoAMissingFolderFailsAndSaysSo) {
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.DoSave(dir.filePath("missing/a.wx")));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// A good file is loaded and clears the modified flag. A file that fails Load gives "Unexpected
// file format.", and an absent file gives a failure box, while text keeps the good contents
// throughout.
TEST_F(DocumentTest, OpenLoadsAGoodFileAndRefusesABadOne) {
    WriteAll(dir.filePath("good.wx"), "DOC:good");
    WriteAll(dir.filePath("bad.wx"), "nonsense");
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnOpenDocument(dir.filePath("good.wx")));
    EXPECT_EQ(doc.text, QByteArray("DOC:good"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(boxes.Boxes().empty());

    EXPECT_FALSE(doc.OnOpenDocument(dir.filePath("bad.wx")));
    EXPECT_FALSE(doc.OnOpenDocument(dir.filePath("absent.wx")));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString("Unexpected file format."));
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith("Failed to open document"));
    EXPECT_EQ(doc.text, QByteArray("DOC:good"));
}

TEST_F(DocumentTest, OpenReadsRegularFilesOnlyAndNoMoreThanADocumentHolds) {
    // A pipe with no writer would block the open for ever, /dev/zero would
    // fill the memory; both are refused before anything is read.
    const QString pipe = dir.filePath("pipe.wx");
    // The fifo has no writer, so opening it for reading would block; the refusal must come from
    // the file-type check.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    for (const QString& path : {pipe, QString("/dev/zero")}) {
        boxes.Clear();
        EXPECT_FALSE(doc.OnOpenDocument(path));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  "Failed to open document \"" + path + "\".\n" + path + ": not a regular file");
    }
    EXPECT_EQ(doc.text, QByteArray("DOC:hello"));

    // The file holds 2 << 20 x's after the DOC: prefix. Only the first 1 << 20 bytes are read, and
    // they still start with DOC:, so Load accepts them and text ends at exactly MaxFileSize.
    WriteAll(dir.filePath("long.wx"), "DOC:" + QByteArray(2 << 20, 'x'));
    ASSERT_TRUE(doc.OnOpenDocument(dir.filePath("long.wx")));
    EXPECT_EQ(doc.text.size(), doc.MaxFileSize());
}

// Saving through link.wx writes real.wx and keeps the link a link. Saving to a fifo is refused
// with a not-a-regular-file reason, and the path stays link.wx from the last good save.
TEST_F(DocumentTest, SaveGoesThroughALinkAndRefusesWhatIsNotARegularFile) {
    const QString real = dir.filePath("real.wx");
    const QString link = dir.filePath("link.wx");
    WriteAll(real, "DOC:old");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(doc.DoSave(link));
    EXPECT_EQ(ReadAll(real), QByteArray("DOC:hello"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    const QString pipe = dir.filePath("pipe.wx");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.DoSave(pipe));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "Failed to save document \"" + pipe + "\".\n" + pipe + ": not a regular file");
    EXPECT_EQ(QFileInfo(pipe).isFile(), false) << "the pipe is still a pipe";
    EXPECT_EQ(doc.GetPathName(), link);
}

// An unmodified document returns true without asking. For a modified one, the answer to the
// Yes/No/Cancel box decides: Yes saves to the path and goes on, No goes on without writing a file,
// and Cancel returns false.
TEST_F(DocumentTest, SaveModifiedAsksOnlyForAModifiedDocument) {
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(boxes.Boxes().empty());

    struct Case {
        int answer;
        bool goOn;
        bool saved;
    };
    const Case cases[] = {
        {res::IDYES, true, true},
        {res::IDNO, true, false},
        {res::IDCANCEL, false, false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString("f%1.wx").arg(c.answer));
        doc.SetPathName(path);
        doc.SetModifiedFlag();
        boxes.Clear();
        // The recorder hands this answer to the next box shown.
        boxes.QueueAnswer(c.answer);
        EXPECT_EQ(doc.SaveModified(), c.goOn) << c.answer;
        EXPECT_EQ(QFile::exists(path), c.saved) << c.answer;
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, QString("Save changes to f%1.wx?").arg(c.answer));
        EXPECT_EQ(boxes.Boxes()[0].Buttons(), unsigned(MB_YESNOCANCEL));
    }
}

// With no path, the prompt names the document by its title, Untitled.
TEST_F(DocumentTest, AnUntitledDocumentIsNamedInThePrompt) {
    doc.OnNewDocument();
    doc.SetModifiedFlag();
    boxes.QueueAnswer(res::IDNO);
    doc.SaveModified();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString("Save changes to Untitled?"));
}

}  // namespace

// The open and the save dialogs offer the same filter, built from the
// template's type name, or all files alone for a template without one.
TEST(DocTemplate, FileFilterOffersTheDocumentTypeThenAllFiles) {
    struct Case {
        unsigned resourceId;
        const char* filter;
    };
    // A resource id of 0 yields only the all-files entry.
    const Case cases[] = {
        {res::IDS_DOC_TEMPLATE, "Corvala-WX Files (*.wx);;All Files (*)"},
        {0, "All Files (*)"},
    };
    for (const Case& c : cases) {
        CDocTemplate docTemplate;
        docTemplate.resourceId = c.resourceId;
        EXPECT_EQ(docTemplate.FileFilter(), QString(c.filter)) << c.resourceId;
    }
}
