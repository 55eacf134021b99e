#pragma once

#include "framework/frame_wnd.h"

class CCameraSession;

// The program's main window: menus, accelerators, the status bar with its
// message pane and COM indicator, and the rule that keeps the engineering
// menus for developer builds only. The indicator and the title (the
// caption, and " - not connected") say when the camera is not connected.
class CMainFrame : public CFrameWnd {
public:
    // engineeringMenus: the developer build's program, which keeps the
    // menus of manual commands and adjustment.
    CMainFrame(const CCameraSession& session, bool engineeringMenus);

    // Shows text in the message pane.
    void SetStatusText(const QString& text);
    // What a long operation that did not go through came to: it stays in
    // the message pane, over the idle "Ready", until the next operation's
    // own text.
    void ShowOutcome(const QString& text) override;
    void ClearOutcome();
    // "Ready", unless an outcome is showing.
    void ShowReady();
    void OnUpdateFrame() override;

    // "COM%d" while a COM port is open, the name of a port served over the
    // network ("rfc2217://host:2000") or of a device given by its path, " ?"
    // otherwise; with " - not connected" while the camera is not connected.
    QString ComIndicatorText() const;
    // The caption, followed by the network port's (or device's) name when
    // the session is on one, and " - not connected" likewise.
    QString TitleText() const;

    // The size that shows the whole form with the menu and status bars.
    QSize FittingSize() const;

protected:
    bool OnCreate() override;

private:
    void RemoveEngineeringMenus();
    QString NotConnected(const QString& text) const;

    const CCameraSession& m_session;
    const bool m_engineeringMenus;
    QString m_outcome;
};
