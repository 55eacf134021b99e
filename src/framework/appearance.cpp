/*
 * Maps the program's palette choices to the names kept in preferences and to QPalette values
 * applied to the whole application. One table ties names to palettes, so FromName and Name are
 * inverses and NameList keeps the table's order. Colours gives the desktop's first-seen palette,
 * Fusion's standard palette, or one built from a colour table. Apply installs the program's style
 * once and then sets the chosen palette. Stored falls back to the system palette for any name the
 * table lacks.
 */
#include "framework/appearance.h"

#include <QApplication>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <iterator>
#include <memory>

#include "framework/preferences.h"
#include "framework/visible_style.h"

namespace {

// Store writes and Stored reads the palette name under this section and key.
const QString kSection = QStringLiteral("Appearance");
const QString kKey = QStringLiteral("Palette");

struct NameRow {
    CAppearance::Palette palette;
    const char* name;
};
// Matching is exact and case-sensitive: "Dark" does not match "dark".
constexpr NameRow kNames[] = {
    {CAppearance::Palette::kSystem, "system"},
    {CAppearance::Palette::kLight, "light"},
    {CAppearance::Palette::kDark, "dark"},
    {CAppearance::Palette::kContrast, "contrast"},
};

// One colour of a palette: for every group, or for the disabled one.
struct ColourRow {
    bool disabled;
    QPalette::ColorRole role;
    QRgb rgb;
};

// Grey on near-black, the text a little softer than white. Disabled text
// still stands out from the window by 3:1.
constexpr ColourRow kDark[] = {
    {false, QPalette::Window, 0x2d2d30},
    {false, QPalette::WindowText, 0xdcdcdc},
    {false, QPalette::Base, 0x1e1e1e},
    {false, QPalette::AlternateBase, 0x2d2d30},
    {false, QPalette::ToolTipBase, 0x3c3c40},
    {false, QPalette::ToolTipText, 0xdcdcdc},
    {false, QPalette::PlaceholderText, 0x969696},
    {false, QPalette::Text, 0xdcdcdc},
    {false, QPalette::Button, 0x37373a},
    {false, QPalette::ButtonText, 0xdcdcdc},
    {false, QPalette::BrightText, 0xff6464},
    {false, QPalette::Light, 0x505054},
    {false, QPalette::Midlight, 0x414144},
    {false, QPalette::Mid, 0x28282a},
    {false, QPalette::Dark, 0x19191b},
    {false, QPalette::Shadow, 0x000000},
    // Stands out from the window by 3:1 as a focus frame, and white text
    // on it still reads.
    {false, QPalette::Highlight, 0x2a82da},
    {false, QPalette::HighlightedText, 0xffffff},
    {false, QPalette::Link, 0x6eaaff},
    {false, QPalette::LinkVisited, 0xb48cff},
    {true, QPalette::WindowText, 0x808080},
    {true, QPalette::Text, 0x808080},
    {true, QPalette::ButtonText, 0x808080},
    {true, QPalette::Highlight, 0x3c3c40},
    {true, QPalette::HighlightedText, 0x808080},
};

// White on black, the selection black on yellow.
constexpr ColourRow kContrast[] = {
    {false, QPalette::Window, 0x000000},
    {false, QPalette::WindowText, 0xffffff},
    {false, QPalette::Base, 0x000000},
    {false, QPalette::AlternateBase, 0x1a1a1a},
    {false, QPalette::ToolTipBase, 0x000000},
    {false, QPalette::ToolTipText, 0xffffff},
    {false, QPalette::PlaceholderText, 0xc0c0c0},
    {false, QPalette::Text, 0xffffff},
    {false, QPalette::Button, 0x000000},
    {false, QPalette::ButtonText, 0xffffff},
    {false, QPalette::BrightText, 0xffff00},
    {false, QPalette::Light, 0xffffff},
    {false, QPalette::Midlight, 0xc0c0c0},
    {false, QPalette::Mid, 0x808080},
    {false, QPalette::Dark, 0xffffff},
    {false, QPalette::Shadow, 0xffffff},
    {false, QPalette::Highlight, 0xffff00},
    {false, QPalette::HighlightedText, 0x000000},
    {false, QPalette::Link, 0x00ffff},
    {false, QPalette::LinkVisited, 0xff80ff},
    {true, QPalette::WindowText, 0x8c8c8c},
    {true, QPalette::Text, 0x8c8c8c},
    {true, QPalette::ButtonText, 0x8c8c8c},
    {true, QPalette::Highlight, 0x404040},
    {true, QPalette::HighlightedText, 0xffffff},
};

// Starts from a default QPalette, so any role no row names keeps Qt's default. Rows apply in table
// order, and a role's disabled row must follow its all-groups row; otherwise setColor for all
// groups would overwrite the Disabled group again.
template <size_t N>
QPalette Build(const ColourRow (&rows)[N]) {
    QPalette palette;
    for (const ColourRow& row : rows) {
        if (row.disabled) {
            palette.setColor(QPalette::Disabled, row.role, QColor(row.rgb));
        } else {
            palette.setColor(row.role, QColor(row.rgb));
        }
    }
    return palette;
}

// The desktop's palette as it was before the program set one of its own.
const QPalette& DesktopPalette() {
    // A function-local static, copied on the first call only; later calls return that copy even
    // after QApplication::setPalette has changed the application's palette.
    static const QPalette desktop = QApplication::palette();
    return desktop;
}

}  // namespace

std::optional<CAppearance::Palette> CAppearance::FromName(const QString& name) {
    for (const NameRow& row : kNames) {
        if (name == QLatin1String(row.name)) {
            return row.palette;
        }
    }
    return std::nullopt;
}

QString CAppearance::Name(Palette palette) {
    for (const NameRow& row : kNames) {
        if (row.palette == palette) {
            return QLatin1String(row.name);
        }
    }
    return QString();
}

QString CAppearance::NameList() {
    QStringList names;
    for (const NameRow& row : kNames) {
        names << QLatin1String(row.name);
    }
    // With the four table names this gives "system, light, dark or contrast".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QPalette CAppearance::Colours(Palette palette) {
    switch (palette) {
        case Palette::kSystem:
            return DesktopPalette();
        case Palette::kLight: {
            // The look the program had on a desktop without a theme.
            const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
            return fusion->standardPalette();
        }
        case Palette::kDark:
            return Build(kDark);
        case Palette::kContrast:
            return Build(kContrast);
    }
    // Reached only by a value that is none of the four enumerators.
    return DesktopPalette();
}

void CAppearance::Apply(Palette palette) {
    // Taken before anything changes it.
    DesktopPalette();
    // The style is replaced only when it is not already a CVisibleStyle, so repeated Apply calls
    // reuse the one installed.
    if (dynamic_cast<CVisibleStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new CVisibleStyle);
    }
    QApplication::setPalette(Colours(palette));
}

CAppearance::Palette CAppearance::Stored(const CPreferences& prefs) {
    // Any name not in the table, an empty one included, gives kSystem.
    return FromName(prefs.GetString(kSection, kKey)).value_or(Palette::kSystem);
}

void CAppearance::Store(CPreferences& prefs, Palette palette) {
    prefs.WriteString(kSection, kKey, Name(palette));
}
