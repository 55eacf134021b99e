/*
 * Checks the panel's value texts against fixed numbers. DecibelText gives four decimals at 0.0358
 * dB a step, so 300 gives 10.7400 dB. ExposureText spans 1/100000 sec to 10 sec at 256 steps a
 * decade, and steps 1024 to 1279 show three decimals. NumberText puts a blank on either side of
 * the number. Each model's layout gives the vertical timing of a partial scan.
 */
#include <gtest/gtest.h>

#include "camera/camera_model.h"
#include "panel/value_text.h"

namespace {

TEST(ValueText, GainInDecibels) {
    const std::pair<int, const char*> cases[] = {
        {0, "0.0000 dB"},    {1, "0.0358 dB"},    {300, "10.7400 dB"},
        {336, "12.0288 dB"}, {503, "18.0074 dB"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(DecibelText(value), text) << value;
    }
}

// 1280 is 1 sec and each 256 steps moves by a factor of ten.
TEST(ValueText, ExposureTimeAcrossItsDecades) {
    const std::pair<int, const char*> cases[] = {
        {0, "1/100000.00 sec"}, {256, "1/10000.00 sec"}, {512, "1/1000.00 sec"},
        {768, "1/100.00 sec"},  {834, "1/30.12 sec"},    {976, "1/12.03 sec"},
        {1023, "1/10.04 sec"},  {1024, "1/10.000 sec"},  {1279, "1/1.004 sec"},
        {1280, "1.00 sec"},     {1536, "10.00 sec"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ExposureText(value), text) << value;
    }
}

TEST(ValueText, NumbersCarryABlankEitherSide) {
    EXPECT_EQ(NumberText(0), " 0 ");
    EXPECT_EQ(NumberText(-1), " -1 ");
    EXPECT_EQ(NumberText(2050), " 2050 ");
}

TEST(PanelLayout, PartialScanTiming) {
    struct Case {
        int model;
        int start;
        int width;
        VTiming expected;
    };
    // In every case the total is the sum of the other four fields: for instance 3 + 67 + 100 + 46
    // = 216.
    const Case cases[] = {
        {kModelLM260, 1, 1024, {3, 17, 1024, 4, 1048}},
        {kModelLM260, 500, 100, {3, 67, 100, 46, 216}},
        {kModelLM730, 1, 2050, {3, 16, 2050, 6, 2075}},
        // The WX-LM730's total has constants of its own, not the others' rule.
        {kModelLM730, 8, 2048, {3, 18, 2048, 4, 2073}},
        {kModelLM410, 1220, 1, {3, 139, 1, 3, 146}},
    };
    for (const Case& c : cases) {
        const VTiming t = CameraModel::Of(c.model).layout.Partial(c.start, c.width);
        SCOPED_TRACE(testing::Message() << c.model << " " << c.start << " " << c.width);
        // Each field is compared on its own, so a failure names the field that is off.
        EXPECT_EQ(t.sync, c.expected.sync);
        EXPECT_EQ(t.backPorch, c.expected.backPorch);
        EXPECT_EQ(t.active, c.expected.active);
        EXPECT_EQ(t.frontPorch, c.expected.frontPorch);
        EXPECT_EQ(t.total, c.expected.total);
    }
}

}  // namespace
