#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "adjust/adjust.h"
#include "app/win_camera.h"
#include "app/wxr70_doc.h"
#include "framework/message_box.h"
#include "sim/camera_config.h"
#include "sim/pty_camera.h"

// An adjustment window against a simulated camera on a pseudo-terminal
// opened as COM1, with a document of its own, every box recorded and the
// current directory (where the log goes) a fresh folder.
class AdjustTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A camera of the simulator's model number (730, 410, 260) with the
    // program set to the same model.
    void StartCamera(int simModel, const std::string& modelName = std::string());
    void StartCamera(const sim::CameraConfig& config);
    // Ends the window (restoring the camera), the document and the
    // connection, so that the next camera can start.
    void StopCamera();
    // A shown window, its opening sequence done.
    void OpenWindow();

    sim::CameraCore& Core() { return cam->Core(); }
    // What the camera received since the last call.
    std::vector<std::string> Sent();
    std::vector<std::string> BoxTexts() const;
    QString Text(int id) { return window->Controls().Text(id); }

    std::unique_ptr<sim::PtyCamera> cam;
    // The program's connection, shown to the operator as the program shows
    // it: boxes, progress and waits.
    std::unique_ptr<CCameraSession> session;
    std::unique_ptr<CWinCamera> winCamera;
    std::unique_ptr<CWXR70Doc> doc;
    std::unique_ptr<CAdjust> window;
    CMessageBoxRecorder boxes;
    QTemporaryDir folder;

private:
    std::string m_previousFolder;
};
