// wxlm-remote --trace FILE: the bytes of the run appended to FILE, in the
// command-line tool's format, and a settings file still found beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <regex>
#include <string>

#include "app/command_line.h"
#include "app/wxr70_doc.h"
#include "app_fixture.h"
#include "camera/setting_table.h"
#include "scratch_mount.h"
#include "session/camera_session.h"

namespace {

TEST(CommandLineTest, TraceAndFileInAnyOrder) {
    struct Case {
        QStringList arguments;
        QString file;
        QString trace;
        bool error;
    };
    const Case cases[] = {
        {{}, "", "", false},
        {{"a.wx"}, "a.wx", "", false},
        {{"--trace", "t.txt"}, "", "t.txt", false},
        {{"--trace=t.txt"}, "", "t.txt", false},
        // The trace's file is no settings file, wherever it stands.
        {{"--trace", "t.txt", "a.wx"}, "a.wx", "t.txt", false},
        {{"a.wx", "--trace", "t.txt"}, "a.wx", "t.txt", false},
        {{"--trace", "-odd name"}, "", "-odd name", false},
        {{"--style", "a.wx"}, "a.wx", "", false},
        {{"--trace"}, "", "", true},
        {{"a.wx", "--trace"}, "a.wx", "", true},
        {{"--trace="}, "", "", true},
        {{"--trace", ""}, "", "", true},
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::Parse(QStringList{"wxlm-remote"} + c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(line.error.isEmpty(), !c.error) << line.error.toStdString();
        if (!c.error) {
            EXPECT_EQ(line.file, c.file);
            EXPECT_EQ(line.traceFile, c.trace);
        }
    }
}

TEST(CommandLineTest, HelpAndVersionAreAnsweredInsteadOfRunning) {
    using Request = CommandLine::Request;
    struct Case {
        QStringList arguments;
        Request request;
    };
    const Case cases[] = {
        {{}, Request::kRun},
        {{"a.wx"}, Request::kRun},
        {{"--help"}, Request::kHelp},
        {{"-h"}, Request::kHelp},
        {{"--version"}, Request::kVersion},
        {{"a.wx", "--version"}, Request::kVersion},
        // The first of them counts.
        {{"--version", "--help"}, Request::kVersion},
        {{"-h", "--version"}, Request::kHelp},
        // A trace's file may have any name.
        {{"--trace", "--help"}, Request::kRun},
        {{"--trace", "--help", "--version"}, Request::kVersion},
        {{"--trace=--help"}, Request::kRun},
        {{"--helpful", "--versions"}, Request::kRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(CommandLine::FindRequest(QStringList{"wxlm-remote"} + c.arguments), c.request);
    }
}

class TraceOptionTest : public AppTest {
protected:
    QString ReadTrace() {
        QFile file(tracePath);
        if (!file.open(QIODevice::ReadOnly)) {
            return QString();
        }
        return QString::fromLatin1(file.readAll());
    }

    QTemporaryDir dir;
    QString tracePath = dir.filePath("run.trace");
};

TEST_F(TraceOptionTest, TheRunIsAppendedInTheToolsFormat) {
    {
        QFile earlier(tracePath);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier run\n");
    }
    {
        auto app = Start(EnterAtOnce(), {"--trace", tracePath});
        ASSERT_NE(app, nullptr);
        EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join('|').toStdString();
    }
    const QString text = ReadTrace();
    ASSERT_TRUE(text.startsWith("an earlier run\n")) << text.toStdString();
    const QStringList lines = text.mid(15).split('\n', Qt::SkipEmptyParts);
    // The initial read: 76 exchanges, each ENQ, ACK, frame, and the reply.
    ASSERT_GE(lines.size(), 76 * 4);
    const std::regex shape(R"( {0,7}\d+ ms (->|<-)( [0-9A-F]{2})+)");
    for (const QString& line : lines) {
        EXPECT_TRUE(std::regex_match(line.toStdString(), shape)) << line.toStdString();
    }
    EXPECT_TRUE(lines.first().endsWith(" ms -> 05")) << lines.first().toStdString();
    // The application is gone: the bytes of another camera object are not
    // traced.
    const qint64 size = QFileInfo(tracePath).size();
    CCamera other;
    ASSERT_EQ(other.OpenPort(1, 9600).Kind(), ResultKind::kOk);
    EXPECT_EQ(other.ReadSetting(kSetShutterSpeed).ValueOr(-1), 0);
    EXPECT_EQ(QFileInfo(tracePath).size(), size);
}

TEST_F(TraceOptionTest, WithoutTheOptionNothingIsTraced) {
    auto app = Start(EnterAtOnce());
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(QFile::exists(tracePath));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(TraceOptionTest, AFileBesideTheTraceIsOpenedAndSent) {
    const QString settings = dir.filePath("panel.wx");
    {
        auto app = Start(EnterAtOnce());
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(dynamic_cast<CWXR70Doc*>(app->Document())->DoSave(settings));
    }
    auto app = Start(EnterAtOnce(), {"--trace=" + tracePath, settings});
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->Document()->GetPathName(), settings);
    // The file's 46 settings went out, and their frames are in the trace.
    EXPECT_GE(ReadTrace().count(QStringLiteral(" ms -> 02 30 31 46 46")), 46);
}

TEST_F(TraceOptionTest, ProblemsWithTheTraceAreTold) {
    // A trace that cannot be written: said before the connection dialog,
    // and the program runs without. A pipe that nobody reads once held the
    // program in its open for ever, before any window appeared.
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {dir.filePath("missing/run.trace"), "No such file or directory"},
        {fifo, "not a regular file"},
        {"/dev/full", "not a regular file"},
        {dir.path(), "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        boxes.Clear();
        size_t boxesAtTheDialog = 0;
        auto app = Start(Drive([&](CSelect& dlg) {
                             boxesAtTheDialog = boxes.Boxes().size();
                             QTest::keyClick(&dlg, Qt::Key_Return);
                         }),
                         {"--trace", c.path});
        ASSERT_NE(app, nullptr);
        EXPECT_EQ(boxesAtTheDialog, 1u);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  "The trace cannot be written to " + c.path + ": " + c.reason);
        EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
        app.reset();
        EXPECT_EQ(boxes.Boxes().size(), 1u) << "nothing more to say at the end";
    }
    // No file named: the program does not start.
    boxes.Clear();
    CWXR70App app(QStringList{"wxlm-remote", "--trace"}, EnterAtOnce());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.ExitCode(), CWXR70App::kExitCommandLineFailed);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "--trace needs a file name: --trace FILE");
}

// The disk fills up while the program runs: the camera's work goes on, and
// the operator hears of the lost trace once, at the end, not in a box for
// every exchange.
TEST_F(TraceOptionTest, ATraceThatRunsOutOfRoomIsToldOnceAtTheEnd) {
    ScratchMount mount;
    if (!mount.IsMounted()) {
        GTEST_SKIP() << mount.Reason();
    }
    const QString path = QString::fromStdString(mount.Path("run.trace"));
    auto app = Start(Drive([&](CSelect& dlg) {
                         // The trace's file is open already; now the disk is full.
                         ASSERT_TRUE(mount.Fill());
                         QTest::keyClick(&dlg, Qt::Key_Return);
                     }),
                     {"--trace", path});
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join('|').toStdString();
    // The initial read went through whole.
    EXPECT_GE(SettingMessages(cam->Core()).size(), 76u);
    app.reset();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "The trace could not be written to " + path +
                  ": No space left on device. It ends where writing failed.");
    EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONEXCLAMATION));
}

}  // namespace
