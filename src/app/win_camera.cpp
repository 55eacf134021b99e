#include "app/win_camera.h"

#include "app/main_frame.h"
#include "app/transfer_progress.h"
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

CWinCamera theCamera;

void CWinCamera::ShowError() {
    std::string text;
    GetErrorMessage(text);
    // The box's text is the code's, exactly; why the port or library would
    // not open waits behind "Show Details...".
    fw::AppMessageBox(QString::fromStdString(text), fw::MB_OK | fw::MB_ICONERROR,
                      QString::fromStdString(GetErrorDetail()));
}

void CWinCamera::ShowProgress(int index, unsigned stringId) {
    CWinApp* app = CWinApp::Instance();
    auto* frame = app != nullptr ? dynamic_cast<CMainFrame*>(app->MainFrame()) : nullptr;
    if (frame == nullptr) {
        return;
    }
    std::string name;
    GetSettingName(index, name);
    frame->SetStatusText(QString::fromStdString(res::FormatText(stringId, name)));
}

int CWinCamera::Reported(int result) {
    if (result < 0) {
        ShowError();
    }
    return result;
}

int CWinCamera::ConnectLibrary(const std::string& fileName) {
    return Reported(OpenLibrary(fileName));
}

int CWinCamera::ConnectPort(int port, int baud) {
    return Reported(OpenPort(port, baud));
}

int CWinCamera::SendSetting(int index, int value) {
    ShowProgress(index, res::IDS_SENDING);
    return Reported(WriteSetting(index, value));
}

int CWinCamera::UploadSetting(int index) {
    ShowProgress(index, res::IDS_UPLOADING);
    return Reported(ReadSetting(index));
}

int CWinCamera::SendAll() {
    return Reported(CTransferProgress::Run(*this, [this] { return WriteAll(); }));
}

int CWinCamera::UploadAll() {
    return Reported(CTransferProgress::Run(*this, [this] { return ReadAll(); }));
}
