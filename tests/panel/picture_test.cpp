#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_frame.h"
#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/settings_file.h"
#include "framework/frame_wnd.h"
#include "framework/window_placement.h"
#include "palettes.h"
#include "panel/differences.h"
#include "panel_fixture.h"
#include "platform/atomic_file.h"
#include "session/camera_session.h"

namespace {

using namespace res::form;

// The mean colour of a widget's picture.
QColor MeanColour(QWidget* w) {
    const QImage image = w->grab().toImage();
    qint64 r = 0, g = 0, b = 0;
    const qint64 n = qint64(image.width()) * image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    }
    return n > 0 ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

int Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

class PictureTest : public PanelTest {
protected:
    void TearDown() override {
        QApplication::setPalette(QApplication::style()->standardPalette());
        PanelTest::TearDown();
    }
};

// A checked push-like button can be told from an unchecked one at a
// glance in every palette; the pictures are kept for the eye.
TEST_F(PictureTest, ChoicesShowInLightDarkAndHighContrastPalettes) {
    StartWith(kModelLM730);
    // The camera's own values: no control carries the mark of one not read.
    Hold({{kSetTriggerMode, 2},
          {kSetWhiteBalanceMode, 1},
          {kSetFlashVd, 1},
          {kSetDataBit, 0},
          {kSetVdFval, 1},
          {kSetHdLval, 0},
          {kSetTriggerPolarity, 0},
          {kSetTriggerSource, 1}});
    CFrameWnd* frame = app->MainFrame();
    frame->resize(static_cast<CMainFrame*>(frame)->FittingSize());
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QDir().mkpath(PANEL_SCREEN_DIR);
    const std::pair<const char*, QPalette> palettes[] = {
        {"light", QApplication::style()->standardPalette()},
        {"dark", DarkPalette()},
        {"contrast", HighContrastPalette()},
    };
    // Checked and unchecked buttons of the same size, side by side.
    const std::pair<int, int> pairs[] = {
        {IDC_TRIGGER_1TRIG, IDC_TRIGGER_FIXED},
        {IDC_WB_AWC, IDC_WB_ATW},
        {IDC_PIN12_FLASH, IDC_PIN12_OFF},
        {IDC_SYNC_FVAL, IDC_SYNC_VD},
    };
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        QApplication::processEvents();
        for (const auto& [on, off] : pairs) {
            ASSERT_TRUE(Checked(on));
            ASSERT_FALSE(Checked(off));
            EXPECT_GT(Distance(MeanColour(view->GetDlgItem(on)), MeanColour(view->GetDlgItem(off))),
                      60)
                << on;
        }
        EXPECT_TRUE(frame->grab().save(
            QStringLiteral(PANEL_SCREEN_DIR "/panel-730-%1.png").arg(QLatin1String(name))));
    }
}

// The comparison with a golden file, as the operator sees it: the file's
// choice and the differing bar framed, and the list of what differs, in a
// light and a dark palette. The pictures are kept for the eye; the frame
// must stand out from the form around it in both.
TEST_F(PictureTest, TheComparisonReadsInLightAndDarkPalettes) {
    StartWith(kModelLM730);
    Show({{kSetTriggerMode, 4}, {kSetGainLevel, 12}, {kSetShutterSpeed, 2}});
    CSettingsFile::Values golden = CSettingsFile::ValuesOf(app->Session().Image());
    golden[kSetTriggerMode] = 2;
    golden[kSetGainLevel] = 128;
    golden[kSetShutterSpeed] = 1;
    golden[kSetConfiguration] = 1;
    QTemporaryDir dir;
    const QString path = dir.filePath("golden.wx");
    ASSERT_TRUE(platform::WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                              CSettingsFile::Encode(golden)));
    ASSERT_TRUE(view->CompareWith(path));
    CFrameWnd* frame = app->MainFrame();
    frame->resize(static_cast<CMainFrame*>(frame)->FittingSize());
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    view->ShowDifferences();
    QWidget* list = view->Differences();
    ASSERT_NE(list, nullptr);
    QDir().mkpath(PANEL_SCREEN_DIR);
    const std::pair<const char*, QPalette> palettes[] = {
        {"light", QApplication::style()->standardPalette()},
        {"dark", DarkPalette()},
    };
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        QApplication::processEvents();
        // The frame is drawn just outside the marked radio: there it
        // differs plainly from the form's own colour.
        QWidget* marked = Controls().Item(IDC_TRIGGER_1TRIG);
        const QImage form = view->Form()->grab().toImage();
        const QPoint left = marked->mapTo(view->Form(), QPoint(0, marked->height() / 2));
        int strongest = 0;
        for (int dx = 1; dx <= 3; ++dx) {
            strongest = std::max(strongest, Distance(form.pixelColor(left - QPoint(dx, 0)),
                                                     palette.color(QPalette::Window)));
        }
        EXPECT_GT(strongest, 120);
        EXPECT_TRUE(frame->grab().save(
            QStringLiteral(PANEL_SCREEN_DIR "/compare-730-%1.png").arg(QLatin1String(name))));
        EXPECT_TRUE(list->grab().save(
            QStringLiteral(PANEL_SCREEN_DIR "/differences-%1.png").arg(QLatin1String(name))));
    }
}

// The window opens showing the whole form where the screen has room for
// it, and inside the screen where it has not; its place is kept.
TEST_F(PictureTest, TheWindowFitsTheFormAndKeepsItsPlace) {
    StartWith(kModelLM730);
    auto* frame = static_cast<CMainFrame*>(app->MainFrame());
    const QRect available = CWindowPlacement::AvailableAt(frame->geometry().center());
    const QSize wanted = frame->FittingSize();
    const QSize size = frame->size();
    EXPECT_EQ(size.width(), std::min(wanted.width(), available.width()));
    EXPECT_EQ(size.height(), std::min(wanted.height(), available.height()));
    // The window shows while its first read runs, so the desktop has placed
    // it by now: it keeps the frame of its decorations on the screen, which
    // may push the window itself by the width of that frame.
    const QRect frameGeometry = frame->frameGeometry();
    const QRect inner = frame->geometry();
    const QMargins margins(inner.left() - frameGeometry.left(), inner.top() - frameGeometry.top(),
                           frameGeometry.right() - inner.right(),
                           frameGeometry.bottom() - inner.bottom());
    EXPECT_TRUE(available.marginsAdded(margins).contains(inner));
    auto* area = qobject_cast<QScrollArea*>(frame->centralWidget());
    ASSERT_NE(area, nullptr);
    // A screen too short for the form scrolls it up and down; when it is
    // wide enough for the form and that bar, the form never scrolls
    // sideways (a small screen at a large scale used to).
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const QSize form = area->widget()->size();
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    const int frames = 2 * area->frameWidth();
    const bool tall = form.height() + frames > area->height();
    if (form.width() + frames + (tall ? bar : 0) <= available.width()) {
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
            << "form " << form.width() << " px in a window of " << size.width() << " px";
    }
    if (wanted.width() <= available.width() && wanted.height() <= available.height()) {
        // Every control inside what the window shows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        const QRect shown = area->viewport()->rect();
        for (const CControlSet::Control& c : Controls().Controls()) {
            if (!c.widget->isHidden()) {
                const QRect r(c.widget->mapTo(area->viewport(), QPoint()), c.widget->size());
                EXPECT_TRUE(shown.contains(r)) << c.id;
            }
        }
    }

    // The operator moves and shrinks it; the next start opens it there.
    const QRect place(available.x() + 20, available.y() + 30, 500, 400);
    frame->setGeometry(place);
    app.reset();
    EXPECT_EQ(PrefsValue("Windows/Main"), QString("%1,%2,500,400").arg(place.x()).arg(place.y()));
    StartWith(kModelLM730);
    EXPECT_EQ(app->MainFrame()->geometry(), place);

    // A place off the screen (a monitor since unplugged) comes back inside.
    app.reset();
    SetPref("Windows/Main", QString("%1,%2,500,400").arg(available.right() + 3000).arg(10));
    StartWith(kModelLM730);
    EXPECT_TRUE(available.contains(app->MainFrame()->geometry()));
    EXPECT_EQ(app->MainFrame()->size(), QSize(500, 400));
}

TEST(WindowPlacement, FitMovesInsideAndCutsDownOnlyWhatItMust) {
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        QRect wanted;
        QRect fitted;
    };
    const Case cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},
        {{900, 700, 800, 600}, {480, 424, 800, 600}},
        {{-50, -20, 800, 600}, {0, 0, 800, 600}},
        {{10, 10, 1500, 1100}, {0, 0, 1280, 1024}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CWindowPlacement::Fit(c.wanted, screen), c.fitted) << c.wanted.x();
    }
}

}  // namespace
