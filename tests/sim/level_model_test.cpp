#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/camera_core.h"
#include "sim_test_support.h"

namespace {

using simtest::Hex2;
using simtest::Line;

// Register traffic of the adjustment window, through whole exchanges.
class AdjustClient {
public:
    explicit AdjustClient(Line& line) : m_line(line) {}

    bool WriteDsp(int memory, int address, int value) {
        return m_line.Write((memory ? "01FF02" : "00FF02") + Hex2(address) + Hex2(value) + "0000");
    }
    bool WriteCommonByte(int address, int value) {
        return m_line.Write("00FF01" + Hex2(address) + Hex2(value) + "0000");
    }
    int ReadDsp(int address) {
        const std::string data = m_line.Read("00FF82" + Hex2(address) + "000000");
        return data.empty() ? -1 : std::stoi(data.substr(0, 2), nullptr, 16);
    }
    // Setting 15: two bytes, most significant first.
    bool WriteSensitivity(int value) {
        return m_line.Write("01FF011C" + Hex2(value >> 8) + Hex2(value) + "00");
    }

private:
    Line& m_line;
};

TEST(LevelMeasurementTest, SumsFollowTheModelForEveryChannel) {
    sim::CameraCore core;
    Line line(core);
    AdjustClient client(line);
    ASSERT_TRUE(client.WriteSensitivity(512));
    ASSERT_TRUE(client.WriteDsp(0, 0x0C, 1));     // two frames
    ASSERT_TRUE(client.WriteDsp(1, 0x10, 0x08));  // R gain 2048: twice the scene
    ASSERT_TRUE(client.WriteDsp(0, 0x0F, 0));
    ASSERT_TRUE(client.WriteDsp(0, 0x0F, 1));
    // Detect area 30 x 30 registers = 60 x 60 pixels; four samples a pixel.
    const double pixels = 4.0 * 60 * 60 * 2;
    const double expected[4] = {160 * pixels, 90 * pixels, 85 * pixels, 70 * pixels};
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(client.WriteDsp(0, 0x03, 4 + k));
        uint64_t sum = 0;
        for (int address = 0xC0; address <= 0xC5; ++address) {
            sum = sum * 256 + static_cast<uint64_t>(client.ReadDsp(address));
        }
        EXPECT_EQ(sum, static_cast<uint64_t>(expected[k])) << "channel " << k;
    }
}

TEST(LevelMeasurementTest, OnlyARisingStartMeasuresAgain) {
    sim::CameraCore core;
    Line line(core);
    AdjustClient client(line);
    ASSERT_TRUE(client.WriteSensitivity(512));
    ASSERT_TRUE(client.WriteDsp(0, 0x03, 5));
    ASSERT_TRUE(client.WriteDsp(0, 0x0F, 1));
    const int before = client.ReadDsp(0xC5);
    ASSERT_TRUE(client.WriteSensitivity(256));
    ASSERT_TRUE(client.WriteDsp(0, 0x0F, 1));
    EXPECT_EQ(client.ReadDsp(0xC5), before);
    ASSERT_TRUE(client.WriteDsp(0, 0x0F, 0));
    ASSERT_TRUE(client.WriteDsp(0, 0x0F, 1));
    EXPECT_NE(client.ReadDsp(0xC5), before);
}

TEST(LevelMeasurementTest, LevelsSaturate) {
    sim::CameraCore core;
    Line line(core);
    AdjustClient client(line);
    ASSERT_TRUE(client.WriteSensitivity(1023));
    ASSERT_TRUE(client.WriteDsp(1, 0x16, 0x40));  // B gain 16384: 16 times the scene
    ASSERT_TRUE(client.WriteDsp(1, 0x17, 0x00));
    ASSERT_TRUE(client.WriteDsp(0, 0x03, 7));
    ASSERT_TRUE(client.WriteDsp(0, 0x0F, 1));
    uint64_t sum = 0;
    for (int address = 0xC0; address <= 0xC5; ++address) {
        sum = sum * 256 + static_cast<uint64_t>(client.ReadDsp(address));
    }
    EXPECT_EQ(sum, static_cast<uint64_t>(1023.0 * 4 * 60 * 60));
}

// The adjustment window's loop, step by step as the program runs it: measure,
// move the sensitivity towards the target on GR, balance the pixel gains,
// and finish after three accepted measurements in a row.
struct Convergence {
    int model;
    int startSensitivity;
    int target;
};

class ConvergenceTest : public ::testing::TestWithParam<Convergence> {};

TEST_P(ConvergenceTest, AutomaticAdjustmentFinishes) {
    const Convergence& c = GetParam();
    sim::CameraConfig config;
    config.model = c.model;
    sim::CameraCore core(config);
    Line line(core);
    AdjustClient client(line);

    const int frameCount = c.model == 730 ? 12 : 32;
    const double levelTolerance = 1;
    const double balanceTolerance = 5;
    const int width = 60, height = 60;  // shown values: twice the registers

    // Opening of the window.
    ASSERT_TRUE(line.Write("33BE64219E7B14"));
    ASSERT_TRUE(client.WriteCommonByte(0x63, 1));
    ASSERT_TRUE(client.WriteDsp(0, 0x18, 0));
    ASSERT_TRUE(client.WriteCommonByte(0x66, 0));
    ASSERT_TRUE(client.WriteCommonByte(0x67, 30));
    ASSERT_TRUE(client.WriteCommonByte(0x6A, 0));
    ASSERT_TRUE(client.WriteCommonByte(0x6B, 30));
    ASSERT_TRUE(client.WriteSensitivity(c.startSensitivity));
    int gainLeft = c.startSensitivity;

    double averages[4] = {};
    auto adjustSensitivity = [&]() {
        const double gr = averages[1];
        const double target = c.target;
        const double difference = std::fabs(gr - target);
        if (difference < levelTolerance) {
            return true;
        }
        const double ratio = gr / target;
        if (std::fabs(1 - ratio) > 0.1) {
            gainLeft = static_cast<int>(gainLeft / ratio);
        } else if (gr > target) {
            gainLeft = std::max(0, gainLeft - static_cast<int>(difference) - 1);
        } else {
            gainLeft = std::min(1023, gainLeft + static_cast<int>(difference) + 1);
        }
        EXPECT_TRUE(client.WriteSensitivity(gainLeft));
        return false;
    };
    auto isBalanced = [&]() {
        for (double average : averages) {
            if (std::fabs(average - averages[1]) > balanceTolerance) {
                return false;
            }
        }
        return true;
    };
    auto balancePixelGains = [&]() {
        const int limits[4] = {4095, 2047, 2047, 4095};
        for (int k = 0; k < 4; ++k) {
            const int camera = client.ReadDsp(0x10 + 2 * k) * 256 + client.ReadDsp(0x11 + 2 * k);
            const int gain =
                std::min(limits[k], static_cast<int>(averages[1] / averages[k] * camera));
            EXPECT_TRUE(client.WriteDsp(1, 0x10 + 2 * k, (gain / 256) % 16));
            EXPECT_TRUE(client.WriteDsp(1, 0x11 + 2 * k, gain % 256));
        }
    };

    bool autoAdjust = true;
    bool confirming = false;
    int confirmCount = 0;
    bool finished = false;
    int rounds = 0;
    for (; rounds < 20 && !finished; ++rounds) {
        ASSERT_TRUE(client.WriteDsp(0, 0x18, 0));
        ASSERT_TRUE(client.WriteDsp(0, 0x03, 4));
        ASSERT_TRUE(client.WriteDsp(0, 0x0C, frameCount - 1));
        ASSERT_TRUE(client.WriteDsp(0, 0x0F, 0));
        ASSERT_TRUE(client.WriteDsp(0, 0x0F, 1));
        for (int k = 0; k < 4; ++k) {
            ASSERT_TRUE(client.WriteDsp(0, 0x03, 4 + k));
            uint64_t sum = 0;
            for (int address = 0xC0; address <= 0xC5; ++address) {
                sum = sum * 256 + static_cast<uint64_t>(client.ReadDsp(address));
            }
            averages[k] = sum / static_cast<double>(height * frameCount * width) * 0.25;
        }
        if (autoAdjust) {
            if (adjustSensitivity() && isBalanced()) {
                autoAdjust = false;
                confirming = true;
            } else {
                balancePixelGains();
            }
        }
        if (confirming) {
            ++confirmCount;
            if (!adjustSensitivity() || !isBalanced()) {
                confirming = false;
                autoAdjust = true;
                confirmCount = 0;
            } else if (confirmCount == 3) {
                finished = true;
            }
        }
    }
    EXPECT_TRUE(finished) << "after " << rounds << " rounds";
    EXPECT_NEAR(averages[1], c.target, levelTolerance);
    for (double average : averages) {
        EXPECT_NEAR(average, averages[1], balanceTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, ConvergenceTest,
                         ::testing::Values(Convergence{730, 512, 100}, Convergence{410, 150, 100},
                                           Convergence{260, 1000, 100}, Convergence{410, 600, 200},
                                           Convergence{730, 520, 95}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
