#pragma once

#include "framework/frame_wnd.h"

// The program's main window: menus, accelerators, the status bar with its
// message pane and COM indicator, and the rule that keeps the engineering
// menus for developer builds only.
class CMainFrame : public CFrameWnd {
public:
    CMainFrame();

    // Shows text in the message pane at once, so that it is seen while a
    // blocking camera exchange runs.
    void SetStatusText(const QString& text);
    void OnUpdateFrame() override;

    // "COM%d" while a COM port is open, " ?" otherwise.
    static QString ComIndicatorText();

protected:
    bool OnCreate() override;

private:
    void RemoveEngineeringMenus();
};
