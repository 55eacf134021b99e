#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include "dialogs/manual.h"
#include "dialogs/port.h"
#include "dialogs/primitive.h"
#include "eng_fixture.h"
#include "glyph_check.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

// Pictures of the engineering windows as the operator sees them against the
// simulated camera, saved to build/screens/ for a look; and a check that no
// caption, Japanese or not, is drawn as the empty boxes of missing glyphs.
namespace {

using namespace res;

// The text a control shows, whatever kind it is.
QString Shown(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        return b->text();
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        return l->text();
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        return g->title();
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        return e->text();
    }
    return QString();
}

// Checks every caption of the window and saves its picture as name.png.
void Picture(CDialog& dlg, const QString& name) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    int captions = 0;
    for (const CControlSet::Control& c : dlg.Controls().Controls()) {
        const QString text = Shown(c.widget).remove(QLatin1Char('&'));
        if (!text.isEmpty()) {
            ++captions;
            EXPECT_TRUE(DrawsEveryCharacter(c.widget->font(), text)) << text.toStdString();
        }
        // What the keyboard reaches, a screen reader can name. A hidden
        // control is reached by neither.
        if (c.widget->focusPolicy() != Qt::NoFocus && !c.widget->isHidden()) {
            EXPECT_FALSE(dlg.Controls().AccessibleName(c.id).isEmpty()) << c.id;
        }
    }
    EXPECT_GT(captions, 0);
    const QImage picture = dlg.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    const QString dir = QStringLiteral(WXLM_SCREENS_DIR);
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(picture.save(QDir(dir).filePath(name + ".png")));
}

using Screens = EngTest;

TEST_F(Screens, SerialPort) {
    ASSERT_EQ(app->Session().ConnectPort(1, 19200), 0);
    WhenShown<CPort> play([](CPort& dlg) { Picture(dlg, "port"); });
    app->RouteCommand(ID_SERIAL_PORT);
    EXPECT_TRUE(play.Ran());
}

TEST_F(Screens, ManualCommand) {
    cam->Core().SetRaw(1, 0x01, 0x24, {0x80, 0, 0});
    WhenShown<CManual> play([](CManual& dlg) {
        TypeInto(dlg.GetDlgItem(manual::IDC_TRANSMISSION), "01ff8124000000");
        Click(dlg, manual::IDC_READ);
        Picture(dlg, "manual");
    });
    app->RouteCommand(ID_MANUAL_COMMAND);
    EXPECT_TRUE(play.Ran());
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

TEST_F(Screens, CommandMenu) {
    cam->Core().SetRaw(0, 0x04, 0x05, {0x12, 0x34, 0x56});
    app->RouteCommand(ID_COMMAND_MENU);
    CPrimitive* menu = doc->CommandMenu();
    ASSERT_NE(menu, nullptr);
    Click(*menu, primitive::IDC_AFE);
    Click(*menu, primitive::IDC_READ_FIRST + 5);
    TypeInto(menu->GetDlgItem(primitive::IDC_DATA_FIRST + 6), "beef");
    Picture(*menu, "command-menu");
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().join("|").toStdString();
}

}  // namespace
