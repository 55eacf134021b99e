/*
 * Carries the camera session's calls to the window. Observer hooks put activity and progress in
 * the main frame's status bar and reports in message boxes, and waiter hooks run a local wait loop
 * until woken. Connection and image changes reach registered listeners in registration order, and
 * the status-bar hooks do nothing without a main frame.
 */
#include "app/win_camera.h"

#include "app/main_frame.h"
#include "framework/message_box.h"
#include "framework/wait_loop.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

std::string Count(int done, int count) {
    return std::to_string(done) + "/" + std::to_string(count);
}

}  // namespace

CWinCamera::CWinCamera(CCameraSession& session, std::function<CMainFrame*()> frame)
    : m_session(session), m_frame(std::move(frame)), m_loop(std::make_unique<CWaitLoop>()) {
    m_session.SetObserver(this);
    m_session.SetWaiter(this);
    // Escape while the window waits, or a window's close box: the person
    // wants out of what runs.
    CWaitLoop::SetStopHandler([this] { m_session.RequestStop(); });
}

CWinCamera::~CWinCamera() {
    // Undoes each registration of the constructor, so neither the stop handler nor the session
    // calls into this object after it goes.
    CWaitLoop::SetStopHandler(nullptr);
    m_session.SetObserver(nullptr);
    m_session.SetWaiter(nullptr);
}

CMainFrame* CWinCamera::Frame() const {
    // With no finder function there is no frame, so the status-bar hooks return early.
    return m_frame ? m_frame() : nullptr;
}

void CWinCamera::OnConnectionChange(std::function<void()> listener) {
    m_connectionListeners.push_back(std::move(listener));
}

void CWinCamera::OnImageChange(std::function<void()> listener) {
    m_imageListeners.push_back(std::move(listener));
}

// OperationEnds leaves what this enters, so the two must come in pairs.
void CWinCamera::OperationBegins() {
    CWaitLoop::Enter();
}

void CWinCamera::OperationEnds() {
    CWaitLoop::Leave();
}

// A held arrow stops with the failure, before its box: the box would take
// the button's release from it.
void CWinCamera::OperationFailed() {
    CWaitLoop::CallOffGestures();
}

void CWinCamera::ShowReport(const CCameraSession::Report& report) {
    // Only an error report gets the error icon.
    const unsigned icon = report.error ? MB_ICONERROR : 0U;
    const QString text = QString::fromStdString(report.text);
    const QString detail = QString::fromStdString(report.detail);
    if (report.caption.empty()) {
        AppMessageBox(Frame(), text, MB_OK | icon, detail);
        return;
    }
    MessageBox(Frame(), text, QString::fromStdString(report.caption), MB_OK | icon, detail);
}

void CWinCamera::ShowActivity(const std::string& text) {
    if (CMainFrame* frame = Frame()) {
        // Clears any outcome a previous transfer left, so the new text does not share the bar with
        // a stale note.
        frame->ClearOutcome();
        frame->SetStatusText(QString::fromStdString(text));
    }
}

void CWinCamera::ShowProgress(const std::string& label, int done, int count) {
    CMainFrame* frame = Frame();
    if (frame == nullptr) {
        return;
    }
    frame->ClearOutcome();
    // For label "Reading", done 3 and count 10, IDS_PROGRESS is filled with "Reading" and "3/10".
    frame->SetStatusText(
        QString::fromStdString(res::FormatText(res::IDS_PROGRESS, label, Count(done, count))));
    frame->SetProgress(done, count);
}

void CWinCamera::EndProgress(const std::string& label, int done, int count, ResultKind ended) {
    CMainFrame* frame = Frame();
    if (frame == nullptr) {
        return;
    }
    frame->EndProgress();
    // A transfer that did not go through says how far it came, until the
    // next operation.
    if (ended != ResultKind::kOk) {
        // Stopped and failed get separate strings; each carries the label and how far the transfer
        // came, such as "4/10".
        const unsigned id =
            ended == ResultKind::kStopped ? res::IDS_STOPPED_AT : res::IDS_FAILED_AT;
        frame->ShowOutcome(QString::fromStdString(res::FormatText(id, label, Count(done, count))));
    }
}

void CWinCamera::ShowNotice(CComm::NoticeKind, const std::string& text,
                            const std::string& caption) {
    // A board library's own words, as it would show them: without owner.
    MessageBox(nullptr, QString::fromStdString(text), QString::fromStdString(caption),
               MB_OK | MB_ICONERROR);
}

void CWinCamera::ConnectionChanged() {
    if (CMainFrame* frame = Frame()) {
        // The frame updates before any listener runs.
        frame->OnUpdateFrame();
    }
    for (const auto& listener : m_connectionListeners) {
        listener();
    }
}

void CWinCamera::ImageChanged() {
    for (const auto& listener : m_imageListeners) {
        listener();
    }
}

void CWinCamera::Wait() {
    // Runs the local loop until Wake is called on it.
    m_loop->Wait();
}

void CWinCamera::Wake() {
    m_loop->Wake();
}
