// Help with connections on this system: each COM radio of the selection
// dialog names the device it opens and whether this user can open it, and
// the error box of a port that will not open says why behind "Show
// Details...", its own text unchanged.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/win_camera.h"
#include "comm/comm.h"
#include "dialogs/select.h"
#include "eng_fixture.h"
#include "framework/message_box.h"
#include "resources/resource_ids.h"
#include "scratch_folder.h"
#include "sim/pty_camera.h"

namespace {

// What the box says, and what the person can do about it.
constexpr char kCannotOpen[] =
    "ERROR - Can not open communciation port.\n\nCheck the cable and the camera's power; Ctrl+L "
    "chooses another port.";

class ConnectionHelp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scratch.Ok());
        m_scratch.Put("not-a-tty", "x");
    }
    void TearDown() override {
        session.Close();
        for (int port = 1; port <= CComm::kMaxPort; ++port) {
            unsetenv(("WXLM_COM" + std::to_string(port)).c_str());
        }
    }

    std::string File(const std::string& name) const { return m_scratch.Path(name); }

    // The program's connection, its failures shown as the program shows
    // them.
    CCameraSession session;
    CWinCamera winCamera{session};
    static void MapPort(int port, const std::string& device) {
        setenv(("WXLM_COM" + std::to_string(port)).c_str(), device.c_str(), 1);
    }
    static QString Tip(CSelect& dlg, int port) {
        return dlg.Controls().Item(res::IDC_SEL_COM1 + port - 1)->toolTip();
    }
    // The pointer comes to rest on the radio: its tip is asked for.
    static void Hover(CSelect& dlg, int port) {
        QWidget* radio = dlg.Controls().Item(res::IDC_SEL_COM1 + port - 1);
        QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), radio->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(radio, &event);
    }

    const ScratchFolder m_scratch{"wxlm-help"};
};

TEST_F(ConnectionHelp, EachComRadioNamesItsDeviceAndWhetherItOpens) {
    sim::PtyCamera camera(sim::CameraConfig{});
    MapPort(1, camera.SlavePath());
    MapPort(2, File("ttyUSB0"));
    MapPort(3, File("not-a-tty"));
    CSelect dlg(session);
    dlg.Create();
    dlg.show();
    struct Case {
        int port;
        std::string tip;
    };
    const Case cases[] = {
        {1, "COM1 opens " + camera.SlavePath() + ".\n" + camera.SlavePath() +
                " is there, and you may open it."},
        {2, "COM2 opens " + File("ttyUSB0") + ".\n" + File("ttyUSB0") + " does not exist."},
        {3, "COM3 opens " + File("not-a-tty") + ".\n" + File("not-a-tty") +
                " is not a serial device."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tip(dlg, c.port).toStdString(), c.tip);
    }
    // Without a mapping COMn is the n-th serial port of the machine.
    EXPECT_TRUE(Tip(dlg, 10).startsWith("COM10 opens /dev/ttyS9.\n")) << Tip(dlg, 10).toStdString();

    // An adapter plugged in while the dialog is open: the tip says so the
    // next time the pointer rests on the radio.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    sim::PtyCamera plugged(sim::CameraConfig{});
    MapPort(2, plugged.SlavePath());
    Hover(dlg, 2);
    EXPECT_EQ(Tip(dlg, 2).toStdString(), "COM2 opens " + plugged.SlavePath() + ".\n" +
                                             plugged.SlavePath() +
                                             " is there, and you may open it.");

    // The dialog with the tip as the operator sees it; the tip goes away by
    // itself, so it is taken at once.
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible()) {
            tip = w;
        }
    }
    ASSERT_NE(tip, nullptr) << "the tip is shown";
    QImage picture = dlg.grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawPixmap(tip->pos() - dlg.geometry().topLeft(), tip->grab());
    }
    const QString dir = QStringLiteral(WXLM_SCREENS_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(picture.save(QDir(dir).filePath("select-port-tip.png")));
}

TEST_F(ConnectionHelp, ABoxForAPortThatWillNotOpenKeepsItsTextAndSaysWhyInItsDetails) {
    sim::PtyCamera camera(sim::CameraConfig{});
    MapPort(4, camera.SlavePath());
    CComm holder;
    ASSERT_TRUE(holder.Open(4, 9600, 8, 0, 0).Ok());
    MapPort(2, File("ttyUSB0"));
    MapPort(3, File("not-a-tty"));
    struct Case {
        int port;
        std::string detail;
    };
    const Case cases[] = {
        {2, File("ttyUSB0") + " does not exist."},
        {3, File("not-a-tty") + " is not a serial device."},
        // Held here; another program holding it is named in the platform's tests.
        {4, camera.SlavePath() + " is in use by another program."},
    };
    CMessageBoxRecorder boxes;
    for (const Case& c : cases) {
        boxes.Clear();
        EXPECT_EQ(session.ConnectPort(c.port, 9600).Code(), kErrCannotOpen);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, QString(kCannotOpen));
        EXPECT_EQ(boxes.Boxes()[0].detail.toStdString(), c.detail);
        EXPECT_EQ(boxes.Boxes()[0].Icon(), unsigned(MB_ICONERROR));
    }
    // A failure the code says all about has no details.
    ASSERT_EQ(session.ConnectPort(11, 9600).Code(), kErrPortNumber);
    EXPECT_EQ(boxes.Boxes().back().detail, QString());
}

TEST_F(ConnectionHelp, AnUnreadableDeviceNamesWhoMayOpenIt) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root opens any device whatever its permissions; the words for a "
                        "refused user are checked from the facts in the platform's tests";
    }
    sim::PtyCamera camera(sim::CameraConfig{});
    ASSERT_EQ(chmod(camera.SlavePath().c_str(), 0), 0);
    MapPort(5, camera.SlavePath());
    CSelect dlg(session);
    dlg.Create();
    const QString prefix = QString::fromStdString(camera.SlavePath() + " may be opened only by");
    EXPECT_TRUE(Tip(dlg, 5).contains("\n" + prefix)) << Tip(dlg, 5).toStdString();
    CMessageBoxRecorder boxes;
    EXPECT_EQ(session.ConnectPort(5, 9600).Code(), kErrCannotOpen);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QString(kCannotOpen));
    EXPECT_TRUE(boxes.Boxes()[0].detail.startsWith(prefix))
        << boxes.Boxes()[0].detail.toStdString();
}

TEST_F(ConnectionHelp, TheDetailsWaitBehindShowDetails) {
    MapPort(6, File("ttyUSB0"));
    QString text, detail;
    WhenShown<QMessageBox> look([&](QMessageBox& box) {
        text = box.text();
        detail = box.detailedText();
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
            if (button->text().startsWith("Show Details")) {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        const QString dir = QStringLiteral(WXLM_SCREENS_DIR);
        ASSERT_TRUE(QDir().mkpath(dir));
        EXPECT_TRUE(box.grab().save(QDir(dir).filePath("error-details.png")));
        box.button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(session.ConnectPort(6, 9600).Code(), kErrCannotOpen);
    ASSERT_TRUE(look.Ran());
    EXPECT_EQ(text, QString(kCannotOpen));
    EXPECT_EQ(detail.toStdString(), File("ttyUSB0") + " does not exist.");
}

}  // namespace
