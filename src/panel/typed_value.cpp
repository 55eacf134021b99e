#include "panel/typed_value.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "panel/value_text.h"

namespace {

constexpr double kMicroseconds = 1000000.0;

// The words that may follow a typed number, longest first so that "sec"
// is not read as "s" after "ec".
struct UnitWords {
    Format format;
    const char* shown;  // as the value text ends, or null for none
    const char* typed[4];
};
constexpr UnitWords kUnits[] = {
    {Format::kNumber, nullptr, {}},
    {Format::kLines, "lines", {"lines", "line"}},
    {Format::kDecibel, "dB", {"db"}},
    {Format::kExposure, "sec", {"seconds", "second", "sec", "s"}},
};

const UnitWords& UnitOf(Format format) {
    for (const UnitWords& u : kUnits) {
        if (u.format == format) {
            return u;
        }
    }
    return kUnits[0];
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

bool EndsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    const std::string_view end = text.substr(text.size() - word.size());
    return std::equal(end.begin(), end.end(), word.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// The text without its unit word, if it has one.
std::string_view WithoutUnit(std::string_view text, Format format) {
    for (const char* word : UnitOf(format).typed) {
        if (word != nullptr && EndsWithWord(text, word)) {
            return Trimmed(text.substr(0, text.size() - std::string_view(word).size()));
        }
    }
    return text;
}

// A decimal number and nothing else, in the C locale's notation whatever
// the desktop's: "5", "-0.5", "+12.03", ".5".
std::optional<double> Number(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> Quantity(Format format, std::string_view text) {
    text = WithoutUnit(Trimmed(text), format);
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return Number(text);
    }
    // Short exposures read as fractions of a second, the way the text
    // shows them.
    if (format != Format::kExposure) {
        return std::nullopt;
    }
    const std::optional<double> over = Number(Trimmed(text.substr(0, slash)));
    const std::optional<double> under = Number(Trimmed(text.substr(slash + 1)));
    if (!over || !under || *under == 0.0) {
        return std::nullopt;
    }
    const double value = *over / *under;
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The value text without its unit word, for the lower end of a range.
std::string Bare(std::string text, const char* unit) {
    const std::string end = std::string(" ") + unit;
    if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0) {
        text.resize(text.size() - end.size());
    }
    return text;
}

}  // namespace

std::string BarText(Format format, int value) {
    switch (format) {
        case Format::kNumber:
        case Format::kLines:
            break;
        case Format::kDecibel:
            return DecibelText(value);
        case Format::kExposure:
            return ExposureText(value);
    }
    return NumberText(value);
}

double ShownQuantity(Format format, int position) {
    switch (format) {
        case Format::kNumber:
        case Format::kLines:
            break;
        case Format::kDecibel:
            return position * kDecibelsPerStep;
        case Format::kExposure:
            return ExposureMicroseconds(position) / kMicroseconds;
    }
    return position;
}

std::optional<int> TypedPosition(Format format, std::string_view text, int min, int max) {
    assert(min <= max);
    const std::optional<double> wanted = Quantity(format, text);
    if (!wanted) {
        return std::nullopt;
    }
    // Every step, as the bars hold a few thousand at most: the nearest by
    // what the text shows, whatever the scale between steps.
    int best = min;
    double bestDistance = std::abs(ShownQuantity(format, min) - *wanted);
    for (int position = min + 1; position <= max; ++position) {
        const double distance = std::abs(ShownQuantity(format, position) - *wanted);
        if (distance < bestDistance) {
            best = position;
            bestDistance = distance;
        }
    }
    return best;
}

std::string RangeText(Format format, int min, int max) {
    switch (format) {
        case Format::kNumber:
            break;
        case Format::kLines:
            return std::to_string(min) + " to " + std::to_string(max) + " " + UnitOf(format).shown;
        case Format::kDecibel: {
            char step[32];
            std::snprintf(step, sizeof step, "%.4f", kDecibelsPerStep);
            return Bare(DecibelText(min), UnitOf(format).shown) + " to " + DecibelText(max) +
                   ", steps of " + step + " " + UnitOf(format).shown;
        }
        case Format::kExposure:
            // The steps are even inside a decade and ten times longer in
            // the next: no one step size says it.
            return Bare(ExposureText(min), UnitOf(format).shown) + " to " + ExposureText(max) +
                   ", " + std::to_string(kExposureStepsPerDecade) + " even steps a decade";
    }
    return std::to_string(min) + " to " + std::to_string(max);
}
