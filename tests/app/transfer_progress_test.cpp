// The progress bar of a long transfer in the main window's status bar.
#include <gtest/gtest.h>

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/wxr70_doc.h"
#include "app_fixture.h"
#include "camera/setting_table.h"
#include "session/camera_session.h"

namespace {

// What the operator would have seen each time the bar moved.
struct Seen {
    int value;
    int maximum;
    bool shown;       // visible on the window
    bool placed;      // laid out inside the status bar with room to draw
    QString message;  // the message pane beside it
};

class TransferProgressTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        app = Start(EnterAtOnce());
        ASSERT_NE(app, nullptr);
        frame = dynamic_cast<CMainFrame*>(app->MainFrame());
        ASSERT_NE(frame, nullptr);
        frame->show();
        bar = frame->ProgressBar();
        ASSERT_NE(bar, nullptr);
        QObject::connect(bar, &QProgressBar::valueChanged, [this](int value) {
            const QRect inBar = bar->geometry();
            seen.push_back({value, bar->maximum(), bar->isVisible(),
                            !inBar.isEmpty() && frame->statusBar()->rect().contains(inBar),
                            frame->MessageText()});
        });
        // The bar is gone by the time a failure's box comes up.
        boxes.OnBox([this](const CMessageBoxRecorder::Box&) { barAtBox = bar->isVisible(); });
    }

    std::unique_ptr<CWXR70App> app;
    CMainFrame* frame = nullptr;
    QProgressBar* bar = nullptr;
    std::vector<Seen> seen;
    bool barAtBox = true;
};

TEST_F(TransferProgressTest, RunsFromTheFirstExchangeToTheLastAndThenGoes) {
    QTemporaryDir dir;
    const QString file = dir.filePath("sent.wx");
    auto* doc = dynamic_cast<CWXR70Doc*>(app->Document());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->DoSave(file));

    struct Case {
        const char* name;
        const char* label;
        std::function<bool()> transfer;  // true when it went through
        const char* faults;              // the camera goes quiet after this many frames
        int maximum;
        int last;  // the last value shown
        bool failed;
    };
    const Case cases[] = {
        {"read from camera", "Reading settings", [&] { return doc->ReadAllSettings().Ok(); }, "",
         76, 76, false},
        {"write to camera", "Writing settings", [&] { return doc->WriteAllSettings().Ok(); }, "",
         46, 46, false},
        {"an opened file is sent", "Writing settings",
         [&] { return app->OpenDocumentFile(file) != nullptr; }, "", 46, 46, false},
        {"read that fails", "Reading settings", [&] { return doc->ReadAllSettings().Ok(); },
         "drop-after=30", 76, 30, true},
        {"write that fails", "Writing settings", [&] { return doc->WriteAllSettings().Ok(); },
         "drop-after=18", 46, 18, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A camera that went quiet stays so: each case has a fresh one.
        app->Session().Close();
        sim::CameraConfig config;
        config.faults = c.faults;
        cam = std::make_unique<sim::PtyCamera>(config);
        ASSERT_TRUE(cam->IsOpen()) << cam->Error();
        setenv("WXLM_COM1", cam->SlavePath().c_str(), 1);
        ASSERT_TRUE(app->Session().ConnectPort(1, 9600).Ok());
        doc->SetModifiedFlag(false);  // no question before the file opens
        app->OnIdle();
        seen.clear();
        boxes.Clear();
        barAtBox = true;

        const bool wentThrough = c.transfer();
        EXPECT_EQ(!wentThrough || !boxes.Boxes().empty(), c.failed);

        // The bar starts at nothing done and moves on with the exchanges
        // to the last one that went through; the window's thread may take
        // in several at once.
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.front().value, 0);
        EXPECT_EQ(seen.back().value, c.last);
        for (size_t k = 0; k < seen.size(); ++k) {
            if (k > 0) {
                EXPECT_GT(seen[k].value, seen[k - 1].value) << k;
                // Laid out once the window has had a moment to do so.
                EXPECT_TRUE(seen[k].placed) << k;
            }
            EXPECT_EQ(seen[k].maximum, c.maximum);
            EXPECT_TRUE(seen[k].shown) << k;
            // The message pane says what runs and how far it is.
            EXPECT_EQ(seen[k].message,
                      QStringLiteral("%1 %2/%3").arg(c.label).arg(seen[k].value).arg(c.maximum))
                << k;
        }
        EXPECT_FALSE(bar->isVisible()) << "the bar stays after the transfer";
        EXPECT_FALSE(frame->StopButton()->isVisible()) << "Stop stays after the transfer";
        if (c.failed) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_FALSE(barAtBox) << "the bar is still up beside the error box";
            // How far it came stays in the status bar after the box.
            app->OnIdle();
            EXPECT_EQ(frame->MessageText(),
                      QStringLiteral("%1 failed at %2/%3").arg(c.label).arg(c.last).arg(c.maximum));
        }
    }
}

TEST_F(TransferProgressTest, OneSettingShowsItsTextAndNoBar) {
    EXPECT_TRUE(app->Session().UploadSetting(kSetShutterSpeed).Ok());
    EXPECT_EQ(frame->MessageText(), QString("Uploading SHUTTER SPEED data from camera..."));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(bar->isVisible());
}

// The main window half-way through a read, for the eye.
TEST_F(TransferProgressTest, PictureHalfWayThroughARead) {
    frame->resize(850, 700);
    QPixmap picture;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (value >= bar->maximum() / 2 && picture.isNull()) {
            picture = frame->grab();
        }
    });
    ASSERT_TRUE(app->Session().UploadAll().Ok());
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(APP_SCREEN_DIR);
    EXPECT_TRUE(picture.save(QStringLiteral(APP_SCREEN_DIR "/progress-read.png")));
}

TEST_F(TransferProgressTest, AScreenReaderNamesTheBar) {
    EXPECT_EQ(bar->accessibleName(), QString("Transfer progress"));
}

}  // namespace
