#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <cstdio>
#include <string>

#include "adjust_fixture.h"
#include "framework/appearance.h"
#include "glyph_check.h"
#include "indicator_contrast.h"
#include "palettes.h"
#include "resources/resource_ids.h"

namespace {

using namespace res::adjust;

// The width a control's caption needs to show whole.
int NeededWidth(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->frameWidth();
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        return box->fontMetrics().horizontalAdvance(box->title()) + 16;
    }
    return w->sizeHint().width();
}

// The window for each model after a READ && RESET and one measurement,
// saved as build/screens/adjust-<model>.png; and what can be checked of its
// layout without looking: every control inside the window and inside the
// group it belongs to, none over another, every caption whole and drawn in
// the Japanese face, every control with a name.
using AdjustPictureTest = AdjustTest;

TEST_F(AdjustPictureTest, EveryModelsWindowIsLaidOutClearly) {
    for (int model : {730, 410, 260}) {
        SCOPED_TRACE(model);
        StartCamera(model);
        OpenWindow();
        window->Controls().Button(IDC_READ_RESET)->click();
        boxes.Clear();  // the question before the reset
        window->Controls().SetText(IDC_SERIAL_EDIT, "12X34568");
        window->Controls().Button(IDC_LEVEL_DETECT)->click();
        for (int n = 0; n < 2; ++n) {
            window->OnTimer(0);
            window->OnTimer(1);
        }
        ASSERT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();

        const QRect inside = window->rect();
        const auto& controls = window->Controls().Controls();
        for (const CControlSet::Control& c : controls) {
            QWidget* w = c.widget;
            const QRect r = w->geometry();
            EXPECT_TRUE(inside.contains(r)) << c.id;
            if (c.kind != res::ControlKind::kGroupBox) {
                const QString name = window->Controls().AccessibleName(c.id);
                // A value text is read as what it shows; showing nothing, it
                // still says what it is.
                const bool emptyValue = window->Controls().Text(c.id).trimmed().isEmpty() &&
                                        !window->Controls().AccessibleDescription(c.id).isEmpty();
                EXPECT_FALSE(c.id != res::IDC_STATIC && name.trimmed().isEmpty() && !emptyValue)
                    << c.id;
            }
            const QString caption = window->Controls().Text(c.id);
            if (!caption.isEmpty() && c.kind != res::ControlKind::kEdit) {
                EXPECT_LE(NeededWidth(w), r.width()) << caption.toStdString();
                EXPECT_TRUE(DrawsEveryCharacter(w->font(), caption)) << caption.toStdString();
            }
            for (const CControlSet::Control& other : controls) {
                if (&other == &c) {
                    continue;
                }
                const QRect o = other.widget->geometry();
                if (other.kind == res::ControlKind::kGroupBox) {
                    // A control meeting a group lies wholly inside it.
                    if (c.kind != res::ControlKind::kGroupBox && o.intersects(r)) {
                        EXPECT_TRUE(o.contains(r)) << c.id << " in group " << other.id;
                    }
                } else if (c.kind != res::ControlKind::kGroupBox) {
                    EXPECT_FALSE(o.intersects(r))
                        << c.id << " over " << other.id << " " << caption.toStdString();
                }
            }
        }

        const QImage picture = window->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        QDir().mkpath(ADJUST_SCREEN_DIR);
        EXPECT_TRUE(
            picture.save(QDir(ADJUST_SCREEN_DIR).filePath(QString("adjust-%1.png").arg(model))));
        // The same window in a dark desktop's colours.
        window->setPalette(DarkPalette());
        EXPECT_TRUE(window->grab().toImage().save(
            QDir(ADJUST_SCREEN_DIR).filePath(QString("adjust-%1-dark.png").arg(model))));
        StopCamera();
    }
}

// The window in the program's three palettes after a READ && RESET and a
// WRITE: every radio circle, check box, scroll bar and slider stands out by
// 3:1, and the status line says how WRITE ended. The pictures are kept as
// build/screens/adjust-730-<palette>.png.
TEST_F(AdjustPictureTest, TheIndicatorsShowInEveryPalette) {
    for (const char* name : {"light", "dark", "contrast"}) {
        SCOPED_TRACE(name);
        CAppearance::Apply(*CAppearance::FromName(name));
        StartCamera(730);
        OpenWindow();
        window->Controls().Button(IDC_READ_RESET)->click();
        window->Controls().Button(IDC_SEVEN_DIGIT)->click();
        window->Controls().SetText(IDC_SERIAL_EDIT, "7654321");
        window->Controls().Button(IDC_WRITE_SERIAL)->click();
        boxes.Clear();
        EXPECT_TRUE(window->Outcome().startsWith("WRITE done")) << window->Outcome().toStdString();
        const QImage picture = window->grab().toImage();
        QDir().mkpath(ADJUST_SCREEN_DIR);
        EXPECT_TRUE(
            picture.save(QDir(ADJUST_SCREEN_DIR).filePath(QString("adjust-730-%1.png").arg(name))));
        const std::vector<indicator::Finding> found = indicator::Measure(window.get(), picture);
        // Seven bars, five sliders, two check boxes, two radios.
        EXPECT_EQ(found.size(), 7u * 2 + 5u * 2 + 2u + 2u);
        for (const indicator::Finding& f : found) {
            EXPECT_TRUE(f.Seen()) << f.what.toStdString() << ": " << f.seen << " of " << f.needed
                                  << " pixels at 3:1, best " << f.best;
        }
        StopCamera();
        std::remove("WX-LM730_AdjustData.csv");
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
}

}  // namespace
