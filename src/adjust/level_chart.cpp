/*
 * Paints the run history kept by CLevelHistory: a legend, a level grid from its LevelScale,
 * measurement numbers along the bottom, the target as a dashed step line and each channel as a
 * line with dots. Refresh must follow each change to the history, since the chart holds only a
 * reference and repaints and renews its tooltip and accessible description from it.
 */
#include "adjust/level_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cmath>

#include "adjust/level_history.h"

namespace {

// The channels as the window names them, in the order of the averages.
struct ChannelRow {
    const char* name;
    QColor color;
};
// Indexed by channel, so kChannels[k] names and colours averages[k].
const ChannelRow kChannels[CLevelMeasurement::kChannels] = {
    {"R", QColor(200, 40, 40)},
    {"GR", QColor(30, 140, 30)},
    {"GB", QColor(0, 140, 150)},
    {"B", QColor(40, 70, 210)},
};
const char kTargetName[] = "OK";
const QColor kTargetColor(60, 60, 60);
const QColor kGridColor(215, 215, 215);

constexpr int kPad = 6;          // around the plot, in pixels
constexpr int kDot = 2;          // radius of a measurement's dot
constexpr int kSwatch = 14;      // length of a legend's line
constexpr int kNumberParts = 4;  // about this many numbered measurements

QString LevelText(double level) {
    return QString::number(level, 'f', 2);
}

}  // namespace

CLevelChart::CLevelChart(const CLevelHistory& history, QWidget* parent)
    : QWidget(parent), m_history(history) {
    setAccessibleName(QStringLiteral("Level chart"));
    // paintEvent first fills the whole rectangle with the base colour, so Qt need not clear it
    // beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Refresh();
}

void CLevelChart::Refresh() {
    setAccessibleDescription(Summary());
    setToolTip(Summary());
    update();
}

QString CLevelChart::Summary() const {
    if (m_history.Points().empty()) {
        return QStringLiteral("No measurement yet");
    }
    const CLevelHistory::Point& p = m_history.Points().back();
    QString text = QStringLiteral("Measurement %1:").arg(p.number);
    for (int k = 0; k < CLevelMeasurement::kChannels; ++k) {
        text += QStringLiteral(" %1 %2,").arg(QLatin1String(kChannels[k].name),
                                              LevelText(p.averages[k]));
    }
    return text + QStringLiteral(" target %1").arg(p.target);
}

QSize CLevelChart::sizeHint() const {
    return {320, 320};
}

QSize CLevelChart::minimumSizeHint() const {
    return {160, 140};
}

void CLevelChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    const auto& points = m_history.Points();
    const CLevelHistory::Scale scale = m_history.LevelScale();

    // The legend along the top: each channel's colour and name, then the
    // target's.
    int x = kPad;
    const int legendY = kPad + fm.ascent();
    // Each entry draws its swatch a third of the ascent above the text baseline and moves x past
    // itself, so the entries follow one another left to right.
    auto legend = [&](const QString& name, const QPen& pen) {
        p.setPen(pen);
        p.drawLine(x, legendY - fm.ascent() / 3, x + kSwatch, legendY - fm.ascent() / 3);
        x += kSwatch + 3;
        p.setPen(palette().color(QPalette::Text));
        p.drawText(x, legendY, name);
        x += fm.horizontalAdvance(name) + 2 * kPad;
    };
    for (const ChannelRow& row : kChannels) {
        legend(QLatin1String(row.name), QPen(row.color, 2));
    }
    legend(QLatin1String(kTargetName), QPen(kTargetColor, 1, Qt::DashLine));

    // The plot: levels up the left, measurement numbers along the bottom.
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("0000"));
    // Room is left on the left for four-digit level labels, above for the legend plus half a line
    // so the top label fits, on the right for half a two-digit number, and below for a line of
    // measurement numbers.
    const QRect plot(
        kPad + labelWidth + kPad, legendY + fm.descent() + kPad + fm.height() / 2,
        width() - 3 * kPad - labelWidth - fm.horizontalAdvance(QStringLiteral("00")) / 2,
        height() - (legendY + fm.descent() + 2 * kPad + fm.height() / 2) - fm.height() - kPad);
    // A widget too small for a plot keeps only the legend.
    if (plot.width() < 10 || plot.height() < 10) {
        return;
    }
    const double span = scale.high - scale.low;
    auto yOf = [&](double level) {
        return plot.bottom() - (level - scale.low) / span * plot.height();
    };
    // With no points, or one, first equals last and xOf puts the measurement in the middle.
    const int first = points.empty() ? 1 : points.front().number;
    const int last = points.empty() ? 1 : points.back().number;
    auto xOf = [&](int number) {
        if (last == first) {
            return plot.left() + plot.width() / 2.0;
        }
        return plot.left() + double(number - first) / (last - first) * plot.width();
    };

    p.setPen(kGridColor);
    // The grid starts at the first multiple of step at or above low; the tolerance keeps the line
    // at high despite rounding, so low 80, high 120 and step 10 give five lines.
    for (double level = std::ceil(scale.low / scale.step) * scale.step; level <= scale.high + 1e-9;
         level += scale.step) {
        const double y = yOf(level);
        p.setPen(kGridColor);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(palette().color(QPalette::Text));
        const QString label = QString::number(level, 'g', 6);
        p.drawText(QRectF(kPad, y - fm.height() / 2.0, labelWidth, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, label);
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(plot);

    if (points.empty()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(plot, Qt::AlignCenter, Summary());
        return;
    }

    // Measurement numbers: the first, the last and round ones between.
    p.setPen(palette().color(QPalette::Text));
    // For measurements 1 to 23, RoundStep(22, 4) gives 5, so 1, 5, 10, 15, 20 and 23 are numbered,
    // 20 only if it keeps a label's width from 23.
    const int step =
        std::max(1, static_cast<int>(CLevelHistory::RoundStep(last - first, kNumberParts)));
    auto number = [&](int n) {
        const double nx = xOf(n);
        p.drawText(QRectF(nx - labelWidth, plot.bottom() + 2, 2 * labelWidth, fm.height()),
                   Qt::AlignHCenter | Qt::AlignTop, QString::number(n));
    };
    number(first);
    for (int n = (first / step + 1) * step; n < last; n += step) {
        // Keep a number clear of the last one's label.
        if (xOf(last) - xOf(n) > labelWidth) {
            number(n);
        }
    }
    if (last != first) {
        number(last);
    }

    // The clip extends by a dot's radius so dots on the frame are drawn whole.
    p.setClipRect(plot.adjusted(-kDot, -kDot, kDot + 1, kDot + 1));
    // The target as a step line: the engineer may move it during a run.
    QPainterPath target;
    for (size_t i = 0; i < points.size(); ++i) {
        const double tx = xOf(points[i].number);
        const double ty = yOf(points[i].target);
        if (i == 0) {
            target.moveTo(points.size() == 1 ? plot.left() : tx, ty);
        } else {
            // The line runs level to the new measurement, then steps to its target, so a moved
            // target shows as a vertical jump there.
            target.lineTo(tx, target.currentPosition().y());
            target.lineTo(tx, ty);
        }
    }
    // A single point has no second x, so its target spans the whole plot.
    if (points.size() == 1) {
        target.lineTo(plot.right(), target.currentPosition().y());
    }
    p.setPen(QPen(kTargetColor, 1, Qt::DashLine));
    p.drawPath(target);

    for (int k = 0; k < CLevelMeasurement::kChannels; ++k) {
        QPainterPath line;
        for (size_t i = 0; i < points.size(); ++i) {
            const QPointF at(xOf(points[i].number), yOf(points[i].averages[k]));
            if (i == 0) {
                line.moveTo(at);
            } else {
                line.lineTo(at);
            }
        }
        p.setPen(QPen(kChannels[k].color, 2));
        // No brush while stroking the path, so it is not filled; the brush set next fills the
        // dots.
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        p.setBrush(kChannels[k].color);
        for (const CLevelHistory::Point& point : points) {
            p.drawEllipse(QPointF(xOf(point.number), yOf(point.averages[k])), kDot, kDot);
        }
    }
}
