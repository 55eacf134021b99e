#include "panel/auto_msg.h"

#include "camera/setting_table.h"
#include "framework/data_exchange.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {

constexpr char kWait[] = "WAIT.";
constexpr char kDone[] = "OK";
// The white-balance mode reads this once the camera has finished.
constexpr int kWhiteBalanceDone = 1;

}  // namespace

CAutoMsg::CAutoMsg(CCameraSession& session) : CDialog(res::IDD_AUTO_MSG), m_session(session) {}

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
        SetTimer(kBlinkTimer, kBlinkOn);
    }
}

void CAutoMsg::showEvent(QShowEvent* event) {
    CDialog::showEvent(event);
    // The blink goes on from the phase it shows; "OK" does not blink.
    if (m_comment == kWait) {
        SetTimer(kBlinkTimer, kBlinkOn);
    } else if (m_comment.empty()) {
        SetTimer(kBlinkTimer, kBlinkOff);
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

// Each poll is an operation of its own. A failed one has shown its box by
// the time it returns, and ends the wait: polling a camera that does not
// answer would only bring box after box.
void CAutoMsg::Poll() {
    // The camera's own change, not the person's: the document stays as it is.
    const CCameraSession::OwnReads poll(m_session);
    if (!m_session.UploadSetting(kSetWhiteBalanceMode)) {
        EndWait();
        return;
    }
    if (m_session.GetValue(kSetWhiteBalanceMode) != kWhiteBalanceDone) {
        return;
    }
    KillTimer(kPollTimer);
    ShowComment(kDone);
    SetTimer(kCloseTimer, kClose);
    KillTimer(kBlinkTimer);
}

void CAutoMsg::EndWait() {
    KillTimer(kPollTimer);
    KillTimer(kBlinkTimer);
    KillTimer(kCloseTimer);
    OnOK();
}

void CAutoMsg::Blink() {
    if (m_comment == kWait) {
        ShowComment("");
        SetTimer(kBlinkTimer, kBlinkOff);
    } else {
        ShowComment(kWait);
        SetTimer(kBlinkTimer, kBlinkOn);
    }
}
