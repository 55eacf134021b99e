#pragma once

#include <string>

#include "camera/camera.h"

// The camera object as the operator sees it: each exchange shows its progress
// text in the status bar and each failure its error box.
class CWinCamera : public CCamera {
public:
    void ShowError();
    void ShowProgress(int index, unsigned stringId);

    int ConnectLibrary(const std::string& fileName);
    int ConnectPort(int port, int baud);
    int SendSetting(int index, int value);
    int UploadSetting(int index);
    int SendAll();
    int UploadAll();

private:
    // Shows the error box when result is a failure; returns result.
    int Reported(int result);
};

// The program's one camera; it lives for the whole run and closes the
// connection when it goes.
extern CWinCamera theCamera;
