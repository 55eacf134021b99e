#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/camera_session.h"

class CMainFrame;
class CWaitLoop;

// The camera as the operator sees it. The session reaches the person only
// through here: each exchange's progress text and each long operation's
// progress with its Stop button in the main window's status bar, one error
// box per failed operation, a board library's notices, and whether the
// camera is there. While the session waits for the line, the window's
// thread runs a local event loop that keeps every window painting and
// answering but takes no input other than Stop.
class CWinCamera : public CCameraSession::Observer, public CCameraSession::Waiter {
public:
    // Becomes the session's observer and waiter until it goes. frame finds
    // the main window whose status bar shows the camera's work and which
    // owns its boxes; none (or one that finds none) shows only the boxes.
    explicit CWinCamera(CCameraSession& session, std::function<CMainFrame*()> frame = {});
    ~CWinCamera() override;
    CWinCamera(const CWinCamera&) = delete;
    CWinCamera& operator=(const CWinCamera&) = delete;

    // Called after the session's connection state changed, on the window's
    // thread; the main window and the form follow it.
    void OnConnectionChange(std::function<void()> listener);
    // Called after a call changed the image's settings; the document
    // follows it.
    void OnImageChange(std::function<void()> listener);

    // CCameraSession::Observer
    void OperationBegins() override;
    void OperationEnds() override;
    void OperationFailed() override;
    void ShowReport(const CCameraSession::Report& report) override;
    void ShowActivity(const std::string& text) override;
    void ShowProgress(const std::string& label, int done, int count) override;
    void EndProgress(const std::string& label, int done, int count, ResultKind ended) override;
    void ShowNotice(CComm::NoticeKind kind, const std::string& text,
                    const std::string& caption) override;
    void ConnectionChanged() override;
    void ImageChanged() override;

    // CCameraSession::Waiter
    void Wait() override;
    void Wake() override;

private:
    CMainFrame* Frame() const;

    CCameraSession& m_session;
    std::function<CMainFrame*()> m_frame;
    std::unique_ptr<CWaitLoop> m_loop;
    std::vector<std::function<void()>> m_connectionListeners;
    std::vector<std::function<void()>> m_imageListeners;
};
