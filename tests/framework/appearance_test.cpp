#include "framework/appearance.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <iterator>

#include "framework/control_set.h"
#include "framework/dialog.h"
#include "framework/preferences.h"
#include "indicator_contrast.h"
#include "palettes.h"
#include "resources/dialog_template.h"

namespace {

using C = res::ControlKind;
using Palette = CAppearance::Palette;

// Each indicator once set and once clear, the bars at their ends and in
// the middle, one of each disabled.
constexpr res::ControlTemplate kIndicators[] = {
    {C::kGroupBox, 300, "MODE", 7, 7, 70, 60, 0},
    {C::kRadio, 301, "OFF", 12, 19, 50, 10, res::kGroup | res::kTabStop},
    {C::kRadio, 302, "ON", 12, 32, 50, 10, 0},
    {C::kRadio, 303, "AUTO", 12, 45, 50, 10, 0},
    {C::kCheckBox, 304, "INDICATE AREA", 85, 10, 80, 10, res::kTabStop},
    {C::kCheckBox, 305, "AUTO ADJUST", 85, 24, 80, 10, res::kTabStop},
    {C::kCheckBox, 306, "LOCKED", 85, 38, 80, 10, 0},
    {C::kHScrollBar, 307, nullptr, 7, 75, 150, 10, res::kTabStop},
    {C::kHScrollBar, 308, nullptr, 7, 90, 150, 10, 0},
    {C::kHScrollBar, 309, nullptr, 7, 105, 150, 10, 0},
    {C::kVScrollBar, 310, nullptr, 170, 7, 10, 110, 0},
    {C::kTrackbar, 311, nullptr, 7, 120, 150, 15, res::kTabStop},
    {C::kDefPushButton, 1, "CLOSE", 130, 145, 50, 14, res::kTabStop},
};

constexpr res::DialogTemplate kForm = {9010,
                                       "Indicators",
                                       190,
                                       165,
                                       "MS Sans Serif",
                                       8,
                                       res::kModalFrame | res::kCaption | res::kSysMenu,
                                       kIndicators,
                                       std::size(kIndicators)};

// The program's look for one test; the plain style and palette after it.
class AppearanceTest : public ::testing::Test {
protected:
    void TearDown() override {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
};

void Fill(CDialog& dlg) {
    CControlSet& c = dlg.Controls();
    c.SetChecked(302, true);
    c.SetChecked(304, true);
    c.Enable(306, false);
    for (int id : {307, 308, 309, 310, 311}) {
        c.SetScrollRange(id, 0, 100);
    }
    c.SetScrollPos(307, 0);
    c.SetScrollPos(308, 50);
    c.SetScrollPos(309, 100);
    c.SetScrollPos(310, 30);
    c.SetScrollPos(311, 70);
}

// Radio circles, check boxes, troughs and thumbs stand out by 3:1 in the
// program's three palettes, and in a dark and a high-contrast desktop's
// own palette as well, as "system" takes them. The pictures are kept for
// the eye as build/screens/indicators-<palette>.png.
TEST_F(AppearanceTest, EveryIndicatorStandsOutInEveryPalette) {
    struct Case {
        const char* name;
        Palette palette;
        QPalette desktop;  // for "system": the desktop's colours
    };
    const Case cases[] = {
        {"light", Palette::kLight, {}},
        {"dark", Palette::kDark, {}},
        {"contrast", Palette::kContrast, {}},
        {"desktop-dark", Palette::kSystem, DarkPalette()},
        {"desktop-contrast", Palette::kSystem, HighContrastPalette()},
    };
    QDir().mkpath(FRAMEWORK_SCREEN_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAppearance::Apply(c.palette);
        if (c.palette == Palette::kSystem) {
            QApplication::setPalette(c.desktop);
        }
        CDialog dlg(kForm);
        ASSERT_TRUE(dlg.Create());
        Fill(dlg);
        dlg.show();
        const QImage picture = dlg.grab().toImage();
        picture.save(QDir(FRAMEWORK_SCREEN_DIR).filePath(QString("indicators-%1.png").arg(c.name)));
        const std::vector<indicator::Finding> found = indicator::Measure(&dlg, picture);
        // Three radios, two check boxes, four bars and a slider, each with
        // its trough and thumb.
        EXPECT_EQ(found.size(), 3u + 2u + 2u * 5u);
        for (const indicator::Finding& f : found) {
            EXPECT_TRUE(f.Seen()) << f.what.toStdString() << ": " << f.seen << " of " << f.needed
                                  << " pixels at 3:1, best " << f.best;
        }
    }
}

// The light palette is the look the program had before it chose colours.
TEST_F(AppearanceTest, TheLightPaletteIsTheFamiliarOne) {
    const QPalette before = QApplication::style()->standardPalette();
    const QPalette light = CAppearance::Colours(Palette::kLight);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                     QPalette::Text, QPalette::Button, QPalette::Highlight}) {
        EXPECT_EQ(light.color(role), before.color(role)) << role;
    }
    CAppearance::Apply(Palette::kContrast);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST(AppearanceNames, NamesAndTheStoredChoice) {
    for (Palette p : {Palette::kSystem, Palette::kLight, Palette::kDark, Palette::kContrast}) {
        EXPECT_EQ(CAppearance::FromName(CAppearance::Name(p)), p);
    }
    for (const char* bad : {"", "Dark", "blue", "contrast "}) {
        EXPECT_FALSE(CAppearance::FromName(bad).has_value()) << bad;
    }
    EXPECT_EQ(CAppearance::NameList(), "system, light, dark or contrast");

    QTemporaryDir dir;
    CPreferences prefs(dir.filePath("prefs.ini"));
    EXPECT_EQ(CAppearance::Stored(prefs), Palette::kSystem);
    CAppearance::Store(prefs, Palette::kContrast);
    EXPECT_EQ(CAppearance::Stored(prefs), Palette::kContrast);
    // A name a later version may write is no palette here.
    prefs.WriteString("Appearance", "Palette", "sepia");
    EXPECT_EQ(CAppearance::Stored(prefs), Palette::kSystem);
}

}  // namespace
