/*
 * Checks the simulator's level-measurement model and runs the program's own measurement and
 * adjustment step against it. AdjustClient writes and reads raw adjustment registers so the
 * measured sums can be checked by hand. LinePort implements CAdjustPort over the same Line, so
 * CLevelMeasurement and CAdjustmentStep talk to the simulated camera as they would to a real one.
 * A measurement starts on a rising edge written to DSP register 0x0F, and its sum is read back
 * from six bytes, 0xC0 to 0xC5, for the channel chosen through register 0x03. The convergence
 * cases repeat measure and decide until the step reports done or thirty measurements pass.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "adjust/adjust_port.h"
#include "adjust/adjust_register.h"
#include "adjust/adjustment_step.h"
#include "adjust/level_measurement.h"
#include "camera/camera.h"
#include "camera/camera_model.h"
#include "comm/command_message.h"
#include "comm/wire_format.h"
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
        // A non-zero memory selects the 01 prefix and zero the 00 prefix; address and value go in
        // as two hex digits each.
        return m_line.Write((memory ? "01FF02" : "00FF02") + Hex2(address) + Hex2(value) + "0000");
    }
    bool WriteCommonByte(int address, int value) {
        return m_line.Write("00FF01" + Hex2(address) + Hex2(value) + "0000");
    }
    int ReadDsp(int address) {
        const std::string data = m_line.Read("00FF82" + Hex2(address) + "000000");
        // -1 marks a failed read; otherwise the first data byte, from the reply's first two hex
        // digits.
        return data.empty() ? -1 : std::stoi(data.substr(0, 2), nullptr, 16);
    }
    // Setting 15: two bytes, most significant first.
    bool WriteSensitivity(int value) {
        // The high byte is value >> 8, so 512 sends 02 as its high byte.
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
    // Writing 0 then 1 to 0x0F gives the rising edge that starts a measurement.
    ASSERT_TRUE(client.WriteDsp(0, 0x0F, 0));
    ASSERT_TRUE(client.WriteDsp(0, 0x0F, 1));
    // Detect area 30 x 30 registers = 60 x 60 pixels; four samples a pixel.
    const double pixels = 4.0 * 60 * 60 * 2;
    // Each channel's sum is its level times the sample count, for instance 90 × 28,800 = 2,592,000
    // for channel 1.
    const double expected[4] = {160 * pixels, 90 * pixels, 85 * pixels, 70 * pixels};
    for (int k = 0; k < 4; ++k) {
        // Writing 4 + k to 0x03 brings channel k's sum to registers C0 to C5.
        ASSERT_TRUE(client.WriteDsp(0, 0x03, 4 + k));
        uint64_t sum = 0;
        for (int address = 0xC0; address <= 0xC5; ++address) {
            // The six bytes are joined most significant first into one 48-bit sum.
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
    // The lowest sum byte changes with sensitivity, so it shows whether a new measurement ran.
    const int before = client.ReadDsp(0xC5);
    ASSERT_TRUE(client.WriteSensitivity(256));
    // 0x0F already holds 1, so writing 1 again is no rising edge and the old sum stays.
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
    // With no frame count written, the expected sum covers 4 × 60 × 60 samples, each capped at
    // 1023: 1023 × 14,400 = 14,731,200.
    EXPECT_EQ(sum, static_cast<uint64_t>(1023.0 * 4 * 60 * 60));
}

// The adjustment registers over the raw line, as the adjustment window
// sends them, so that the program's own measurement and adjustment step run
// against the camera model.
class LinePort : public CAdjustPort {
public:
    explicit LinePort(Line& line) : m_line(line) {}

    bool WriteRegister(int memory, int address, int data) override {
        const auto text = CAdjustRegister::Write(memory, address, data);
        // Fails without sending anything when the register text cannot be formatted.
        return text && m_line.Write(text.Value());
    }
    std::optional<int> ReadRegister(int address) override {
        // Reads always go to the working memory.
        const auto text = CAdjustRegister::Read(kWorking, address);
        if (!text) {
            return std::nullopt;
        }
        const std::string reply = m_line.Read(text.Value());
        if (reply.empty()) {
            return std::nullopt;
        }
        // An empty reply means the exchange failed and is reported as no value; otherwise the
        // reply's data byte is decoded.
        return CWireFormat::ReplyByte(reply);
    }
    bool WriteSensitivity(int value) override {
        const SettingRow& row = GetSettingRow(kSetAdjustGainLeft);
        // Sensitivity goes to stored memory through the row for kSetAdjustGainLeft, which supplies
        // its write code, address and the minimum and maximum the value is formatted against.
        return m_line.Write(CCommandMessage::Format(RegisterMemory::kStored, row.writeCode,
                                                    row.address, row.minimum, row.maximum, value));
    }
    // Pauses are handed to the line's Wait instead of sleeping the thread.
    void Pause(std::chrono::milliseconds time) override { m_line.Wait(time); }

    // Setting 15 as the camera holds it: two bytes, most significant first.
    int ReadSensitivity() {
        const std::string data = m_line.Read("01FF811C000000");
        // The first four hex digits form one 16-bit value; -1 on a failed read.
        return data.empty() ? -1 : std::stoi(data.substr(0, 4), nullptr, 16);
    }

private:
    Line& m_line;
};

struct Convergence {
    int model;             // the simulator's model number
    int startSensitivity;  // -1: the camera's own at power-on
    // The level that channel 1's average must settle at.
    int target;
};

// The adjustment window's loop as the program runs it: measure, let the
// adjustment step decide, until it reports the adjustment done.
class ConvergenceTest : public ::testing::TestWithParam<Convergence> {};

TEST_P(ConvergenceTest, AutomaticAdjustmentFinishesWithinThirtyMeasurements) {
    const Convergence& c = GetParam();
    sim::CameraConfig config;
    config.model = c.model;
    sim::CameraCore core(config);
    Line line(core);
    LinePort port(line);
    // The program's own model table supplies the adjustment parameters, so a model number it does
    // not know fails the case.
    const CameraModel* known = CameraModel::Numbered(c.model);
    ASSERT_NE(known, nullptr) << c.model;
    const AdjustModel& model = known->adjust;

    // What the window's opening leaves behind: adjust mode on, the
    // camera's detection set-up off, a detect area of 60 x 60 pixels.
    ASSERT_TRUE(line.Write("33BE64219E7B14"));
    ASSERT_TRUE(port.WriteRegister(CAdjustPort::kWorking, 0x63, 1));
    ASSERT_TRUE(port.WriteRegister(CAdjustPort::kWorking, 0x18, 0));
    for (int address : {0x66, 0x6A}) {
        ASSERT_TRUE(port.WriteRegister(CAdjustPort::kWorking, address, 0));
        ASSERT_TRUE(port.WriteRegister(CAdjustPort::kWorking, address + 1, 30));
    }
    // A negative start leaves the power-on sensitivity in place.
    if (c.startSensitivity >= 0) {
        ASSERT_TRUE(port.WriteSensitivity(c.startSensitivity));
    }

    AdjustmentState state;
    state.targetLevel = c.target;
    // The step starts from the sensitivity the camera actually holds.
    state.gainLeft = port.ReadSensitivity();
    CLevelMeasurement measurement(port);
    CAdjustmentStep step(port);
    bool finished = false;
    int measurements = 0;
    while (!finished && measurements < 30) {
        measurement.Start(model, model.frameCount);
        // Waits for the measurement's own collect interval for this model's frame count before
        // reading.
        line.Wait(CLevelMeasurement::CollectInterval(model, model.frameCount));
        // 60 × 60 matches the detect area set up above.
        measurement.Read(60, 60, model.frameCount);
        state.averages = measurement.Values();
        finished = step.Decide(state);
        ++measurements;
    }
    EXPECT_TRUE(finished) << "after " << measurements << " measurements";
    // Channel 1 must lie within the level tolerance of the target, and every channel within the
    // balance tolerance of channel 1.
    EXPECT_NEAR(state.averages[1], c.target, state.levelTolerance);
    for (double average : state.averages) {
        EXPECT_NEAR(average, state.averages[1], state.balanceTolerance);
    }
    // The camera keeps what the adjustment settled on.
    EXPECT_EQ(port.ReadSensitivity(), state.gainLeft);
    for (int k = 0; k < 4; ++k) {
        // Each pixel gain spans two registers, high at 0x10 + 2k and low right after, joined as
        // high × 256 + low.
        const std::optional<int> high = port.ReadRegister(0x10 + 2 * k);
        const std::optional<int> low = port.ReadRegister(0x11 + 2 * k);
        ASSERT_TRUE(high && low);
        EXPECT_EQ(*high * 256 + *low, state.pixelGains[k]) << "channel " << k;
    }
}

// Each model is tried from its power-on sensitivity and from set starts, both low and high, and
// two cases use targets other than 100.
INSTANTIATE_TEST_SUITE_P(Starts, ConvergenceTest,
                         ::testing::Values(Convergence{730, -1, 100}, Convergence{410, -1, 100},
                                           Convergence{260, -1, 100}, Convergence{730, 512, 100},
                                           Convergence{410, 150, 100}, Convergence{260, 1000, 100},
                                           Convergence{410, 600, 150}, Convergence{730, 520, 95}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
