// The camera object against the simulated camera: which settings travel in
// which messages, and what the image keeps when the camera stops answering.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "platform/stop_request.h"
#include "sim_link.h"

namespace {

class CameraWire : public ::testing::TestWithParam<LinkKind> {
protected:
    void TearDown() override { m_camera.reset(); }

    // A simulated camera of model (730, 410, 260) and a camera object taken
    // for modelCode.
    void Start(int model = 730, const std::string& faults = "", int modelCode = kModelLM260) {
        sim::CameraConfig config;
        config.model = model;
        config.faults = faults;
        m_link = SimLink::Make(GetParam(), config);
        m_camera = std::make_unique<CCamera>(modelCode);
        m_camera->SetTimeBase(TestTime());
        ASSERT_TRUE(m_link->Open(*m_camera).Ok());
    }

    std::vector<std::string> Messages() { return ::Messages(m_link->Core()); }

    std::unique_ptr<SimLink> m_link;
    std::unique_ptr<CCamera> m_camera;
};

TEST_P(CameraWire, WriteSettingSendsEvenAnUnchangedValue) {
    Start();
    EXPECT_EQ(m_camera->WriteSetting(kSetGammaOnOff, 1).ValueOr(-1), 1);
    EXPECT_EQ(m_camera->WriteSetting(kSetGammaOnOff, 1).ValueOr(-1), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"01FF0123010000", "01FF0123010000"}));
    EXPECT_EQ(m_camera->WriteSetting(kSetPartialWidth, 1000).ValueOr(-1), 1);
    EXPECT_EQ(Messages().back(), "01FF012003E800") << "two bytes, most significant first";
}

TEST_P(CameraWire, ReadSettingOfTheReservedRowSendsNothing) {
    Start();
    EXPECT_EQ(m_camera->ReadSetting(kSetReserved).ValueOr(-1), 0);
    EXPECT_TRUE(m_link->Core().WireLog().empty());
}

TEST_P(CameraWire, ReadAllTakesEveryReadableSettingInOrder) {
    Start(410, "", kModelLM410);
    ASSERT_EQ(m_camera->ReadAll().Kind(), ResultKind::kOk);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 76u);
    EXPECT_EQ(messages.front(), "01FF8102000000");
    EXPECT_EQ(messages[53], "01FF9000000000");
    EXPECT_EQ(messages[75], "01FF8160000000");
    EXPECT_EQ(m_camera->GetValue(kSetPartialWidth), 1220);
    EXPECT_EQ(m_camera->GetValue(kSetModelNameFirst), 'W' | 'X' << 8)
        << "model name, low byte first";
}

TEST_P(CameraWire, WriteAllSendsTheFortySixWritableSettings) {
    Start();
    ASSERT_EQ(m_camera->WriteAll().Kind(), ResultKind::kOk);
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
    EXPECT_FALSE(m_camera->WriteAll().Ok());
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

// A set of values of the caller's (a golden file applied): each goes into
// the image only once the camera took it, so after a failure the image is
// what the camera holds.
TEST_P(CameraWire, WriteAllOfGivenValuesKeepsOnlyWhatTheCameraTook) {
    Start(730, "drop-after=18");
    std::array<int32_t, kSettingCount> golden{};
    std::vector<int> before;
    for (int i = 0; i < kSettingCount; ++i) {
        before.push_back(m_camera->GetValue(i));
        golden[static_cast<size_t>(i)] = m_camera->GetValue(i);
    }
    golden[kSetFlashVd] = 2;     // written before the camera goes
    golden[kSetGammaOnOff] = 1;  // after
    EXPECT_FALSE(m_camera->WriteAll(golden).Ok());
    for (int i = 0; i < kSettingCount; ++i) {
        EXPECT_EQ(m_camera->GetValue(i), i == kSetFlashVd ? 2 : before[static_cast<size_t>(i)])
            << i;
    }
}

TEST_P(CameraWire, ReadAllKeepsWhatItReadBeforeAFailure) {
    Start(730, "drop-after=5");
    m_link->Core().SetRaw(1, 0x01, 0x02, {0x00, 0x00, 0x00});  // HD RESET reads 0
    EXPECT_FALSE(m_camera->ReadAll().Ok());
    EXPECT_EQ(m_camera->GetValue(kSetHdReset), 0);
    EXPECT_EQ(m_camera->GetValue(kSetGammaOnOff), m_camera->GetDefault(kSetGammaOnOff));
}

// A stop that lands inside an exchange makes the exchange fail with the
// time-out code it leaves behind; the transfer still ends as stopped, not as
// a failure with that code, which would be shown as an error. The camera
// going away is a failure with its code.
TEST_P(CameraWire, AStopInsideATransferEndsItAsStoppedNotAsACode) {
    struct Case {
        const char* name;
        bool write;
        bool stop;  // a stop, or the camera going away
        ResultKind kind;
    };
    const Case cases[] = {
        {"write-all stopped", true, true, ResultKind::kStopped},
        {"read-all stopped", false, true, ResultKind::kStopped},
        {"write-all, camera gone", true, false, ResultKind::kFailed},
        {"read-all, camera gone", false, false, ResultKind::kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(730, c.stop ? "" : "drop-after=3");
        platform::StopRequest stop;
        m_camera->SetStopRequest(&stop);
        int done = 0;
        m_camera->SetProgressCallback([&done](int k, int) { done = k; });
        // The stop comes with the first byte of the fourth exchange: the
        // exchange has begun, so only a wait inside it can notice.
        m_camera->SetTraceSink([&](CComm::TraceDirection direction, const uint8_t*, int) {
            if (c.stop && direction == CComm::TraceDirection::kSent && done == 3) {
                stop.Request();
            }
        });
        const CResult<> result = c.write ? m_camera->WriteAll() : m_camera->ReadAll();
        m_camera->SetTraceSink(nullptr);
        EXPECT_EQ(result.Kind(), c.kind);
        EXPECT_EQ(done, 3);
        if (c.stop) {
            EXPECT_EQ(result.Code(), kErrNone);
        } else {
            EXPECT_NE(result.Code(), kErrNone);
        }
        m_camera.reset();
        m_link.reset();
    }
}

// A whole-image transfer reports each exchange as the camera takes it in:
// done counts the frames the camera has received, from 0 before the first
// to the full count after the last; a transfer cut short never reaches it.
TEST_P(CameraWire, TransferProgressFollowsTheExchanges) {
    struct Case {
        const char* name;
        bool write;
        const char* faults;
        int count;
        int lastDone;
    };
    const Case cases[] = {
        {"write-all", true, "", 46, 46},
        {"read-all", false, "", 76, 76},
        {"write-all cut after 18", true, "drop-after=18", 46, 18},
        {"read-all cut after 5", false, "drop-after=5", 76, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(730, c.faults);
        struct Report {
            int done, count;
            size_t received;
        };
        std::vector<Report> reports;
        m_camera->SetProgressCallback([&](int done, int count) {
            reports.push_back({done, count, Messages().size()});
        });
        const CResult<> result = c.write ? m_camera->WriteAll() : m_camera->ReadAll();
        EXPECT_EQ(!result.Ok(), c.lastDone < c.count);
        EXPECT_EQ(c.write ? CCamera::WriteAllCount() : CCamera::ReadAllCount(), c.count);
        ASSERT_EQ(reports.size(), static_cast<size_t>(c.lastDone + 1));
        for (size_t k = 0; k < reports.size(); ++k) {
            EXPECT_EQ(reports[k].done, static_cast<int>(k));
            EXPECT_EQ(reports[k].count, c.count);
            EXPECT_EQ(reports[k].received, k) << "report " << k;
        }
        m_camera.reset();
        m_link.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, CameraWire,
                         ::testing::Values(LinkKind::kPty, LinkKind::kLibrary),
                         [](const auto& info) { return LinkName(info.param); });

}  // namespace
