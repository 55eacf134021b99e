#pragma once

#include <chrono>
#include <string>

#include "framework/dialog.h"

class CCameraSession;

// "AWC SETUP": shown while the camera balances its white. "WAIT." blinks
// until a poll of the camera's white-balance mode reads "done", then "OK"
// stays for three seconds and the window hides itself.
//
// The control panel owns one, creates it hidden, and on "ADJUST" calls
// StartWait, shows it and starts the poll (timer kPollTimer, every kPoll). A
// poll that fails ends the wait: its one box is shown, the window hides and
// polls no more.
//
// The blink runs only while the window is shown: the window lives hidden
// for the whole run, and an idle program must not wake several times a
// second for a text nobody sees. Hiding the window (CLOSE, or the end of
// the "OK") stops the blink; a poll that runs goes on until the camera
// reads "done", as the operator asked for it.
class CAutoMsg : public CDialog {
public:
    static constexpr int kPollTimer = 200;
    static constexpr int kCloseTimer = 201;
    static constexpr int kBlinkTimer = 202;
    static constexpr std::chrono::milliseconds kPoll{150};
    static constexpr std::chrono::milliseconds kClose{3000};
    static constexpr std::chrono::milliseconds kBlinkOn{300};
    static constexpr std::chrono::milliseconds kBlinkOff{200};

    explicit CAutoMsg(CCameraSession& session);

    // Makes the hidden modeless window on parent.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_parentWindow != nullptr; }
    QWidget* ParentWindow() const { return m_parentWindow; }

    // Back to "WAIT.", whatever was shown before; it blinks while the
    // window is shown.
    void StartWait();

    const std::string& Comment() const { return m_comment; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnTimer(int id) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Poll();
    void Blink();
    void ShowComment(const char* text);

    void EndWait();

    CCameraSession& m_session;
    QWidget* m_parentWindow = nullptr;
    std::string m_comment;
};
