#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>

// False when some character of text would be drawn as glyph 0, the empty box
// a font draws for a character it lacks, fallback fonts included. The
// pictures of the windows use it to prove that no caption, Japanese or not,
// comes out as boxes on a machine without the right font.
inline bool DrawsEveryCharacter(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty() && !text.isEmpty()) {
        return false;
    }
    for (const QGlyphRun& run : runs) {
        for (quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) {
                return false;
            }
        }
    }
    return true;
}
