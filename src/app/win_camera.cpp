#include "app/win_camera.h"

#include "app/main_frame.h"
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

CWinCamera theCamera;

void CWinCamera::ShowError() {
    std::string text;
    GetErrorMessage(text);
    fw::AppMessageBox(QString::fromStdString(text), fw::MB_OK | fw::MB_ICONERROR);
}

void CWinCamera::ShowProgress(int index, unsigned stringId) {
    CWinApp* app = CWinApp::Instance();
    auto* frame = app != nullptr ? dynamic_cast<CMainFrame*>(app->MainFrame()) : nullptr;
    if (frame == nullptr) {
        return;
    }
    std::string name;
    GetSettingName(index, name);
    frame->SetStatusText(
        QString::fromStdString(res::FormatString(res::LoadString(stringId), name)));
}

int CWinCamera::ConnectLibrary(const std::string& fileName) {
    const int result = OpenLibrary(fileName);
    if (result < 0) {
        ShowError();
    }
    return result;
}

int CWinCamera::ConnectPort(int port, int baud) {
    const int result = OpenPort(port, baud);
    if (result < 0) {
        ShowError();
    }
    return result;
}

int CWinCamera::SendSetting(int index, int value) {
    ShowProgress(index, res::IDS_SENDING);
    const int result = WriteSetting(index, value);
    if (result < 0) {
        ShowError();
    }
    return result;
}

int CWinCamera::UploadSetting(int index) {
    ShowProgress(index, res::IDS_UPLOADING);
    const int result = ReadSetting(index);
    if (result < 0) {
        ShowError();
    }
    return result;
}

int CWinCamera::SendAll() {
    const int result = WriteAll();
    if (result < 0) {
        ShowError();
    }
    return result;
}

int CWinCamera::UploadAll() {
    const int result = ReadAll();
    if (result < 0) {
        ShowError();
    }
    return result;
}
