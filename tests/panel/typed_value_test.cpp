#include <gtest/gtest.h>

#include "panel/typed_value.h"

namespace {

struct TypedCase {
    Format format;
    int min;
    int max;
    const char* typed;
    int position;
};

// What the operator types lands on the step whose text shows the nearest
// value, in the unit of the text, with or without the unit's word.
TEST(TypedValue, LandsOnTheNearestStepInTheShownUnit) {
    const TypedCase cases[] = {
        // The gain level in dB, 0.0358 dB a step (WX-LM730: 0 to 336).
        {Format::kDecibel, 0, 336, "5", 140},  // 5.0120 dB, nearer than 4.9762 dB
        {Format::kDecibel, 0, 336, "5 dB", 140},
        {Format::kDecibel, 0, 336, "5dB", 140},
        {Format::kDecibel, 0, 336, " 5 db ", 140},
        {Format::kDecibel, 0, 336, "+1.5", 42},
        {Format::kDecibel, 0, 336, "12.0288 dB", 336},
        {Format::kDecibel, 0, 336, "18", 336},  // past the end: the end
        {Format::kDecibel, 0, 503, "18", 503},
        {Format::kDecibel, 0, 503, "-3 dB", 0},
        {Format::kDecibel, 0, 503, ".5", 14},
        // The variable shutter in seconds, as a fraction or a decimal.
        {Format::kExposure, 0, 1536, "1/30", 834},  // 1/30.12 sec
        {Format::kExposure, 0, 1536, "1/30 sec", 834},
        {Format::kExposure, 0, 1536, "1 / 30.12 s", 834},
        {Format::kExposure, 0, 1536, "0.1", 1024},
        {Format::kExposure, 0, 1536, "2 seconds", 1308},  // 1.98 sec, nearer than 2.02
        {Format::kExposure, 0, 1536, "10.00 sec", 1536},
        {Format::kExposure, 0, 1536, "60", 1536},
        {Format::kExposure, 0, 1536, "1/1000000", 0},
        {Format::kExposure, 0, 1536, "0", 0},
        // Partial-scan lines.
        {Format::kLines, 1, 2050, "2050", 2050},
        {Format::kLines, 1, 2050, "97 lines", 97},
        {Format::kLines, 1, 2050, "1 line", 1},
        {Format::kLines, 1, 2050, "12.4", 12},
        {Format::kLines, 1, 2050, "0", 1},
        {Format::kLines, 1, 1024, "99999", 1024},
        // Plain numbers.
        {Format::kNumber, 0, 255, " 128 ", 128},
        {Format::kNumber, 0, 255, "-5", 0},
        {Format::kNumber, 0, 32, "300", 32},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(TypedPosition(c.format, c.typed, c.min, c.max), c.position) << c.typed;
    }
}

TEST(TypedValue, TextThatIsNoValueInTheUnitGivesNone) {
    const std::pair<Format, const char*> cases[] = {
        {Format::kDecibel, ""},         {Format::kDecibel, "  "},    {Format::kDecibel, "dB"},
        {Format::kDecibel, "abc"},      {Format::kDecibel, "5 sec"}, {Format::kDecibel, "5.0.1"},
        {Format::kDecibel, "1/30"},     {Format::kDecibel, "5 d B"}, {Format::kDecibel, "nan"},
        {Format::kDecibel, "inf dB"},   {Format::kDecibel, "5,5"},   {Format::kExposure, "1/0"},
        {Format::kExposure, "1/"},      {Format::kExposure, "/30"},  {Format::kExposure, "1/30/2"},
        {Format::kExposure, "30 dB"},   {Format::kLines, "5 dB"},    {Format::kLines, "--5"},
        {Format::kNumber, "128 lines"}, {Format::kNumber, "0x10"},
    };
    for (const auto& [format, typed] : cases) {
        EXPECT_EQ(TypedPosition(format, typed, 0, 255), std::nullopt) << typed;
    }
}

// Typing back what a value text shows gives its own step, on every step.
TEST(TypedValue, EveryShownTextTypedBackIsItsOwnStep) {
    const std::tuple<Format, int, int> bars[] = {
        {Format::kDecibel, 0, 503},
        {Format::kExposure, 0, 1536},
        {Format::kLines, 1, 2050},
        {Format::kNumber, 0, 255},
    };
    for (const auto& [format, min, max] : bars) {
        for (int position = min; position <= max; ++position) {
            ASSERT_EQ(TypedPosition(format, BarText(format, position), min, max), position)
                << BarText(format, position);
        }
    }
}

TEST(TypedValue, RangesSayTheirUnitAndAStepThatIsNotOneUnit) {
    const std::tuple<Format, int, int, const char*> cases[] = {
        {Format::kDecibel, 0, 336, "0.0000 to 12.0288 dB, steps of 0.0358 dB"},
        {Format::kDecibel, 0, 503, "0.0000 to 18.0074 dB, steps of 0.0358 dB"},
        {Format::kExposure, 0, 1536, "1/100000.00 to 10.00 sec, 256 even steps a decade"},
        {Format::kLines, 1, 2050, "1 to 2050 lines"},
        {Format::kNumber, 0, 255, "0 to 255"},
    };
    for (const auto& [format, min, max, text] : cases) {
        EXPECT_EQ(RangeText(format, min, max), text);
    }
}

}  // namespace
