/*
 * Checks the box shown when the camera reports a model other than the one chosen in the connection
 * dialog. Each case starts a new application against a simulated camera on a pseudo-terminal and
 * queues the box's answer before starting. The helper returns only the boxes shown during that
 * start. Each test then checks the box's text and buttons, the session's model and the width bar's
 * range.
 */
#include <gtest/gtest.h>

#include "camera/camera_model.h"
#include "framework/frame_wnd.h"
#include "panel_fixture.h"
#include "session/camera_session.h"

namespace {

using namespace res;
using namespace res::form;

// After the first read the program compares the camera's own model name
// with the model chosen in the connection dialog.
class ModelCheckTest : public PanelTest {
protected:
    // Starts as chosen against a camera that calls itself name, answering
    // a box with answer; the boxes shown while starting.
    std::vector<CMessageBoxRecorder::Box> StartNamed(int chosen, const char* name, int answer) {
        // Counting the boxes already recorded lets the returned slice hold only the boxes from
        // this start.
        const size_t before = boxes.Boxes().size();
        // The answer is queued first because the box comes up while Start is still running.
        boxes.QueueAnswer(answer);
        sim::CameraConfig config;
        config.model = 730;
        config.modelName = name;
        cam = std::make_unique<sim::PtyCamera>(config);
        EXPECT_TRUE(cam->IsOpen()) << cam->Error();
        // The program finds the simulated camera through WXLM_COM1, and the overwrite flag
        // replaces the path left by an earlier case.
        setenv("WXLM_COM1", cam->SlavePath().c_str(), 1);
        const int radio = CameraRadioOf(chosen);
        // Drive runs the connection dialog: it clicks the chosen model's radio and accepts with
        // Return.
        app = Start(Drive([radio](CSelect& dlg) {
            Click(dlg, radio);
            QTest::keyClick(&dlg, Qt::Key_Return);
        }));
        const std::vector<CMessageBoxRecorder::Box> shown(
            boxes.Boxes().begin() + static_cast<std::ptrdiff_t>(before), boxes.Boxes().end());
        EXPECT_NE(app, nullptr);
        if (app != nullptr) {
            view = dynamic_cast<CWXR70View*>(app->MainFrame()->GetActiveView());
        }
        return shown;
    }
};

TEST_F(ModelCheckTest, ACameraOfAnotherModelIsNamedAndMayBeTakenAsItSays) {
    struct Case {
        const char* name;
        int answer;
        int modelAfter;
        int scanMax;  // the partial-scan bars' range the form opens with
    };
    const Case cases[] = {
        {"WX-LM410PCL", IDNO, kModelLM730, 2050},  // No keeps the choice
        {"WX-LM410PCL", IDYES, kModelLM410, 1220},
        {"WX-LM260SCL", IDYES, kModelLM260, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.answer == IDYES ? " yes" : " no"));
        // Each case tears down the previous application before starting its own.
        app.reset();
        const auto shown = StartNamed(kModelLM730, c.name, c.answer);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.contains(c.name)) << shown[0].text.toStdString();
        EXPECT_TRUE(shown[0].text.contains("WX-LM730PCL/SCL")) << shown[0].text.toStdString();
        EXPECT_EQ(shown[0].Buttons(), unsigned(MB_YESNO));
        EXPECT_EQ(app->Session().Model().code, c.modelAfter);
        ASSERT_NE(view, nullptr);
        // For example, No keeps the WX-LM730 and its 2050 range, while Yes to WX-LM260SCL opens
        // with 1024.
        EXPECT_EQ(Controls().ScrollMax(IDC_WIDTH_BAR), c.scanMax);
    }
}

TEST_F(ModelCheckTest, TheModelChosenOrANameNotKnownSaysNothing) {
    for (const char* name : {"WX-LM730PCL", "WX-LM730SCL", "ZX-9000", "  "}) {
        SCOPED_TRACE(name);
        app.reset();
        const auto shown = StartNamed(kModelLM730, name, IDYES);
        // front() is streamed only on failure, when shown is not empty.
        EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
        EXPECT_EQ(app->Session().Model().code, kModelLM730);
    }
}

}  // namespace
