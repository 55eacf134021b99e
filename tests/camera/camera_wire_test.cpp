// The camera object against the simulated camera: which settings travel in
// which messages, and what the image keeps when the camera stops answering.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/model_code.h"
#include "platform/clock.h"
#include "sim_link.h"

namespace {

class CameraWire : public ::testing::TestWithParam<LinkKind> {
protected:
    void SetUp() override { platform::SetTimeoutScale(kTestTimeoutScale); }
    void TearDown() override {
        m_camera.reset();
        SetModelCode(kModelLM260);
        platform::SetTimeoutScale(1.0);
    }

    void Start(int model = 730, const std::string& faults = "") {
        sim::CameraConfig config;
        config.model = model;
        config.faults = faults;
        m_link = SimLink::Make(GetParam(), config);
        m_camera = std::make_unique<CCamera>();
        ASSERT_EQ(m_link->Open(*m_camera), 0);
    }

    std::vector<std::string> Messages() { return ::Messages(m_link->Core()); }

    std::unique_ptr<SimLink> m_link;
    std::unique_ptr<CCamera> m_camera;
};

TEST_P(CameraWire, WriteSettingSendsEvenAnUnchangedValue) {
    Start();
    EXPECT_EQ(m_camera->WriteSetting(20, 1), 1);
    EXPECT_EQ(m_camera->WriteSetting(20, 1), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"01FF0123010000", "01FF0123010000"}));
    EXPECT_EQ(m_camera->WriteSetting(19, 1000), 1);
    EXPECT_EQ(Messages().back(), "01FF012003E800") << "two bytes, most significant first";
}

TEST_P(CameraWire, ReadSettingOfTheReservedRowSendsNothing) {
    Start();
    EXPECT_EQ(m_camera->ReadSetting(76), 0);
    EXPECT_TRUE(m_link->Core().WireLog().empty());
}

TEST_P(CameraWire, ReadAllTakesEveryReadableSettingInOrder) {
    SetModelCode(kModelLM410);
    Start(410);
    ASSERT_EQ(m_camera->ReadAll(), 1);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 76u);
    EXPECT_EQ(messages.front(), "01FF8102000000");
    EXPECT_EQ(messages[53], "01FF9000000000");
    EXPECT_EQ(messages[75], "01FF8160000000");
    EXPECT_EQ(m_camera->GetValue(19), 1220);
    EXPECT_EQ(m_camera->GetValue(61), 'W' | 'X' << 8) << "model name, low byte first";
}

TEST_P(CameraWire, WriteAllSendsTheFortySixWritableSettings) {
    Start();
    ASSERT_EQ(m_camera->WriteAll(), 0);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 46u);
    EXPECT_EQ(messages.front(), "01FF0102010000");
    EXPECT_EQ(messages[15], "01FF011E000000") << "15 and 16 are skipped";
    EXPECT_EQ(messages.back(), "01FF0144000000");
}

TEST_P(CameraWire, WriteAllStopsAtTheFirstFailureAndKeepsTheImage) {
    // The camera goes away after settings 0..14 and 17..19.
    Start(730, "drop-after=18");
    std::vector<int> before;
    for (int i = 0; i < kSettingCount; ++i) {
        before.push_back(m_camera->GetValue(i));
    }
    EXPECT_LT(m_camera->WriteAll(), 0);
    std::vector<std::string> executed;
    for (const auto& m : Messages()) {
        if (executed.empty() || executed.back() != m) {
            executed.push_back(m);
        }
    }
    ASSERT_EQ(executed.size(), 18u);
    EXPECT_EQ(executed.back(), "01FF0120040000");
    for (int i = 0; i < kSettingCount; ++i) {
        EXPECT_EQ(m_camera->GetValue(i), before[static_cast<size_t>(i)]) << i;
    }
}

TEST_P(CameraWire, ReadAllKeepsWhatItReadBeforeAFailure) {
    Start(730, "drop-after=5");
    m_link->Core().SetRaw(1, 0x01, 0x02, {0x00, 0x00, 0x00});  // HD RESET reads 0
    EXPECT_LT(m_camera->ReadAll(), 0);
    EXPECT_EQ(m_camera->GetValue(0), 0);
    EXPECT_EQ(m_camera->GetValue(20), CCamInfo::GetDefault(20));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, CameraWire,
                         ::testing::Values(LinkKind::kPty, LinkKind::kLibrary),
                         [](const auto& info) { return LinkName(info.param); });

}  // namespace
