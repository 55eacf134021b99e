#include "adjust/auto_msg.h"

#include "app/win_camera.h"
#include "camera/setting_table.h"
#include "framework/data_exchange.h"
#include "resources/resource_ids.h"

namespace {

constexpr char kWait[] = "WAIT.";
constexpr char kDone[] = "OK";
// The white-balance mode reads this once the camera has finished.
constexpr int kWhiteBalanceDone = 1;

}  // namespace

CAutoMsg::CAutoMsg() : CDialog(res::IDD_AUTO_MSG) {}

bool CAutoMsg::Create(QWidget* parent) {
    m_parentWindow = parent;
    return CDialog::Create(parent);
}

void CAutoMsg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, res::awc::IDC_COMMENT, m_comment);
}

void CAutoMsg::ShowComment(const char* text) {
    m_comment = text;
    UpdateData(false);
}

void CAutoMsg::StartWait() {
    KillTimer(kCloseTimer);
    ShowComment(kWait);
    if (isVisible()) {
        SetTimer(kBlinkTimer, kBlinkOnMs);
    }
}

void CAutoMsg::showEvent(QShowEvent* event) {
    CDialog::showEvent(event);
    // The blink goes on from the phase it shows; "OK" does not blink.
    if (m_comment == kWait) {
        SetTimer(kBlinkTimer, kBlinkOnMs);
    } else if (m_comment.empty()) {
        SetTimer(kBlinkTimer, kBlinkOffMs);
    }
}

void CAutoMsg::hideEvent(QHideEvent* event) {
    KillTimer(kBlinkTimer);
    CDialog::hideEvent(event);
}

void CAutoMsg::OnTimer(int id) {
    switch (id) {
        case kPollTimer:
            Poll();
            break;
        case kCloseTimer:
            KillTimer(kCloseTimer);
            KillTimer(kBlinkTimer);
            OnOK();
            break;
        case kBlinkTimer:
            Blink();
            break;
        default:
            break;
    }
}

// A failed read shows its error box from inside this tick. The poll timer
// does not tick again until the box is closed (a window timer never
// re-enters its own handler), so boxes come one at a time, and the polling
// resumes after each.
void CAutoMsg::Poll() {
    const int result = theCamera.UploadSetting(kSetWhiteBalanceMode);
    // A failed read says nothing about the camera: the settings image still
    // holds the mode from before, so only an answer may end the wait.
    if (result < 0 || theCamera.GetValue(kSetWhiteBalanceMode) != kWhiteBalanceDone) {
        return;
    }
    KillTimer(kPollTimer);
    ShowComment(kDone);
    SetTimer(kCloseTimer, kCloseMs);
    KillTimer(kBlinkTimer);
}

void CAutoMsg::Blink() {
    if (m_comment == kWait) {
        ShowComment("");
        SetTimer(kBlinkTimer, kBlinkOffMs);
    } else {
        ShowComment(kWait);
        SetTimer(kBlinkTimer, kBlinkOnMs);
    }
}
