// The adjustment window's trackbars and bars by the person's hand, against
// the simulated camera at 9600 baud: one tap is one step and one write
// whenever the button comes up, during the write or after it, and a held
// button repeats and stops when let go.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <string>
#include <vector>

#include "adjust_fixture.h"
#include "pointer.h"
#include "resources/resource_ids.h"
#include "scroll_bar_parts.h"
#include "session/camera_session.h"

namespace {

using namespace res::adjust;

class AdjustGestureTest : public AdjustTest {
protected:
    void OpenSlow() {
        sim::CameraConfig config;
        config.model = 260;
        config.baud = 9600;
        StartCamera(config);
        OpenWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Sent();
    }

    int Pos(int id) { return window->Controls().ScrollPos(id); }

    // Where to press: the end of a trackbar's groove, or a part of a bar.
    QPoint Where(int id, bool up, bool trough) {
        QWidget* w = window->Controls().Item(id);
        if (auto* track = qobject_cast<QSlider*>(w)) {
            return QPoint(up ? track->width() - 3 : 3, track->height() / 2);
        }
        const QStyle::SubControl part =
            trough ? (up ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage)
                   : (up ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine);
        return ScrollBarPart(qobject_cast<QScrollBar*>(w), part).center();
    }

    struct Case {
        const char* name;
        int id;
        int value;  // its value text
        bool up;
        bool trough;
        size_t frames;  // a step's writes
    };

    static std::vector<Case> Cases() {
        return {
            {"START X, right of the thumb", IDC_START_X, IDC_START_X_VALUE, true, true, 2},
            {"HEIGHT, right of the thumb", IDC_HEIGHT, IDC_HEIGHT_VALUE, true, true, 2},
            {"WIDTH, right of the thumb", IDC_WIDTH, IDC_WIDTH_VALUE, true, true, 2},
            {"V SUB, left arrow", IDC_SUBV_BAR, IDC_SUBV_VALUE, false, false, 1},
            {"ADJUST GAIN LEFT, right trough", IDC_GAIN_LEFT_BAR, IDC_GAIN_LEFT_VALUE, true, true,
             1},
        };
    }
};

TEST_F(AdjustGestureTest, ATapIsOneStepAndOneWriteWheneverTheButtonComesUp) {
    OpenSlow();
    bool releasedDuringAWrite = false;
    for (const Case& c : Cases()) {
        for (int holdMs : {0, 10, 120}) {
            SCOPED_TRACE(std::string(c.name) + ", up after " + std::to_string(holdMs) + " ms");
            const int before = Pos(c.id);
            const QString text = Text(c.value);
            QWidget* w = window->Controls().Item(c.id);
            releasedDuringAWrite |= TapOn(w, Where(c.id, c.up, c.trough), holdMs);
            QTest::qWait(600);
            EXPECT_EQ(Sent().size(), c.frames);
            EXPECT_EQ(Pos(c.id) > before, c.up) << before << " " << Pos(c.id);
            EXPECT_NE(Pos(c.id), before);
            EXPECT_NE(Text(c.value), text);
        }
    }
    EXPECT_TRUE(releasedDuringAWrite);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(qobject_cast<QSlider*>(window->Controls().Item(IDC_START_X))->isSliderDown());
}

TEST_F(AdjustGestureTest, AHeldTrackbarOrBarRepeatsAndStopsWhenLetGo) {
    OpenSlow();
    for (const Case& c : {Cases()[1], Cases()[3]}) {
        SCOPED_TRACE(c.name);
        QWidget* w = window->Controls().Item(c.id);
        TapOn(w, Where(c.id, c.up, c.trough), 1000);
        const size_t held = Sent().size();
        EXPECT_GE(held, 3 * c.frames);
        QTest::qWait(400);
        EXPECT_TRUE(Sent().empty());
    }
}

}  // namespace
