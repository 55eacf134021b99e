/*
 * Builds two palettes afresh on each call and returns them by value; neither function reads or
 * changes the application's palette.
 */
#pragma once

#include <QColor>
#include <QPalette>

// The desktops the windows' pictures are taken on besides the default
// light one: a dark theme and a high-contrast one.
inline QPalette DarkPalette() {
    // Starts from a default-constructed QPalette, so any role not set below keeps whatever that
    // palette gives it.
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    p.setColor(QPalette::Text, QColor(220, 220, 220));
    p.setColor(QPalette::Button, QColor(55, 55, 58));
    p.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    p.setColor(QPalette::Highlight, QColor(38, 110, 190));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(130, 130, 130));
    // Comes after the calls without a group, because those write their color into every group,
    // Disabled included, and would overwrite this one.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 110, 110));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 110, 110));
    return p;
}

inline QPalette HighContrastPalette() {
    // QPalette(Qt::black) derives every role from black as the button color, so roles not set
    // below come out as shades of black.
    QPalette p(Qt::black);
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(255, 255, 0));
    p.setColor(QPalette::HighlightedText, Qt::black);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor(140, 140, 140));
    }
    return p;
}
