#pragma once

#include <QColor>
#include <QProxyStyle>

class QPalette;

// Fusion, with the indicators that carry a setting drawn so that they show
// in any palette: radio circles, check boxes, the troughs and thumbs of
// scroll bars and sliders, and the edges of edit fields. Fusion derives their outlines from the
// window colour, so on a black window they are black and on a dark grey one they are nearly so.
// Here their outlines are a mix of the window's text over the window, strong enough to stand out
// from the window by at least 3:1.
class CVisibleStyle : public QProxyStyle {
public:
    CVisibleStyle();

    // The contrast ratio of two colours, from 1 (the same) to 21 (black and
    // white), as the accessibility guidelines define it.
    static double Contrast(const QColor& a, const QColor& b);
    // The outline of an indicator on the window of the palette's group.
    static QColor Outline(const QPalette& palette, QPalette::ColorGroup group);
    // A scroll bar's or slider's trough, and the thumb that moves in it.
    static QColor Trough(const QPalette& palette, QPalette::ColorGroup group);
    static QColor Thumb(const QPalette& palette, QPalette::ColorGroup group, bool active);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

private:
    void DrawRadio(const QStyleOption* option, QPainter* painter) const;
    void DrawCheck(const QStyleOption* option, QPainter* painter) const;
    void DrawEditFrame(const QStyleOption* option, QPainter* painter) const;
    void DrawScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                       const QWidget* widget) const;
    void DrawSlider(const QStyleOptionComplex* option, QPainter* painter,
                    const QWidget* widget) const;
};
