#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "adjust/adjust_register.h"
#include "adjust/adjustment_step.h"
#include "adjust/camera_information.h"
#include "adjust/factory_reset.h"
#include "adjust/level_measurement.h"
#include "camera/cam_info.h"
#include "camera/cam_property.h"
#include "camera/camera_model.h"
#include "comm/wire_format.h"

namespace {

using Fault = CAdjustRegister::Fault;

TEST(RegisterCommandTest, BuildsTheFourteenCharactersOrRefusesTheValue) {
    struct Case {
        bool write;
        int memory;
        int address;
        int data;
        std::optional<Fault> fault;
        const char* text;  // when it passes
    };
    const Case cases[] = {
        {true, 0, 0x67, 30, std::nullopt, "00FF01671E0000"},    // detect area: Common
        {true, 0, 0x0F, 1, std::nullopt, "00FF020F010000"},     // measurement: DSP
        {true, 1, 0x10, 0x0F, std::nullopt, "01FF02100F0000"},  // pixel gain, stored
        {true, 7, 0x11, 0xFF, std::nullopt, "01FF0211FF0000"},  // any other memory stores
        {true, 0, 0x62, 0, std::nullopt, "00FF0262000000"},     // the Common range is 63..6B
        {true, 0, 0x63, 1, std::nullopt, "00FF0163010000"},
        {true, 0, 0x6B, 30, std::nullopt, "00FF016B1E0000"},
        {true, 0, 0x6C, 0, std::nullopt, "00FF026C000000"},
        {true, 0, 0x100, 0, Fault::kBadAddress, ""},
        {true, 0, -1, 0, Fault::kBadAddress, ""},
        {true, 0, 0x10, 0x100, Fault::kBadData, ""},
        {true, 0, 0x10, -1, Fault::kBadData, ""},
        {false, 0, 0x11, 0, std::nullopt, "00FF8211000000"},
        {false, 0, 0x64, 0, std::nullopt, "00FF8164000000"},
        {false, 1, 0xC0, 0, std::nullopt, "01FF82C0000000"},
        {false, 2, 0x11, 0, Fault::kBadMemory, ""},
        {false, 0, 0x1FF, 0, Fault::kBadAddress, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.address) + " " + std::to_string(c.data));
        const auto text = c.write ? CAdjustRegister::Write(c.memory, c.address, c.data)
                                  : CAdjustRegister::Read(c.memory, c.address);
        ASSERT_EQ(text.Ok(), !c.fault.has_value());
        if (c.fault) {
            EXPECT_EQ(text.Error(), *c.fault);
        } else {
            EXPECT_EQ(text.Value(), c.text);
        }
    }
}

TEST(RegisterCommandTest, ReadsTheByteInTheReplysFirstTwoCharacters) {
    EXPECT_EQ(CWireFormat::ReplyByte("5A3C00"), 0x5A);
    EXPECT_EQ(CWireFormat::ReplyByte("ff0000"), 0xFF);
    EXPECT_EQ(CWireFormat::ReplyByte("0"), 0);
    EXPECT_EQ(CWireFormat::ReplyByte(""), 0);
    EXPECT_EQ(CWireFormat::ReplyByte("7G"), 7);
}

TEST(AdjustmentStepTest, SensitivityDecisions) {
    constexpr int kAccept = -1;
    struct Case {
        double gr;
        int target;
        int gainLeft;
        int next;
    };
    const Case cases[] = {
        {100.9, 100, 600, kAccept},  // within the tolerance of 1
        {99.1, 100, 600, kAccept},
        {101.0, 100, 600, 598},  // a whole step away: down by the distance plus one
        {85, 100, 600, 705},     // more than 10 % off: scaled, truncated
        {95, 100, 600, 606},     // up by the distance plus one
        {104.5, 100, 600, 595},  // down by the distance (truncated) plus one
        {97, 100, 1020, 1023},   // never above the sensor's maximum
        {103, 100, 2, 0},        // never below 0
        {50, 100, 900, 1023},    // the scaled branch is limited as well
        {0, 100, 600, 1023},     // no level at all: full sensitivity
        {0, 100, 0, 1023},       // from the camera's power-on state too
        {50, 0, 600, 0},         // a target of 0 asks for none
        {0, 0, 600, kAccept},
        {210, 200, 512, 501},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAdjustmentStep::NextSensitivity(c.gr, c.target, 1.0, c.gainLeft), c.next)
            << "GR " << c.gr << " target " << c.target << " gain " << c.gainLeft;
    }
}

TEST(AdjustmentStepTest, BalanceAndPixelGains) {
    using Gains = AdjustmentState::Gains;
    struct Case {
        CLevelMeasurement::Averages averages;
        Gains camera;
        bool balanced;
        Gains computed;
    };
    const Case cases[] = {
        // R is 10 away from GR: rejected, every channel scaled to GR.
        {{110, 100, 104, 95}, {2000, 1024, 1100, 3000}, false, {1818, 1024, 1057, 3157}},
        // Exactly the tolerance away still balances.
        {{105, 100, 95, 100}, {1024, 1024, 1024, 1024}, true, {975, 1024, 1077, 1024}},
        // R and B stop at 4095, the two green phases at 2047.
        {{50, 100, 100, 100}, {2500, 1024, 1024, 1024}, false, {4095, 1024, 1024, 1024}},
        {{100, 100, 100, 100}, {1024, 3000, 1024, 5000}, true, {1024, 2047, 1024, 4095}},
        {{100, 100, 50, 25}, {1024, 1024, 1500, 1500}, false, {1024, 1024, 2047, 4095}},
        // A channel that measured nothing keeps its gain.
        {{0, 100, 100, 100}, {1500, 1024, 1024, 1024}, false, {1500, 1024, 1024, 1024}},
        {{0, 0, 0, 0}, {1500, 1024, 900, 700}, true, {1500, 1024, 900, 700}},
        // Nor does a GR of nothing: scaling to it would put every gain at 0.
        {{80, 0, 85, 70}, {1500, 1024, 900, 700}, false, {1500, 1024, 900, 700}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CAdjustmentStep::IsBalanced(c.averages, 5.0), c.balanced) << c.averages[0];
        EXPECT_EQ(CAdjustmentStep::ComputePixelGains(c.averages, c.camera), c.computed)
            << c.averages[0];
    }
}

TEST(LevelMeasurementTest, AveragesSumsOverTheAreaAndFrames) {
    // Four samples a pixel: a level of 100 over 60 x 60 pixels and 32 frames.
    EXPECT_DOUBLE_EQ(CLevelMeasurement::Average(100ull * 4 * 60 * 60 * 32, 60, 60, 32), 100.0);
    // The largest sum the camera reports over the largest area.
    EXPECT_DOUBLE_EQ(CLevelMeasurement::Average(281474976710655ull, 2448, 2050, 256),
                     281474976710655.0 / (2448.0 * 2050 * 256) * 0.25);
    // An empty or unreadable area averages nothing instead of dividing by 0.
    EXPECT_EQ(CLevelMeasurement::Average(12345, 0, 60, 32), 0.0);
    EXPECT_EQ(CLevelMeasurement::Average(12345, 60, 0, 32), 0.0);
    EXPECT_EQ(CLevelMeasurement::Average(12345, -60, 60, 32), 0.0);
    EXPECT_EQ(CLevelMeasurement::Text(99.8438), "99.84");
    EXPECT_EQ(CLevelMeasurement::Text(0.0), "0.00");
}

TEST(LevelMeasurementTest, CollectsAfterTheFramesAndAMargin) {
    EXPECT_EQ(CLevelMeasurement::CollectInterval(CameraModel::Of(kModelLM730).adjust, 12),
              std::chrono::milliseconds(1200));
    EXPECT_EQ(CLevelMeasurement::CollectInterval(CameraModel::Of(kModelLM410).adjust, 32),
              std::chrono::milliseconds(1166));
    EXPECT_EQ(CLevelMeasurement::CollectInterval(CameraModel::Of(kModelLM260).adjust, 32),
              std::chrono::milliseconds(1166));
    EXPECT_EQ(CLevelMeasurement::CollectInterval(CameraModel::Of(kModelLM730).adjust, 13),
              std::chrono::milliseconds(1283));
}

// Two characters a setting, the first in the low byte.
void PutText(CCamProperty& image, int first, int count, const std::string& text) {
    for (int i = 0; i < count; ++i) {
        const size_t at = 2 * static_cast<size_t>(i);
        const int low = at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
        const int high = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        image.SetValue(first + i, low + 256 * high);
    }
}

TEST(CameraInformationTest, NamesEndAtTheFirstEmptyCharacter) {
    const struct {
        std::string stored;
        std::string shown;
    } cases[] = {
        {"CORVALA", "CORVALA"},
        {"WX-LM410SCL-S2", "WX-LM410SCL-S2"},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {std::string("AB\0DEF", 6), "AB"},
        {std::string("ABC\0EF", 6), "ABC"},
        {"", ""},
    };
    for (const auto& c : cases) {
        CCamProperty image;
        PutText(image, CCameraInformation::kModelFirst, 8, c.stored);
        EXPECT_EQ(CCameraInformation::Name(image, CCameraInformation::kModelFirst), c.shown);
    }
    CCamProperty image;
    PutText(image, CCameraInformation::kVersionFirst, 2, "1107");
    EXPECT_EQ(CCameraInformation::Version(image), "1.1.0.7");
}

TEST(CameraInformationTest, ShowsBytesAsAsciiAndHalfWidthKatakana) {
    EXPECT_EQ(CCameraInformation::ToUtf8("WX-LM730"), "WX-LM730");
    EXPECT_EQ(CCameraInformation::ToUtf8("\xB6\xD2\xD7"), "ｶﾒﾗ");
    EXPECT_EQ(CCameraInformation::ToUtf8("\xA1\xDF"), "｡ﾟ");
    EXPECT_EQ(CCameraInformation::ToUtf8("A\x80\xE0\x01"), "A\uFFFD\uFFFD\uFFFD");
}

TEST(FactoryResetTest, TheSpecialVariantGetsItsPictureEveryOtherCameraItsDefaults) {
    struct Special {
        int setting;
        int value;
    };
    const Special special[] = {{3, 2},    {14, 115}, {20, 1},   {21, 128}, {23, 1},
                               {24, 13},  {28, 1},   {30, 138}, {32, 170}, {34, 170},
                               {36, 158}, {38, 95},  {40, 118}};
    for (const char* name : {"WX-LM410SCL-S2", "WX-LM410SCL-S", "WX-LM410SCL-S22", "WX-LM410PCL"}) {
        const bool isSpecial = std::string(name) == "WX-LM410SCL-S2";
        const auto writes = CFactoryReset::Writes(name, CameraModel::Of(kModelLM410));
        ASSERT_EQ(writes.size(), 46u) << name;
        int expectedSetting = 0;
        for (const auto& w : writes) {
            // 0 to 47 in order; the adjusted sensitivities are never reset.
            if (expectedSetting == kSetAdjustGainLeft) {
                expectedSetting += 2;
            }
            EXPECT_EQ(w.setting, expectedSetting++) << name;
            int value = CameraModel::Of(kModelLM410).DefaultOf(w.setting);
            for (const Special& s : special) {
                if (isSpecial && s.setting == w.setting) {
                    value = s.value;
                }
            }
            EXPECT_EQ(w.value, value) << name << " setting " << w.setting;
        }
    }
    // The defaults follow the model: the partial-scan width of each.
    for (const auto& [model, width] : {std::pair{kModelLM730, 2050}, std::pair{kModelLM410, 1220},
                                       std::pair{kModelLM260, 1024}}) {
        const auto writes = CFactoryReset::Writes("WX-LM410SCL-S2", CameraModel::Of(model));
        EXPECT_EQ(writes[kSetPartialWidth - 2].setting, kSetPartialWidth);
        EXPECT_EQ(writes[kSetPartialWidth - 2].value, width) << model;
    }
}

}  // namespace
