#pragma once

#include <QPalette>
#include <QString>
#include <optional>

class CPreferences;

// How every window of the program looks: one style, and the palette the
// person chose. The style draws the indicators that carry a setting (radio
// circles, check boxes, scroll bars, sliders) so that they stand out in any
// palette. The palette is the desktop's own ("system"), or one of the
// program's: a light one like the desktop's default, a dark one, and a
// high-contrast one for a desktop that offers none.
class CAppearance {
public:
    enum class Palette { kSystem, kLight, kDark, kContrast };

    // "system", "light", "dark", "contrast"; none for any other text.
    static std::optional<Palette> FromName(const QString& name);
    static QString Name(Palette palette);
    // The names, for a usage message: "system, light, dark or contrast".
    static QString NameList();

    // The colours of a palette; for kSystem the desktop's.
    static QPalette Colours(Palette palette);

    // Puts the style and the palette in place for the whole program. Done
    // before the first window is made, so that every window starts with
    // them.
    static void Apply(Palette palette);

    // The choice kept in the preferences; kSystem when none is, or one this
    // program does not know.
    static Palette Stored(const CPreferences& prefs);
    static void Store(CPreferences& prefs, Palette palette);
};
