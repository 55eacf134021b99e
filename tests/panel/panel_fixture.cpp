/*
 * Runs the program against a simulated camera for panel tests. StartWith opens a pseudo-terminal
 * camera set to the chosen model and plugs it in. It then drives the connection dialog to click
 * that model's radio and press Return, and keeps the program's active view and its document. Show
 * puts values into the session's settings image only, while Hold sends each value to the camera.
 * Both then redraw every view and call Forget, which clears the camera's record and the boxes, so
 * Sent and the box checks see only what comes after.
 */
#include "panel_fixture.h"

#include "camera/camera_model.h"
#include "framework/frame_wnd.h"
#include "session/camera_session.h"

// The radio ids run on from IDC_SEL_LM730 in table order, so the model at index 2 gets
// IDC_SEL_LM730 + 2. A code that is not in the table falls back to the first radio.
int CameraRadioOf(int model) {
    // The radios offer the models in the table's order.
    const auto models = CameraModel::All();
    for (size_t i = 0; i < models.size(); ++i) {
        if (models[i].code == model) {
            return res::IDC_SEL_LM730 + static_cast<int>(i);
        }
    }
    return res::IDC_SEL_LM730;
}

void PanelTest::TearDown() {
    // The program is destroyed before the base fixture's own teardown runs.
    app.reset();
    AppTest::TearDown();
}

void PanelTest::StartWith(int model, sim::CameraConfig config) {
    // The simulated camera answers with the number of the model the dialog will choose.
    config.model = CameraModel::Of(model).number;
    cam = std::make_unique<sim::PtyCamera>(config);
    ASSERT_TRUE(cam->IsOpen()) << cam->Error();
    PlugIn();
    const int radio = CameraRadioOf(model);
    app = Start(Drive([radio](CSelect& dlg) {
        Click(dlg, radio);
        QTest::keyClick(&dlg, Qt::Key_Return);
    }));
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->Session().Model().code, model);
    view = dynamic_cast<CWXR70View*>(app->MainFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    doc = dynamic_cast<CWXR70Doc*>(app->Document());
    ASSERT_NE(doc, nullptr);
    // Clears what the start-up read sent, so each test's Sent begins empty.
    Forget();
}

void PanelTest::Show(std::initializer_list<std::pair<int, int>> values) {
    for (const auto& [index, value] : values) {
        app->Session().Image().SetValue(index, value);
    }
    Refresh();
}

void PanelTest::Hold(std::initializer_list<std::pair<int, int>> values) {
    for (const auto& [index, value] : values) {
        EXPECT_TRUE(app->Session().SendSetting(index, value).Ok()) << index;
    }
    Refresh();
}

void PanelTest::Refresh() {
    doc->UpdateAllViews(nullptr);
    Forget();
}

void PanelTest::ClickOn(int id) {
    QAbstractButton* button = Controls().Button(id);
    ASSERT_NE(button, nullptr) << id;
    // A click on a disabled button would do nothing without a word, so the id is reported instead.
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

void PanelTest::Forget() {
    cam->Core().ClearRecord();
    boxes.Clear();
}

void PanelTest::Fault(const char* faults) {
    std::string error;
    ASSERT_TRUE(cam->Core().SetFaults(faults, &error)) << error;
}
