// The level chart of the adjustment window against the simulated camera.
#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <array>
#include <vector>

#include "adjust/level_chart.h"
#include "adjust_fixture.h"
#include "resources/resource_ids.h"

namespace {

using namespace res::adjust;

class LevelChartTest : public AdjustTest {
protected:
    void Press(int id) { window->Controls().Button(id)->click(); }
    // One measurement: the start tick and the collect tick.
    void Measure() {
        window->OnTimer(0);
        window->OnTimer(1);
    }
};

TEST_F(LevelChartTest, ARunIsChartedMeasurementByMeasurementAndANewRunStartsEmpty) {
    StartCamera(730);
    OpenWindow();
    CLevelChart* chart = window->Chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(window->History().Points().empty());
    EXPECT_EQ(chart->accessibleName(), QString("Level chart"));
    EXPECT_EQ(chart->accessibleDescription(), QString("No measurement yet"));

    // What the result texts and the target said after each measurement.
    struct Shown {
        std::array<QString, 4> results;
        int target;
    };
    std::vector<Shown> shown;
    const int results[] = {IDC_RESULT_R, IDC_RESULT_GR, IDC_RESULT_GB, IDC_RESULT_B};
    Press(IDC_LEVEL_DETECT);
    for (int n = 0; n < 30 && boxes.Boxes().empty(); ++n) {
        if (n == 2) {
            // The engineer raises the target during the run.
            window->Controls().SetScrollPos(IDC_TARGET, 110);
            window->Controls().SendScroll(IDC_TARGET, ScrollCode::kThumbPosition, 110);
        }
        Measure();
        Shown s{{}, window->State().targetLevel};
        for (int k = 0; k < 4; ++k) {
            s.results[k] = Text(results[k]);
        }
        shown.push_back(s);
    }
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"Auto adjustment finish."});

    const auto& points = window->History().Points();
    ASSERT_EQ(points.size(), shown.size());
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(points[i].target, shown[i].target);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(QString::fromStdString(CLevelMeasurement::Text(points[i].averages[k])),
                      shown[i].results[k]);
        }
    }
    EXPECT_EQ(points.front().target, 100);
    EXPECT_EQ(points.back().target, 110);
    // The run converged on the target, and the chart says where it ended.
    EXPECT_NEAR(points.back().averages[1], 110, 1);
    EXPECT_EQ(chart->accessibleDescription(),
              QString("Measurement %1: R %2, GR %3, GB %4, B %5, target 110")
                  .arg(points.size())
                  .arg(shown.back().results[0], shown.back().results[1], shown.back().results[2],
                       shown.back().results[3]));

    // The chart stands in the window beside the automatic adjustment, clear
    // of the template's controls.
    auto* group = qobject_cast<QGroupBox*>(chart->parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QString("LEVEL CHART"));
    const QRect area = group->geometry();
    EXPECT_TRUE(window->rect().contains(area));
    EXPECT_GE(chart->width(), chart->minimumSizeHint().width());
    EXPECT_GE(chart->height(), chart->minimumSizeHint().height());
    for (const CControlSet::Control& c : window->Controls().Controls()) {
        EXPECT_FALSE(c.widget->geometry().intersects(area)) << c.id;
    }

    const QImage picture = window->grab().toImage();
    QDir().mkpath(ADJUST_SCREEN_DIR);
    EXPECT_TRUE(picture.save(QDir(ADJUST_SCREEN_DIR).filePath("adjust-chart-730.png")));

    // Pressing LEVEL DETECT START again starts a new run with an empty chart.
    Press(IDC_LEVEL_DETECT);
    EXPECT_TRUE(window->History().Points().empty());
    EXPECT_EQ(chart->accessibleDescription(), QString("No measurement yet"));
    Measure();
    ASSERT_EQ(window->History().Points().size(), 1u);
    EXPECT_EQ(window->History().Points().front().number, 1);
}

}  // namespace
