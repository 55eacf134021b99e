#pragma once

#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QRadioButton>
#include <QRect>
#include <QScrollBar>
#include <QSlider>
#include <QString>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

// How well the indicators of a window stand out, measured in its picture:
// radio circles and check boxes against the window around them, a scroll
// bar's or slider's trough against the window and its thumb against the
// trough. The ratio is the accessibility guidelines' contrast ratio; an
// indicator counts as seen when enough of its pixels (a line along it, not
// a speck) reach the wanted ratio.
namespace indicator {

inline double Channel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double Ratio(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Finding {
    QString what;     // the control's kind and name
    double best = 1;  // the highest ratio of any of its pixels
    int seen = 0;     // pixels at or above the wanted ratio
    int needed = 0;   // pixels it takes to count as seen
    bool Seen() const { return seen >= needed; }
};

// The colour most pixels of the image have in area (clipped to it), but
// those in hole.
inline QColor MostCommon(const QImage& image, const QRect& area, const QRect& hole = QRect()) {
    std::map<QRgb, int> counts;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!hole.contains(x, y)) {
                ++counts[image.pixel(x, y) | 0xff000000u];
            }
        }
    }
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

// How many pixels of area (but those in hole) stand out from ground by at
// least ratio; the best ratio into *best.
inline int Standing(const QImage& image, const QRect& area, const QColor& ground, double ratio,
                    double* best, const QRect& hole = QRect()) {
    int seen = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (hole.contains(x, y)) {
                continue;
            }
            const double c = Ratio(QColor(image.pixel(x, y)), ground);
            *best = std::max(*best, c);
            seen += c >= ratio ? 1 : 0;
        }
    }
    return seen;
}

inline QString Name(const char* kind, const QWidget* w) {
    const QString name = w->accessibleName().isEmpty() ? w->objectName() : w->accessibleName();
    return QString::fromLatin1(kind) + QLatin1Char(' ') + name;
}

// The ring of pixels around rect, from 2 to 3 pixels out.
inline QRect Around(const QRect& rect) {
    return rect.adjusted(-3, -3, 3, 3);
}

// Every enabled radio button, check box, scroll bar and slider shown in
// window, measured in image, the window's picture.
inline std::vector<Finding> Measure(QWidget* window, const QImage& image, double ratio = 3.0) {
    std::vector<Finding> found;
    auto shown = [window](QWidget* w) { return w->isVisibleTo(window) && w->isEnabled(); };

    auto indicator = [&](QAbstractButton* b, QStyle::SubElement element, const char* kind) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
        QRect r = b->style()->subElementRect(element, &opt, b);
        r.moveTopLeft(b->mapTo(window, r.topLeft()));
        Finding f;
        f.what = Name(kind, b);
        const QColor ground = MostCommon(image, Around(r), r.adjusted(-1, -1, 1, 1));
        f.seen = Standing(image, r, ground, ratio, &f.best);
        // An outline all round, less its antialiased curves.
        f.needed = 2 * r.width();
        found.push_back(f);
    };
    for (QRadioButton* b : window->findChildren<QRadioButton*>()) {
        if (shown(b)) {
            indicator(b, QStyle::SE_RadioButtonIndicator, "radio");
        }
    }
    for (QCheckBox* b : window->findChildren<QCheckBox*>()) {
        if (shown(b)) {
            indicator(b, QStyle::SE_CheckBoxIndicator, "check box");
        }
    }

    auto trough = [&](QAbstractSlider* s, QStyle::ComplexControl control,
                      QStyle::SubControl grooveId, QStyle::SubControl thumbId, const char* kind) {
        QStyleOptionSlider opt;
        opt.initFrom(s);
        opt.subControls = QStyle::SC_All;
        opt.orientation = s->orientation();
        opt.minimum = s->minimum();
        opt.maximum = s->maximum();
        opt.sliderPosition = s->sliderPosition();
        opt.sliderValue = s->value();
        opt.singleStep = s->singleStep();
        opt.pageStep = s->pageStep();
        opt.upsideDown = s->invertedAppearance();
        if (s->orientation() == Qt::Horizontal) {
            opt.state |= QStyle::State_Horizontal;
        }
        if (auto* slider = qobject_cast<QSlider*>(s)) {
            opt.tickPosition = slider->tickPosition();
            opt.tickInterval = slider->tickInterval();
        }
        const QPoint at = s->mapTo(window, QPoint(0, 0));
        const QRect groove = s->style()->subControlRect(control, &opt, grooveId, s).translated(at);
        const QRect thumb = s->style()->subControlRect(control, &opt, thumbId, s).translated(at);
        const QRect whole = QRect(at, s->size());
        const QColor window = MostCommon(image, Around(whole), whole.adjusted(-1, -1, 1, 1));

        Finding g;
        g.what = Name(kind, s) + QStringLiteral(" trough");
        g.seen = Standing(image, groove, window, ratio, &g.best, thumb);
        // A line along it.
        g.needed = std::max(groove.width(), groove.height());
        found.push_back(g);

        if (s->maximum() > s->minimum()) {
            // A slider's handle stands on the window as much as on the
            // trough; a scroll bar's thumb lies in its trough.
            const QColor ground =
                control == QStyle::CC_ScrollBar ? MostCommon(image, groove, thumb) : window;
            Finding t;
            t.what = Name(kind, s) + QStringLiteral(" thumb");
            t.seen = Standing(image, thumb, ground, ratio, &t.best);
            t.needed = thumb.width() * thumb.height() / 4;
            found.push_back(t);
        }
    };
    for (QScrollBar* s : window->findChildren<QScrollBar*>()) {
        if (shown(s)) {
            trough(s, QStyle::CC_ScrollBar, QStyle::SC_ScrollBarGroove, QStyle::SC_ScrollBarSlider,
                   "scroll bar");
        }
    }
    for (QSlider* s : window->findChildren<QSlider*>()) {
        if (shown(s)) {
            trough(s, QStyle::CC_Slider, QStyle::SC_SliderGroove, QStyle::SC_SliderHandle,
                   "slider");
        }
    }
    return found;
}

}  // namespace indicator
