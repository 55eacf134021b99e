// The progress bar of a long transfer in the main window's status bar.
#include <gtest/gtest.h>

#include <QDir>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/win_camera.h"
#include "app/wxr70_doc.h"
#include "app_fixture.h"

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
        boxes.OnBox([this](const fw::MessageBoxRecorder::Box&) { barAtBox = bar->isVisible(); });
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
        std::function<int()> transfer;
        const char* faults;  // the camera goes quiet after this many frames
        int maximum;
        int last;  // the last value shown
        bool failed;
    };
    const Case cases[] = {
        {"read from camera", [&] { return doc->ReadAllSettings(); }, "", 76, 76, false},
        {"write to camera", [&] { return doc->WriteAllSettings(); }, "", 46, 46, false},
        {"an opened file is sent", [&] { return app->OpenDocumentFile(file) != nullptr ? 0 : -1; },
         "", 46, 46, false},
        {"read that fails", [&] { return doc->ReadAllSettings(); }, "drop-after=30", 76, 30, true},
        {"write that fails", [&] { return doc->WriteAllSettings(); }, "drop-after=18", 46, 18,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A camera that went quiet stays so: each case has a fresh one.
        theCamera.Close();
        sim::CameraConfig config;
        config.faults = c.faults;
        cam = std::make_unique<sim::PtyCamera>(config);
        ASSERT_TRUE(cam->IsOpen()) << cam->Error();
        setenv("WXLM_COM1", cam->SlavePath().c_str(), 1);
        ASSERT_EQ(theCamera.ConnectPort(1, 9600), 0);
        doc->SetModifiedFlag(false);  // no question before the file opens
        app->OnIdle();
        const QString idleText = frame->MessageText();
        seen.clear();
        boxes.Clear();
        barAtBox = true;

        const int result = c.transfer();
        EXPECT_EQ(result < 0 || !boxes.Boxes().empty(), c.failed);

        ASSERT_EQ(seen.size(), static_cast<size_t>(c.last + 1));
        for (size_t k = 0; k < seen.size(); ++k) {
            EXPECT_EQ(seen[k].value, static_cast<int>(k));
            EXPECT_EQ(seen[k].maximum, c.maximum);
            EXPECT_TRUE(seen[k].shown) << k;
            EXPECT_TRUE(seen[k].placed) << k;
            // The bar joins the message pane; it does not write to it.
            EXPECT_EQ(seen[k].message, idleText) << k;
        }
        EXPECT_FALSE(bar->isVisible()) << "the bar stays after the transfer";
        if (c.failed) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_FALSE(barAtBox) << "the bar is still up beside the error box";
        }
    }
}

TEST_F(TransferProgressTest, OneSettingShowsItsTextAndNoBar) {
    EXPECT_GE(theCamera.UploadSetting(4), 0);
    EXPECT_EQ(frame->MessageText(), QString("Uploading SHUTTER SPEED data from camera..."));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(bar->isVisible());
}

// The main window half-way through a read, for the eye.
TEST_F(TransferProgressTest, PictureHalfWayThroughARead) {
    frame->resize(850, 700);
    QPixmap picture;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (value == bar->maximum() / 2) {
            picture = frame->grab();
        }
    });
    ASSERT_GT(theCamera.UploadAll(), 0);
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(APP_SCREEN_DIR);
    EXPECT_TRUE(picture.save(QStringLiteral(APP_SCREEN_DIR "/progress-read.png")));
}

TEST_F(TransferProgressTest, AScreenReaderNamesTheBar) {
    EXPECT_EQ(bar->accessibleName(), QString("Transfer progress"));
}

}  // namespace
