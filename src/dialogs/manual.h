#pragma once

#include <QObject>

#include "framework/dialog.h"

class CCameraSession;
class CCommandHistory;

// The engineer's window for one hand-typed command message: "Send" delivers
// it, "Read" delivers it and shows the camera's reply. Up and Down in the
// message box step through the messages of this run, kept in history.
class CManual : public CDialog {
public:
    CManual(CCameraSession& session, CCommandHistory& history, QWidget* owner = nullptr);
    ~CManual() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSend();
    void OnRead();
    // Clears the reply, keeps the message in the history and returns it as
    // the camera takes it.
    std::string TakeMessage();
    void Recall(bool older);

    CCameraSession& m_session;
    CCommandHistory& m_history;
};
