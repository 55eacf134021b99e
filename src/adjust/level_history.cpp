#include "adjust/level_history.h"

#include <algorithm>
#include <cmath>

namespace {

// The level axis has about this many grid steps.
constexpr int kLevelParts = 5;
// The full range of the target level, for a chart with nothing yet.
constexpr double kEmptyHigh = 255.0;
// Room above and below the plotted levels: a share of their spread, and
// at least this many levels so that a flat line is not drawn on the frame.
constexpr double kRoomShare = 0.1;
constexpr double kMinRoom = 2.0;

}  // namespace

void CLevelHistory::Clear() {
    m_points.clear();
    m_count = 0;
}

void CLevelHistory::Add(const CLevelMeasurement::Averages& averages, int target) {
    ++m_count;
    m_points.push_back({m_count, averages, target});
    while (static_cast<int>(m_points.size()) > kMaxPoints) {
        m_points.pop_front();
    }
}

double CLevelHistory::RoundStep(double span, int parts) {
    if (!(span > 0.0) || parts < 1) {
        return 1.0;
    }
    const double rough = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // The round step nearest to the rough one, measured by ratio.
    double best = power;
    for (double factor : {2.0, 5.0, 10.0}) {
        const double step = factor * power;
        if (std::abs(std::log(step / rough)) < std::abs(std::log(best / rough))) {
            best = step;
        }
    }
    return best;
}

CLevelHistory::Scale CLevelHistory::LevelScale() const {
    if (m_points.empty()) {
        return {0.0, kEmptyHigh, RoundStep(kEmptyHigh, kLevelParts)};
    }
    double low = m_points.front().target;
    double high = low;
    for (const Point& p : m_points) {
        low = std::min(low, static_cast<double>(p.target));
        high = std::max(high, static_cast<double>(p.target));
        for (double level : p.averages) {
            low = std::min(low, level);
            high = std::max(high, level);
        }
    }
    const double room = std::max((high - low) * kRoomShare, kMinRoom);
    low = std::max(0.0, low - room);
    high += room;
    const double step = RoundStep(high - low, kLevelParts);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}
