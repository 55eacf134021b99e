/*
 * Redraws a handful of Fusion's controls with colours picked for contrast, and leaves everything
 * else to Fusion. Channel and Luminance turn a colour into its relative luminance, and Contrast
 * compares two of them as a ratio. Mix blends two colours, and StandOut steps that blend until the
 * result clears kWanted against every colour it must sit on. Outline, Trough and Thumb build on
 * these helpers from the palette group that GroupOf picks. drawPrimitive and drawComplexControl
 * route the chosen elements to the Draw methods, and each of those saves the painter before it
 * changes it and restores it after.
 */
#include "framework/visible_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// A little above the 3:1 asked of an indicator, so that the edge of a
// curve, where the line covers a pixel only in part, still reaches it.
constexpr double kWanted = 3.2;

// Turns a 0–255 sRGB component into linear light, with a straight segment near black; 0 gives 0,
// 255 gives 1, and 128 gives about 0.216.
double Channel(double value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white gives 1 and black gives 0.
double Luminance(const QColor& c) {
    return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
}

// t = 0 gives from and t = 1 gives to; each channel is rounded, so a mix of 0 and 255 at 0.5 gives
// 128.
QColor Mix(const QColor& from, const QColor& to, double t) {
    auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

// The least mix of ink over paper, from start on, that stands out by the
// wanted ratio from each of the colours it lies on; ink itself when no mix
// does.
QColor StandOut(const QColor& paper, const QColor& ink, double start,
                std::initializer_list<QColor> against) {
    // Tries start, start + 0.05, and so on up to just under 1; with start 0.5 that is about ten
    // tries. An empty against list makes all_of true, so the mix at start comes back.
    for (double t = start; t < 1.0; t += 0.05) {
        const QColor c = Mix(paper, ink, t);
        if (std::all_of(against.begin(), against.end(), [&c](const QColor& a) {
                return CVisibleStyle::Contrast(c, a) >= kWanted;
            })) {
            return c;
        }
    }
    // Returned even when ink itself falls short of the ratio.
    return ink;
}

// An enabled option whose palette still reports Disabled is drawn as Active, so only the option's
// own state greys an indicator out.
QPalette::ColorGroup GroupOf(const QStyleOption* option) {
    if (!(option->state & QStyle::State_Enabled)) {
        return QPalette::Disabled;
    }
    return option->palette.currentColorGroup() == QPalette::Disabled
               ? QPalette::Active
               : option->palette.currentColorGroup();
}

// The square an indicator is drawn in, inset by half its line.
QRectF Square(const QRect& rect, qreal line) {
    // Taking one full line off the shorter side keeps a stroke centred on the edge inside the
    // rect; a 16×14 rect with a line of 2 gives a 12-pixel square.
    const qreal side = std::min(rect.width(), rect.height()) - line;
    QRectF square(0, 0, side, side);
    square.moveCenter(QRectF(rect).center());
    return square;
}

}  // namespace

CVisibleStyle::CVisibleStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

double CVisibleStyle::Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // White against black gives (1 + 0.05) / (0 + 0.05) = 21, and any colour against itself gives
    // 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The outline runs between the window and the field's Base inside the indicator, so it is checked
// against both colours, starting from an even mix.
QColor CVisibleStyle::Outline(const QPalette& palette, QPalette::ColorGroup group) {
    const QColor window = palette.color(group, QPalette::Window);
    return StandOut(window, palette.color(group, QPalette::WindowText), 0.5,
                    {window, palette.color(group, QPalette::Base)});
}

// A fixed 8% step toward the text colour, with no contrast check; Outline and Thumb supply the
// contrast.
QColor CVisibleStyle::Trough(const QPalette& palette, QPalette::ColorGroup group) {
    return Mix(palette.color(group, QPalette::Window), palette.color(group, QPalette::WindowText),
               0.08);
}

// The active thumb starts its search at 0.65 instead of 0.45, so a hovered or pressed thumb is
// never lighter than the search would otherwise give.
QColor CVisibleStyle::Thumb(const QPalette& palette, QPalette::ColorGroup group, bool active) {
    const QColor trough = Trough(palette, group);
    return StandOut(trough, palette.color(group, QPalette::WindowText), active ? 0.65 : 0.45,
                    {trough, palette.color(group, QPalette::Window)});
}

void CVisibleStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    switch (element) {
        case PE_IndicatorRadioButton:
            DrawRadio(option, painter);
            return;
        case PE_IndicatorCheckBox:
            DrawCheck(option, painter);
            return;
        case PE_FrameLineEdit:
            DrawEditFrame(option, painter);
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void CVisibleStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    switch (control) {
        case CC_ScrollBar:
            DrawScrollBar(option, painter, widget);
            return;
        case CC_Slider:
            DrawSlider(option, painter, widget);
            return;
        default:
            QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

void CVisibleStyle::DrawRadio(const QStyleOption* option, QPainter* painter) const {
    const QPalette::ColorGroup group = GroupOf(option);
    const QPalette& palette = option->palette;
    // A 16-pixel indicator gets a 2-pixel line; small ones never go below 1.5.
    const qreal line = std::max(1.5, option->rect.width() / 8.0);
    const QRectF circle = Square(option->rect, line);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Pressed, the circle takes a touch of the ink, as Fusion's does.
    const QColor base = palette.color(group, QPalette::Base);
    painter->setBrush(option->state & State_Sunken
                          ? Mix(base, palette.color(group, QPalette::Text), 0.15)
                          : base);
    painter->setPen(QPen(Outline(palette, group), line));
    painter->drawEllipse(circle);
    if (option->state & State_On) {
        // The dot's radius is a quarter of the circle's width, so the dot spans half of it.
        const qreal r = circle.width() * 0.25;
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette.color(group, QPalette::Text));
        painter->drawEllipse(circle.center(), r, r);
    }
    painter->restore();
}

void CVisibleStyle::DrawCheck(const QStyleOption* option, QPainter* painter) const {
    const QPalette::ColorGroup group = GroupOf(option);
    const QPalette& palette = option->palette;
    const qreal line = std::max(1.5, option->rect.width() / 8.0);
    const QRectF box = Square(option->rect, line);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor base = palette.color(group, QPalette::Base);
    const QColor ink = palette.color(group, QPalette::Text);
    painter->setBrush(option->state & State_Sunken ? Mix(base, ink, 0.15) : base);
    painter->setPen(QPen(Outline(palette, group), line));
    painter->drawRoundedRect(box, 2, 2);
    // The mark scales with the box, at a sixth of its width, with round caps so that the tick's
    // corners stay soft.
    QPen mark(ink, std::max(1.5, box.width() / 6.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(mark);
    painter->setBrush(Qt::NoBrush);
    // Maps fractions of the box to points, so the dash and the tick keep their shape at any size.
    const auto at = [&box](qreal x, qreal y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    // A partly checked state is tested first, so it shows the dash even if State_On is also set.
    if (option->state & State_NoChange) {
        painter->drawLine(at(0.25, 0.5), at(0.75, 0.5));
    } else if (option->state & State_On) {
        QPainterPath tick;
        tick.moveTo(at(0.22, 0.52));
        tick.lineTo(at(0.42, 0.72));
        tick.lineTo(at(0.78, 0.28));
        painter->drawPath(tick);
    }
    painter->restore();
}

// An edit field's edge, where Fusion's would vanish on a dark window; the
// field with the focus has it in the selection's colour.
void CVisibleStyle::DrawEditFrame(const QStyleOption* option, QPainter* painter) const {
    const QPalette::ColorGroup group = GroupOf(option);
    const bool focus = (option->state & State_HasFocus) && (option->state & State_Enabled);
    painter->save();
    painter->setPen(focus ? option->palette.color(group, QPalette::Highlight)
                          : Outline(option->palette, group));
    painter->setBrush(Qt::NoBrush);
    // Shrunk by one because drawRect with a one-pixel pen reaches one pixel past a QRect's right
    // and bottom edges.
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// Fusion draws the arrows; the trough between them gets an outline and the
// thumb a colour that stands out from it.
void CVisibleStyle::DrawScrollBar(const QStyleOptionComplex* option, QPainter* painter,
                                  const QWidget* widget) const {
    // Fusion paints the whole bar first, arrows included; the groove and thumb below are painted
    // over its own.
    QProxyStyle::drawComplexControl(CC_ScrollBar, option, painter, widget);
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (bar == nullptr) {
        return;
    }
    const QPalette::ColorGroup group = GroupOf(option);
    const QRect groove = subControlRect(CC_ScrollBar, bar, SC_ScrollBarGroove, widget);
    const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    // Returns before save(), so there is nothing to restore.
    if (!groove.isValid()) {
        return;
    }
    painter->save();
    painter->fillRect(groove, Trough(bar->palette, group));
    painter->setPen(Outline(bar->palette, group));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(groove.adjusted(0, 0, -1, -1));
    // A bar whose maximum equals its minimum shows an empty trough with no thumb.
    if (thumb.isValid() && bar->maximum > bar->minimum) {
        // Active only when the thumb itself is the active sub-control and it is pressed or under
        // the mouse, not merely when the bar is hovered.
        const bool active = (bar->activeSubControls & SC_ScrollBarSlider) &&
                            (bar->state & (State_Sunken | State_MouseOver));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Thumb(bar->palette, group, active));
        // Inset by 2 pixels so the trough's outline stays visible around the thumb.
        painter->drawRoundedRect(QRectF(thumb).adjusted(2, 2, -2, -2), 2, 2);
    }
    painter->restore();
}

// Fusion draws the tick marks; the groove becomes a thin trough with an
// outline and the handle a thumb that stands out from it and the window.
void CVisibleStyle::DrawSlider(const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (slider == nullptr) {
        QProxyStyle::drawComplexControl(CC_Slider, option, painter, widget);
        return;
    }
    // A copy without the groove and handle lets Fusion draw only the rest, such as the tick marks,
    // before the trough and thumb go on top.
    QStyleOptionSlider ticks(*slider);
    ticks.subControls &= ~(SC_SliderGroove | SC_SliderHandle);
    QProxyStyle::drawComplexControl(CC_Slider, &ticks, painter, widget);

    const QPalette::ColorGroup group = GroupOf(option);
    const QPalette& palette = slider->palette;
    const bool horizontal = slider->orientation == Qt::Horizontal;
    painter->save();
    if (slider->subControls & SC_SliderGroove) {
        const QRect groove = subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
        constexpr int kThickness = 6;
        // A 6-pixel band centred on the groove: for a groove centred at y = 10 the trough runs
        // from y = 7 for 6 pixels.
        QRect trough = horizontal ? QRect(groove.left(), groove.center().y() - kThickness / 2,
                                          groove.width(), kThickness)
                                  : QRect(groove.center().x() - kThickness / 2, groove.top(),
                                          kThickness, groove.height());
        painter->fillRect(trough, Trough(palette, group));
        painter->setPen(Outline(palette, group));
        painter->drawRect(trough.adjusted(0, 0, -1, -1));
    }
    if (slider->subControls & SC_SliderHandle) {
        const QRect handle = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
        const bool active = (slider->activeSubControls & SC_SliderHandle) &&
                            (slider->state & (State_Sunken | State_MouseOver));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Thumb(palette, group, active));
        painter->drawRoundedRect(QRectF(handle).adjusted(1, 1, -1, -1), 3, 3);
    }
    painter->restore();
    // Drawn after restore() through proxy(), so any style that wraps this one also gets to draw
    // the focus frame.
    if (slider->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the base QStyleOption fields (state, palette, rect and so on) into the focus
        // option.
        focus.QStyleOption::operator=(*slider);
        focus.rect = subElementRect(SE_SliderFocusRect, slider, widget);
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}
