#pragma once

#include <functional>

class CCamera;

// Shows a whole-image transfer of the camera (read-all or write-all, also
// when an opened file is sent) as a progress bar in the main window's
// status bar, from its first exchange to its last. The bar goes when the
// transfer ends, whether it went through or failed, before any error box.
// Without a main window (the initial read at start-up) nothing is shown.
class CTransferProgress {
public:
    explicit CTransferProgress(CCamera& camera);
    ~CTransferProgress();
    CTransferProgress(const CTransferProgress&) = delete;
    CTransferProgress& operator=(const CTransferProgress&) = delete;

    // Runs transfer with the bar shown; returns its result.
    static int Run(CCamera& camera, const std::function<int()>& transfer);

private:
    CCamera& m_camera;
};
