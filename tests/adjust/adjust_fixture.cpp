/*
 * Gives each test a fresh temporary folder as its current directory and returns to the previous
 * directory in TearDown. StartCamera opens a simulated camera on a pseudo-terminal, points
 * WXLM_COM1 at it, and builds the session, CWinCamera and document in that order; StopCamera
 * destroys them in reverse order.
 */
#include "adjust_fixture.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "camera/camera_model.h"
#include "sim_link.h"

void AdjustTest::SetUp() {
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    m_previousFolder = previous;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(chdir(folder.path().toLocal8Bit().constData()), 0);
}

void AdjustTest::TearDown() {
    // The window and session end while the simulated camera still exists, before the variable is
    // cleared and cam is reset.
    StopCamera();
    unsetenv("WXLM_COM1");
    cam.reset();
    ASSERT_EQ(chdir(m_previousFolder.c_str()), 0);
}

void AdjustTest::StopCamera() {
    window.reset();
    doc.reset();
    winCamera.reset();
    session.reset();
}

void AdjustTest::StartCamera(int simModel, const std::string& modelName) {
    sim::CameraConfig config;
    config.model = simModel;
    config.modelName = modelName;
    StartCamera(config);
}

void AdjustTest::StartCamera(const sim::CameraConfig& config) {
    cam = std::make_unique<sim::PtyCamera>(config);
    ASSERT_TRUE(cam->IsOpen()) << cam->Error();
    setenv("WXLM_COM1", cam->SlavePath().c_str(), 1);
    // The program is set for the simulated camera's model.
    const CameraModel* model = CameraModel::Numbered(config.model);
    ASSERT_NE(model, nullptr) << config.model;
    session = std::make_unique<CCameraSession>(model->code);
    session->SetTimeBase(TestTime());
    winCamera = std::make_unique<CWinCamera>(*session);
    // All kSettingCount entries of the session's image go back to their defaults before the port
    // is connected.
    for (int i = 0; i < kSettingCount; ++i) {
        session->Image().ResetToDefault(i);
    }
    ASSERT_TRUE(session->ConnectPort(1, 9600).Ok());
    doc = std::make_unique<CWXR70Doc>(*session);
}

void AdjustTest::OpenWindow() {
    window = std::make_unique<CAdjust>(*session);
    ASSERT_TRUE(window->Create(doc.get()));
    window->show();
}

// Clears the record after reading it, so each call returns only the frames received since the
// previous call.
std::vector<std::string> AdjustTest::Sent() {
    std::vector<std::string> sent = Messages(Core());
    Core().ClearRecord();
    return sent;
}

std::vector<std::string> AdjustTest::BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes.Boxes()) {
        texts.push_back(box.text.toStdString());
    }
    return texts;
}
