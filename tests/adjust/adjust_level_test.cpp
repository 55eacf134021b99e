#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <string>
#include <vector>

#include "adjust_fixture.h"
#include "framework/win_app.h"
#include "resources/resource_ids.h"

namespace {

using namespace res::adjust;

class LevelDetectTest : public AdjustTest {
protected:
    void Press(int id) { window->Controls().Button(id)->click(); }
    bool Checked(int id) { return window->Controls().IsChecked(id); }

    // One measurement: the start tick and the collect tick, as the timers
    // would give them.
    void Measure() {
        ASSERT_EQ(window->PendingTimer(0).count(), 1);
        window->OnTimer(0);
        ASSERT_GT(window->PendingTimer(1).count(), 0);
        window->OnTimer(1);
    }
    // Measures until the adjustment says it is done; the count it took.
    int MeasureUntilFinished(int limit = 30) {
        for (int n = 1; n <= limit; ++n) {
            Measure();
            if (!boxes.Boxes().empty()) {
                return n;
            }
        }
        return -1;
    }
    int Sensitivity() {
        const sim::RegisterBytes bytes = Core().GetRaw(0, 0x01, 0x1C);
        return bytes[0] * 256 + bytes[1];
    }
    int PixelGain(int k) {
        return Core().GetRaw(0, 0x02, static_cast<uint8_t>(0x10 + 2 * k))[0] * 256 +
               Core().GetRaw(0, 0x02, static_cast<uint8_t>(0x11 + 2 * k))[0];
    }
};

TEST_F(LevelDetectTest, AMeasurementStartsThenCollectsTheFourSums) {
    StartCamera(260);
    OpenWindow();
    Press(IDC_AUTO_ADJUST);  // measure only
    Sent();
    Press(IDC_LEVEL_DETECT);
    EXPECT_EQ(window->PendingTimer(0).count(), 1);
    window->OnTimer(0);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"00FF0218000000", "00FF0203040000", "00FF020C1F0000",
                                        "00FF020F000000", "00FF020F010000"}));
    EXPECT_EQ(window->PendingTimer(1).count(), 1166);
    window->OnTimer(1);
    std::vector<std::string> expected;
    for (int k = 0; k < 4; ++k) {
        expected.push_back("00FF02030" + std::to_string(4 + k) + "0000");
        for (const char* sum : {"C0", "C1", "C2", "C3", "C4", "C5"}) {
            expected.push_back(std::string("00FF82") + sum + "000000");
        }
    }
    EXPECT_EQ(Sent(), expected);
    // The simulated scene is 80, 90, 85, 70 at sensitivity 512: here it is
    // the power-on sensitivity of 0.
    for (int id : {IDC_RESULT_R, IDC_RESULT_GR, IDC_RESULT_GB, IDC_RESULT_B}) {
        EXPECT_EQ(Text(id), "0.00") << id;
    }
    EXPECT_EQ(window->PendingTimer(0).count(), 1);

    // Without AUTO ADJUST only the start and the read registers are written.
    window->Controls().SendScroll(IDC_GAIN_LEFT_BAR, ScrollCode::kThumbPosition, 512);
    Sent();
    Measure();
    Measure();
    for (const std::string& frame : Sent()) {
        EXPECT_TRUE(frame.rfind("00FF02", 0) == 0 || frame.rfind("00FF82C", 0) == 0) << frame;
    }
    EXPECT_EQ(Text(IDC_RESULT_R), "80.00");
    EXPECT_EQ(Text(IDC_RESULT_GR), "90.00");
    EXPECT_EQ(Text(IDC_RESULT_GB), "85.00");
    EXPECT_EQ(Text(IDC_RESULT_B), "70.00");

    // Releasing the button drops the measurement under way.
    window->OnTimer(0);
    Press(IDC_LEVEL_DETECT);
    EXPECT_EQ(window->PendingTimer(0).count(), 0);
    EXPECT_EQ(window->PendingTimer(1).count(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LevelDetectTest, AutomaticAdjustmentFinishesFromThePowerOnStateOnEveryModel) {
    for (int model : {730, 410, 260}) {
        SCOPED_TRACE(model);
        boxes.Clear();
        StartCamera(model);
        OpenWindow();
        Press(IDC_LEVEL_DETECT);
        const int measurements = MeasureUntilFinished();
        ASSERT_GT(measurements, 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << BoxTexts().front();
        EXPECT_EQ(boxes.Boxes()[0].text, "Auto adjustment finish.");
        EXPECT_EQ(boxes.Boxes()[0].caption, CWinApp::AppName());
        EXPECT_EQ(boxes.Boxes()[0].type, unsigned(MB_OK));
        // The loop has stopped and the buttons say so.
        EXPECT_EQ(window->PendingTimer(0).count(), 0);
        EXPECT_EQ(window->PendingTimer(1).count(), 0);
        EXPECT_FALSE(Checked(IDC_LEVEL_DETECT));
        EXPECT_FALSE(Checked(IDC_AUTO_ADJUST));
        EXPECT_EQ(Sent().back(), "00FF020D010000");

        const AdjustmentState& state = window->State();
        EXPECT_NEAR(state.averages[1], 100, 1);
        for (double average : state.averages) {
            EXPECT_NEAR(average, state.averages[1], 5);
        }
        EXPECT_EQ(Sensitivity(), state.gainLeft);
        EXPECT_EQ(Text(IDC_GAIN_LEFT_VALUE), QString(" %1 ").arg(state.gainLeft));
        EXPECT_EQ(window->Controls().ScrollPos(IDC_GAIN_LEFT_BAR), state.gainLeft);
        const int bars[] = {IDC_PIXEL_GAIN_R_BAR, IDC_PIXEL_GAIN_RG_BAR, IDC_PIXEL_GAIN_BG_BAR,
                            IDC_PIXEL_GAIN_B_BAR};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(PixelGain(k), state.pixelGains[k]);
            EXPECT_EQ(window->Controls().ScrollPos(bars[k]), state.pixelGains[k]);
            EXPECT_EQ(Text(bars[k] + 1), QString::number(state.pixelGains[k]));
        }
        StopCamera();
    }
}

TEST_F(LevelDetectTest, ARejectionWhileConfirmingStartsTheCorrectionsAgain) {
    StartCamera(410);
    OpenWindow();
    Press(IDC_LEVEL_DETECT);
    for (int n = 0; n < 30 && !window->State().confirming; ++n) {
        Measure();
    }
    ASSERT_TRUE(window->State().confirming);
    EXPECT_EQ(window->State().confirmCount, 1);
    EXPECT_FALSE(Checked(IDC_AUTO_ADJUST));
    Measure();
    EXPECT_EQ(window->State().confirmCount, 2);

    // The red phase jumps: the next measurement is out of balance.
    Core().SetRaw(0, 0x02, 0x10, {0x08, 0, 0});
    Measure();
    EXPECT_FALSE(window->State().confirming);
    EXPECT_EQ(window->State().confirmCount, 0);
    EXPECT_TRUE(Checked(IDC_AUTO_ADJUST));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_GT(MeasureUntilFinished(), 0);
}

TEST_F(LevelDetectTest, ReleasingWhileConfirmingCountsAgainFromZero) {
    StartCamera(730);
    OpenWindow();
    Press(IDC_LEVEL_DETECT);
    for (int n = 0; n < 30 && window->State().confirmCount < 2; ++n) {
        Measure();
    }
    ASSERT_EQ(window->State().confirmCount, 2);
    window->OnTimer(0);
    Press(IDC_LEVEL_DETECT);
    EXPECT_EQ(window->PendingTimer(1).count(), 0);
    Press(IDC_LEVEL_DETECT);
    EXPECT_TRUE(window->State().confirming);
    EXPECT_EQ(window->State().confirmCount, 0);
    // Three more accepted measurements, not one.
    EXPECT_EQ(MeasureUntilFinished(), 3);
}

TEST_F(LevelDetectTest, AnUnreachableTargetKeepsTheSensitivityInRange) {
    StartCamera(410);
    OpenWindow();
    // The scene's GR reaches 180 at most.
    window->Controls().SetScrollPos(IDC_TARGET, 250);
    window->Controls().SendScroll(IDC_TARGET, ScrollCode::kThumbPosition, 250);
    Press(IDC_LEVEL_DETECT);
    for (int n = 0; n < 12; ++n) {
        Measure();
        EXPECT_GE(window->State().gainLeft, 0);
        EXPECT_LE(window->State().gainLeft, 1023);
    }
    EXPECT_EQ(Sensitivity(), 1023);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LevelDetectTest, AnEmptyAreaMeasuresNothingInsteadOfDividingByZero) {
    StartCamera(260);
    OpenWindow();
    window->Controls().SetText(IDC_WIDTH_VALUE, "0");
    Press(IDC_AUTO_ADJUST);
    Press(IDC_LEVEL_DETECT);
    Measure();
    for (int id : {IDC_RESULT_R, IDC_RESULT_GR, IDC_RESULT_GB, IDC_RESULT_B}) {
        EXPECT_EQ(Text(id), "0.00") << id;
    }
}

// A camera that stops answering ends the run at the first failed read:
// one box, the button released, no timer left to tick, and the failed
// measurement neither charted nor acted on.
TEST_F(LevelDetectTest, ACameraThatStopsAnsweringEndsTheRunWithOneBox) {
    StartCamera(260);
    OpenWindow();
    Press(IDC_LEVEL_DETECT);
    Measure();
    ASSERT_EQ(window->History().Count(), 1);
    const int gain = window->State().gainLeft;
    std::string error;
    ASSERT_TRUE(Core().SetFaults("silent", &error)) << error;
    ASSERT_EQ(window->PendingTimer(0).count(), 1);
    window->OnTimer(0);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].rfind("ERROR - ", 0), 0u);
    EXPECT_FALSE(Checked(IDC_LEVEL_DETECT));
    EXPECT_EQ(window->PendingTimer(0).count(), 0);
    EXPECT_EQ(window->PendingTimer(1).count(), 0);
    EXPECT_EQ(window->History().Count(), 1);
    EXPECT_EQ(window->State().gainLeft, gain);
    // The same when the sums' reads fail: the measurement is dropped.
    ASSERT_TRUE(Core().SetFaults("", &error)) << error;
    boxes.Clear();
    Press(IDC_LEVEL_DETECT);
    window->OnTimer(0);
    ASSERT_TRUE(Core().SetFaults("silent", &error)) << error;
    window->OnTimer(1);
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_FALSE(Checked(IDC_LEVEL_DETECT));
    EXPECT_EQ(window->PendingTimer(0).count(), 0);
    EXPECT_EQ(window->History().Count(), 0);
}

// Every sensitivity or pixel-gain write of a run rests on a whole
// measurement: the 24 sum bytes read since the measurement started.
void ExpectEveryWriteRestsOnAWholeMeasurement(const std::vector<std::string>& frames) {
    int sumReads = -1;  // no measurement started yet
    for (const std::string& frame : frames) {
        if (frame == "00FF020F010000") {
            sumReads = 0;
        } else if (frame.rfind("00FF82C", 0) == 0) {
            ++sumReads;
        } else if (frame.rfind("01FF011C", 0) == 0 || frame.rfind("01FF021", 0) == 0) {
            EXPECT_GE(sumReads, 24) << frame;
        }
    }
}

// A sum byte whose reply is lost on the line in the second measurement:
// asked again, the run goes on exactly as without the loss; lost on every
// attempt, the measurement is dropped and nothing computed from it reaches
// the camera.
TEST_F(LevelDetectTest, ALostSumByteNeverBecomesAValue) {
    auto run = [this](const char* faults) {
        StartCamera(410);
        OpenWindow();
        Press(IDC_LEVEL_DETECT);
        Measure();
        // Only replies count: the start's writes have none.
        std::string error;
        EXPECT_TRUE(Core().SetFaults(faults, &error)) << error;
        Sent();
        window->OnTimer(0);
        window->OnTimer(1);
        std::vector<std::string> frames = Sent();
        EXPECT_TRUE(Core().SetFaults("", &error)) << error;
        return frames;
    };
    const std::vector<std::string> plain = run("");
    const int averagesWithout = window->History().Count();
    StopCamera();
    boxes.Clear();

    // The GR channel's fourth byte, the tenth reply of the measurement
    // (its seventeenth frame, after the five of the start and the two
    // channel selects).
    std::vector<std::string> once = run("lose-reply=9");
    EXPECT_TRUE(boxes.Boxes().empty()) << BoxTexts().front();
    EXPECT_EQ(window->History().Count(), averagesWithout);
    // The byte is asked for again and the rest is what it was without the
    // loss.
    ASSERT_EQ(once.size(), plain.size() + 1);
    ASSERT_GT(once.size(), 17u);
    EXPECT_EQ(once[16], "00FF82C3000000");
    EXPECT_EQ(once[17], once[16]);
    once.erase(once.begin() + 16);
    EXPECT_EQ(once, plain);
    ExpectEveryWriteRestsOnAWholeMeasurement(once);
    StopCamera();
    boxes.Clear();

    const std::vector<std::string> lost = run("lose-reply=9,lose-replies=4");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].rfind("ERROR - ", 0), 0u);
    EXPECT_FALSE(Checked(IDC_LEVEL_DETECT));
    EXPECT_EQ(window->PendingTimer(0).count(), 0);
    EXPECT_EQ(window->History().Count(), 1);
    for (const std::string& frame : lost) {
        EXPECT_TRUE(frame.rfind("00FF02", 0) == 0 || frame.rfind("00FF82C", 0) == 0) << frame;
    }
}

// The pixel gains the correction starts from could not be read: the
// sensitivity step stands, but no gain computed from them is written.
TEST_F(LevelDetectTest, PixelGainsThatWereNotReadAreNotCorrected) {
    StartCamera(260);
    OpenWindow();
    const AdjustmentState::Gains before = window->State().pixelGains;
    Press(IDC_LEVEL_DETECT);
    window->OnTimer(0);
    std::string error;
    // The 24 sums come through, then the first pixel-gain byte is lost on
    // every attempt.
    ASSERT_TRUE(Core().SetFaults("lose-reply=24,lose-replies=4", &error)) << error;
    Sent();
    window->OnTimer(1);
    const std::vector<std::string> frames = Sent();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                            [](const std::string& f) { return f.rfind("01FF011C", 0) == 0; }),
              1);
    for (const std::string& frame : frames) {
        EXPECT_NE(frame.rfind("01FF021", 0), 0u) << frame;
    }
    EXPECT_EQ(window->State().pixelGains, before);
    EXPECT_FALSE(Checked(IDC_LEVEL_DETECT));
}

// A GR phase that measures nothing gives the other channels nothing to
// match: their gains stay, where scaling to 0 would zero them for good.
TEST_F(LevelDetectTest, AGreenOfNothingLeavesThePixelGainsAlone) {
    sim::CameraConfig config;
    config.model = 410;
    config.scene = {80.0, 0.0, 85.0, 70.0};
    StartCamera(config);
    OpenWindow();
    const AdjustmentState::Gains before = window->State().pixelGains;
    Press(IDC_LEVEL_DETECT);
    for (int n = 0; n < 3; ++n) {
        Measure();
        EXPECT_EQ(Text(IDC_RESULT_GR), "0.00");
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(PixelGain(k), before[k]) << k;
    }
    EXPECT_EQ(Sensitivity(), 1023);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The line under the button says what the run does, so the engineer can
// follow it without reading the registers.
TEST_F(LevelDetectTest, TheLineUnderTheButtonFollowsTheRun) {
    StartCamera(410);
    OpenWindow();
    // Each text is whole in the line's width.
    auto fits = [this] {
        auto* label = qobject_cast<QLabel*>(window->Controls().Item(IDC_DETECT_STATUS));
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
    };
    EXPECT_EQ(Text(IDC_DETECT_STATUS), "Not measuring");
    fits();
    Press(IDC_LEVEL_DETECT);
    window->OnTimer(0);
    EXPECT_EQ(Text(IDC_DETECT_STATUS), "Measurement 1: measuring, then correcting");
    fits();
    EXPECT_EQ(window->Controls().AccessibleName(IDC_DETECT_STATUS), Text(IDC_DETECT_STATUS));
    window->OnTimer(1);
    for (int n = 0; n < 30 && !window->State().confirming; ++n) {
        Measure();
    }
    ASSERT_TRUE(window->State().confirming);
    window->OnTimer(0);
    const int measurement = window->History().Count() + 1;
    EXPECT_EQ(Text(IDC_DETECT_STATUS),
              QString("Measurement %1: measuring, checking 2 of 3").arg(measurement));
    fits();
    window->OnTimer(1);
    const int measurements = window->History().Count() + MeasureUntilFinished();
    EXPECT_EQ(Text(IDC_DETECT_STATUS),
              QString("Finished: levels balanced after %1 measurements").arg(measurements));
    fits();

    // Measuring only, then released.
    boxes.Clear();
    ASSERT_FALSE(Checked(IDC_AUTO_ADJUST));
    Press(IDC_LEVEL_DETECT);
    window->OnTimer(0);
    EXPECT_EQ(Text(IDC_DETECT_STATUS), "Measurement 1: measuring only, no correction");
    fits();
    Press(IDC_LEVEL_DETECT);
    EXPECT_EQ(Text(IDC_DETECT_STATUS), "Stopped: LEVEL DETECT START released");
    fits();

    // A camera that stops answering.
    Press(IDC_LEVEL_DETECT);
    window->OnTimer(0);
    std::string error;
    ASSERT_TRUE(Core().SetFaults("silent", &error)) << error;
    window->OnTimer(1);
    EXPECT_EQ(Text(IDC_DETECT_STATUS), "Stopped: measurement 1 failed");
    fits();
}

}  // namespace
