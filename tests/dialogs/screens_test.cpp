#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>

#include "dialogs/manual.h"
#include "dialogs/port.h"
#include "dialogs/primitive.h"
#include "dialogs/select.h"
#include "eng_fixture.h"
#include "framework/appearance.h"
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

// Controls that share room on the window: neither is a frame drawn around
// the other.
bool Overlap(const CControlSet::Control& a, const CControlSet::Control& b) {
    if (a.kind == res::ControlKind::kGroupBox || b.kind == res::ControlKind::kGroupBox ||
        a.widget->isHidden() || b.widget->isHidden()) {
        return false;
    }
    return a.widget->geometry().intersects(b.widget->geometry());
}

// The room a control's caption takes: its text, and a radio's or check
// box's mark beside it.
int CaptionWidth(const CControlSet::Control& c) {
    const QString text = Shown(c.widget).remove(QLatin1Char('&'));
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        width = std::max(width, c.widget->fontMetrics().horizontalAdvance(line));
    }
    const QStyle* style = c.widget->style();
    if (c.kind == res::ControlKind::kRadio) {
        width += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, c.widget) +
                 style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, c.widget);
    } else if (c.kind == res::ControlKind::kCheckBox) {
        width += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c.widget) +
                 style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c.widget);
    }
    return width;
}

// Every control inside the window, no two on top of one another, every
// caption whole in its box, and every control inside the frame it sits in.
void ExpectLaidOut(CDialog& dlg) {
    const std::vector<CControlSet::Control>& controls = dlg.Controls().Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        const CControlSet::Control& c = controls[i];
        EXPECT_TRUE(dlg.rect().contains(c.widget->geometry())) << c.id;
        for (const CControlSet::Control& frame : controls) {
            const QRect box = frame.widget->geometry();
            if (frame.kind == res::ControlKind::kGroupBox &&
                c.kind != res::ControlKind::kGroupBox &&
                box.contains(c.widget->geometry().center())) {
                EXPECT_TRUE(box.contains(c.widget->geometry())) << c.id << " in " << frame.id;
            }
        }
        for (size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(Overlap(c, controls[j])) << c.id << " " << controls[j].id;
        }
        const QString text = Shown(c.widget).remove(QLatin1Char('&'));
        if (c.kind != res::ControlKind::kEdit && !text.isEmpty()) {
            EXPECT_LE(CaptionWidth(c), c.widget->width()) << text.toStdString();
        }
    }
}

using Screens = EngTest;

// The connection dialog with the network chosen, and then a COM port, in a
// light and a dark palette.
TEST_F(Screens, ConnectionDialog) {
    for (const auto palette : {CAppearance::Palette::kLight, CAppearance::Palette::kDark}) {
        const QString name = CAppearance::Name(palette);
        SCOPED_TRACE(name.toStdString());
        QApplication::setPalette(CAppearance::Colours(palette));
        CSelect dlg(app->Session());
        dlg.Create();
        dlg.show();
        Click(dlg, IDC_SEL_NETWORK);
        TypeInto(dlg.GetDlgItem(IDC_SEL_HOST), "ser2net-line3.plant.local");
        TypeInto(dlg.GetDlgItem(IDC_SEL_TCP_PORT), "65535");
        Click(dlg, IDC_SEL_RAW_TCP);
        ExpectLaidOut(dlg);
        Picture(dlg, "select-" + name);
        // And with its fields greyed, a COM port chosen.
        Click(dlg, IDC_SEL_COM1 + 2);
        Picture(dlg, "select-com-" + name);
    }
    QApplication::setPalette(CAppearance::Colours(CAppearance::Palette::kSystem));
}

TEST_F(Screens, SerialPort) {
    ASSERT_TRUE(app->Session().ConnectPort(1, 19200).Ok());
    WhenShown<CPort> play([](CPort& dlg) {
        ExpectLaidOut(dlg);
        Picture(dlg, "port");
    });
    app->RouteCommand(ID_SERIAL_PORT);
    EXPECT_TRUE(play.Ran());
}

// A port served over the network has a row of its own: its name is wide.
TEST_F(Screens, SerialPortOnTheNetwork) {
    static_cast<void>(
        app->Session().ConnectDevice("rfc2217://ser2net-line3.plant.local:65535", 38400));
    WhenShown<CPort> play([](CPort& dlg) {
        ExpectLaidOut(dlg);
        Picture(dlg, "port-network");
    });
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
