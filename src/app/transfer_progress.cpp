/*
 * Ties the camera's progress callback to the main frame's bar for one object's lifetime: the
 * constructor installs it, and the destructor clears it and ends the bar.
 */
#include "app/transfer_progress.h"

#include "camera/camera.h"
#include "framework/frame_wnd.h"
#include "framework/win_app.h"

namespace {

CFrameWnd* Frame() {
    CWinApp* app = CWinApp::Instance();
    return app != nullptr ? app->MainFrame() : nullptr;
}

}  // namespace

CTransferProgress::CTransferProgress(CCamera& camera) : m_camera(camera) {
    m_camera.SetProgressCallback([](int done, int count) {
        // The frame is looked up on each report, so reports that come without a main window are
        // dropped.
        if (CFrameWnd* frame = Frame()) {
            frame->SetProgress(done, count);
        }
    });
}

CTransferProgress::~CTransferProgress() {
    m_camera.SetProgressCallback({});
    if (CFrameWnd* frame = Frame()) {
        frame->EndProgress();
    }
}

int CTransferProgress::Run(CCamera& camera, const std::function<int()>& transfer) {
    CTransferProgress progress(camera);
    return transfer();
}
