#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>

#include "dialogs/manual.h"
#include "eng_fixture.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {

using namespace res;
using namespace res::manual;

QLineEdit* Box(CManual& dlg, int id) {
    return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
}

// Messages the camera took, less the read-back of every setting that
// follows each closing of the window.
std::vector<std::string> Typed(const sim::CameraCore& core) {
    std::vector<std::string> out = SettingMessages(core);
    if (out.size() >= 76 && out[out.size() - 76] == "01FF8102000000") {
        out.resize(out.size() - 76);
    }
    return out;
}

class ManualTest : public EngTest {
protected:
    // Opens the window through its menu command and plays steps on it.
    void Open(std::function<void(CManual&)> steps) {
        WhenShown<CManual> play(std::move(steps));
        app->RouteCommand(ID_MANUAL_COMMAND);
        ASSERT_TRUE(play.Ran());
    }
};

TEST_F(ManualTest, ReadShowsTheReplyAndSendClearsIt) {
    cam->Core().SetRaw(1, 0x01, 0x23, {0xAB, 0xCD, 0x0E});
    Open([&](CManual& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QString("Manual Command"));
        EXPECT_EQ(dlg.focusWidget(), Box(dlg, IDC_TRANSMISSION));
        TypeInto(Box(dlg, IDC_TRANSMISSION), "01ff8123000000");
        // Typed in lower case, shown and sent in upper case.
        EXPECT_EQ(Box(dlg, IDC_TRANSMISSION)->text(), QString("01FF8123000000"));
        Click(dlg, IDC_READ);
        EXPECT_EQ(Box(dlg, IDC_RECEIVED)->text(), QString("ABCD0E"));
        EXPECT_TRUE(Box(dlg, IDC_RECEIVED)->isReadOnly());

        TypeInto(Box(dlg, IDC_TRANSMISSION), "01ff0123000000");
        Click(dlg, IDC_SEND);
        EXPECT_EQ(Box(dlg, IDC_RECEIVED)->text(), QString());
        Click(dlg, IDOK);
    });
    EXPECT_EQ(Typed(cam->Core()), (std::vector<std::string>{"01FF8123000000", "01FF0123000000"}));
    EXPECT_EQ(cam->Core().GetHex(1, 0x01, 0x23), "000000");
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

TEST_F(ManualTest, FailuresShowTheErrorBoxAndLeaveTheReplyEmpty) {
    struct Case {
        const char* what;
        const char* faults;
        const char* typed;
        int button;
        const char* box;
    };
    const Case cases[] = {
        {"silent camera, Read", "silent", "01FF8123000000", IDC_READ,
         "ERROR - Communication time out detected.\nCheck the connection.\n\nCheck the cable and "
         "the camera's power; Ctrl+L chooses another port."},
        {"silent camera, Send", "silent", "01FF0123000100", IDC_SEND,
         "ERROR - Communication time out detected.\nCheck the connection.\n\nCheck the cable and "
         "the camera's power; Ctrl+L chooses another port."},
        {"refused frame", "", "NOT A COMMAND", IDC_SEND,
         "ERROR - Unexpected character received from camera unit."},
        {"23 characters", "", "01FF0123000000000000000", IDC_SEND,
         "ERROR - Illegal message size of transmission data. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->Core().SetRaw(1, 0x01, 0x23, {0x12, 0x34, 0x56});
        boxes.Clear();
        Open([&](CManual& dlg) {
            TypeInto(Box(dlg, IDC_TRANSMISSION), "01FF8123000000");
            Click(dlg, IDC_READ);
            ASSERT_EQ(Box(dlg, IDC_RECEIVED)->text(), QString("123456"));
            std::string error;
            ASSERT_TRUE(cam->Core().SetFaults(c.faults, &error)) << error;
            // Put in directly: 23 characters are more than the box shows.
            Box(dlg, IDC_TRANSMISSION)->setText(c.typed);
            Click(dlg, c.button);
            EXPECT_EQ(Box(dlg, IDC_RECEIVED)->text(), QString());
            EXPECT_EQ(BoxTexts(), QStringList{c.box});
            ASSERT_TRUE(cam->Core().SetFaults("", &error)) << error;
            // The window stays for the next try.
            EXPECT_TRUE(dlg.isVisible());
            Click(dlg, IDOK);
        });
    }
}

TEST_F(ManualTest, AnEmptyMessageGoesOutAsStxEtxFA) {
    Open([&](CManual& dlg) { Click(dlg, IDC_SEND); });
    const auto frames = cam->Core().Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().message, "");
    EXPECT_TRUE(frames.front().checksumGood);
    // The bytes on the line, from the first STX the program sent. The last
    // ACK of the read before the window opened may reach the camera late, so
    // anything ahead of that STX is not this message.
    std::vector<uint8_t> sent;
    for (const sim::WireByte& b : cam->Core().WireLog()) {
        if (!b.fromCamera && b.value != 0x05 && (!sent.empty() || b.value == 0x02)) {
            sent.push_back(b.value);
        }
    }
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(sent.begin(), sent.begin() + 4),
              (std::vector<uint8_t>{0x02, 0x03, 'F', 'A'}));
}

TEST_F(ManualTest, TheMessageBoxHoldsOnlyWhatItShows) {
    Open([&](CManual& dlg) {
        QLineEdit* box = Box(dlg, IDC_TRANSMISSION);
        QTest::keyClicks(box, QString(60, QLatin1Char('0')));
        const int kept = box->text().size();
        EXPECT_GT(kept, 14);
        EXPECT_LT(kept, 60);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->width());
        // A further character is refused, not scrolled in.
        QTest::keyClick(box, Qt::Key_1);
        EXPECT_EQ(box->text(), QString(kept, QLatin1Char('0')));
    });
}

// However the window ends, nothing typed is sent and every setting is read
// back from the camera.
TEST_F(ManualTest, EveryWayOutReadsTheCameraBackAndSendsNothing) {
    // EXIT is the window's OK button; Enter goes into the transmission box.
    for (WayOut end : {WayOut::kOkButton, WayOut::kEnter, WayOut::kEscape, WayOut::kCloseBox}) {
        SCOPED_TRACE(int(end));
        cam->Core().ClearRecord();
        doc->SetModifiedFlag(false);
        Open([&](CManual& dlg) {
            TypeInto(Box(dlg, IDC_TRANSMISSION), "01FF0123000100");
            Leave(dlg, end, Box(dlg, IDC_TRANSMISSION));
            EXPECT_FALSE(dlg.isVisible());
        });
        const auto messages = SettingMessages(cam->Core());
        ASSERT_EQ(messages.size(), 76u);
        EXPECT_EQ(messages.front(), "01FF8102000000");
        EXPECT_TRUE(doc->IsModified());
    }
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

TEST_F(ManualTest, UpAndDownRecallThisRunsMessagesWithoutSendingThem) {
    Open([&](CManual& dlg) {
        QLineEdit* box = Box(dlg, IDC_TRANSMISSION);
        TypeInto(box, "01FF8123000000");
        Click(dlg, IDC_READ);
        TypeInto(box, "01FF0123000100");
        Click(dlg, IDC_SEND);
        Click(dlg, IDC_SEND);  // the same again: one entry
        TypeInto(box, "01FF8124000000");
        Click(dlg, IDC_READ);
        Click(dlg, IDOK);
    });
    cam->Core().ClearRecord();
    Open([&](CManual& dlg) {
        QLineEdit* box = Box(dlg, IDC_TRANSMISSION);
        EXPECT_EQ(box->text(), QString());
        QTest::keyClicks(box, "00ff");
        struct Step {
            Qt::Key key;
            const char* shown;
        };
        const Step steps[] = {
            {Qt::Key_Up, "01FF8124000000"},   {Qt::Key_Up, "01FF0123000100"},
            {Qt::Key_Up, "01FF8123000000"},   {Qt::Key_Up, "01FF8123000000"},  // the oldest
            {Qt::Key_Down, "01FF0123000100"}, {Qt::Key_Down, "01FF8124000000"},
            {Qt::Key_Down, "00FF"},  // back to what was being typed
            {Qt::Key_Down, "00FF"},
        };
        for (const Step& s : steps) {
            QTest::keyClick(box, s.key);
            EXPECT_EQ(box->text(), QString(s.shown)) << s.shown;
        }
        EXPECT_TRUE(cam->Core().Frames().empty());
        // A recalled message is sent like a typed one and becomes the newest.
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Up);
        Click(dlg, IDC_SEND);
        TypeInto(box, "");
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(box->text(), QString("01FF0123000100"));
        Click(dlg, IDOK);
    });
    EXPECT_EQ(Typed(cam->Core()), std::vector<std::string>{"01FF0123000100"});
}

}  // namespace
