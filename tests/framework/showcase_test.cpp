/*
 * Builds and shows a CDialog from two templates that share one control list but differ in face and
 * point size. It checks that every caption in the list draws with the dialog's font, and grabs a
 * picture of each dialog. A second test checks the font CControlSet derives from a template: its
 * point size comes from the template, and only the Japanese face is mapped to an installed family
 * whose name starts with IPA.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <iterator>

#include "framework/control_set.h"
#include "framework/dialog.h"
#include "glyph_check.h"
#include "resources/dialog_template.h"

// Every kind of control a template can hold, captioned in Latin letters,
// half-width katakana and kanji, once in the Western dialog face and once in
// the Japanese one. Set WXLM_SHOT_DIR to a folder to keep the pictures.
namespace {

using C = res::ControlKind;

// Each row gives kind, identifier and caption, then four layout numbers and the style flags. Rows
// with no caption, such as the bars, the up-down and the icon, are skipped by the caption check.
constexpr res::ControlTemplate kEveryKind[] = {
    {C::kGroupBox, 200, "ﾓｰﾄﾞ", 7, 7, 60, 46, 0},
    {C::kRadio, 201, "FPGA", 12, 19, 45, 10, res::kGroup | res::kTabStop},
    {C::kRadio, 202, "EEPROM", 12, 32, 45, 10, 0},
    {C::kGroupBox, 203, "ｱﾄﾞﾚｽ", 7, 56, 60, 46, res::kGroup},
    {C::kPushLikeRadio, 204, "ｺﾓﾝ", 12, 67, 45, 12, res::kGroup | res::kTabStop},
    {C::kPushLikeRadio, 205, "00-1F", 12, 83, 45, 12, 0},
    {C::kGroupBox, 206, "全ﾃﾞｰﾀ", 7, 105, 60, 46, res::kGroup},
    {C::kPushButton, 207, "読み出し", 12, 116, 45, 12, res::kTabStop},
    {C::kPushButton, 208, "書き込み", 12, 132, 45, 12, res::kTabStop},
    {C::kStatic, 209, "ｱﾄﾞﾚｽ", 75, 10, 30, 8, 0},
    {C::kStatic, 210, "ﾃﾞｰﾀ", 105, 10, 30, 8, 0},
    {C::kEdit, 211, "1A", 75, 20, 25, 12, res::kBorder | res::kAlignRight | res::kUpperCase},
    {C::kEdit, 212, "3F", 105, 20, 25, 12, res::kBorder | res::kAlignRight | res::kUpperCase},
    {C::kPushButton, 213, "W", 133, 20, 16, 12, 0},
    {C::kEdit, 214, "00FF8210000000", 75, 36, 90, 12, res::kBorder | res::kReadOnly},
    {C::kCheckBox, 215, "INDICATE AREA", 75, 52, 70, 10, 0},
    {C::kPushLikeCheckBox, 216, "LEVEL DETECT START", 75, 65, 90, 14, 0},
    {C::kStatic, 217, "GAINLEVEL", 75, 84, 40, 8, 0},
    {C::kStatic, 218, " 12.0288 dB", 118, 83, 47, 10, res::kSunken | res::kAlignRight},
    {C::kHScrollBar, 219, nullptr, 75, 95, 90, 10, 0},
    {C::kTrackbar, 220, nullptr, 75, 108, 90, 15, 0},
    {C::kEdit, 221, "12X34567", 75, 128, 50, 12, res::kBorder},
    {C::kUpDown, 222, nullptr, 125, 128, 10, 12, 0},
    {C::kIcon, 223, nullptr, 140, 126, 20, 20, 0},
    {C::kVScrollBar, 224, nullptr, 170, 10, 10, 90, 0},
    {C::kStatic, 225, "Static", 165, 104, 25, 10, res::kAlignCenter},
    {C::kDefPushButton, 1, "CLOSE", 150, 150, 40, 14, res::kTabStop},
};

// The two templates differ only in identifier, title, face and point size. The identifier also
// names the saved picture, so kWestern gives every-control-9004.png.
constexpr res::DialogTemplate kWestern = {9004,
                                          "Every control",
                                          200,
                                          170,
                                          "MS Sans Serif",
                                          8,
                                          res::kModalFrame | res::kCaption | res::kSysMenu,
                                          kEveryKind,
                                          std::size(kEveryKind)};
constexpr res::DialogTemplate kJapanese = {9005,
                                           "ADJUST",
                                           200,
                                           170,
                                           "ＭＳ Ｐゴシック",
                                           9,
                                           res::kModalFrame | res::kCaption | res::kSysMenu,
                                           kEveryKind,
                                           std::size(kEveryKind)};

TEST(Showcase, JapaneseCaptionsDrawAsTextInBothFaces) {
    for (const res::DialogTemplate* tmpl : {&kWestern, &kJapanese}) {
        CDialog dlg(*tmpl);
        dlg.Create();
        dlg.show();
        // Waiting until the window is exposed makes the font and the grab those of a window that
        // has actually been drawn.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        for (const res::ControlTemplate& c : kEveryKind) {
            if (c.caption != nullptr) {
                // The failure message names the face and the caption that did not draw.
                EXPECT_TRUE(DrawsEveryCharacter(dlg.font(), QString::fromUtf8(c.caption)))
                    << tmpl->fontName << " " << c.caption;
            }
        }
        const QImage picture = dlg.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        const QString dir = qEnvironmentVariable("WXLM_SHOT_DIR");
        // With WXLM_SHOT_DIR unset or empty, nothing is written.
        if (!dir.isEmpty()) {
            picture.save(QDir(dir).filePath(QString("every-control-%1.png").arg(tmpl->id)));
        }
    }
}

TEST(Showcase, AJapaneseTemplateFaceGetsAnInstalledJapaneseFamily) {
    const QFont font = CControlSet::TemplateFont(kJapanese);
    // 9 is the point size the Japanese template asks for.
    EXPECT_EQ(font.pointSize(), 9);
    // The family actually resolved is printed on failure, since it depends on the fonts installed
    // on the machine.
    EXPECT_TRUE(QFontInfo(font).family().startsWith("IPA"))
        << QFontInfo(font).family().toStdString();
    // A Western face keeps the desktop's own.
    EXPECT_FALSE(QFontInfo(CControlSet::TemplateFont(kWestern)).family().startsWith("IPA"));
}

}  // namespace
