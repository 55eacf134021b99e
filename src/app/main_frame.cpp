#include "app/main_frame.h"

#include <QApplication>

#include "app/win_camera.h"
#include "app/wxr70_app.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {
constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 630;
}  // namespace

CMainFrame::CMainFrame() {
    resize(kInitialWidth, kInitialHeight);
    // The title is the program's; the document's name never joins it.
    setWindowTitle(QString::fromStdString(res::LoadText(res::IDR_MAINFRAME, 0)));
    setWindowIcon(QApplication::windowIcon());
}

bool CMainFrame::OnCreate() {
    if (!CreateStatusBar({res::ID_INDICATOR_COM}, {QStringLiteral("COM8")})) {
        return false;
    }
    OnUpdateFrame();
    CWinApp* app = CWinApp::Instance();
    const QString program = app != nullptr ? app->Arguments().value(0) : QString();
    if (!CWXR70App::IsDeveloperProgram(program)) {
        RemoveEngineeringMenus();
    }
    return true;
}

void CMainFrame::RemoveEngineeringMenus() {
    // The accelerators stay: Ctrl+L and Ctrl+P still reach their commands.
    RemoveCommand(res::ID_MANUAL_COMMAND);
    RemoveCommand(res::ID_SERIAL_PORT);
    RemoveCommand(res::ID_COMMAND_MENU);
    RemoveAt(SubMenu(1), 2);  // the separator left behind Write To Camera
    RemoveCommand(res::ID_ADJUST);
    RemoveTopLevel(2);  // the now empty Special menu
}

void CMainFrame::SetStatusText(const QString& text) {
    SetMessageText(text);
}

QString CMainFrame::ComIndicatorText() {
    return theCamera.IsComOpen() ? QStringLiteral("COM%1").arg(theCamera.GetPortNumber())
                                 : QStringLiteral(" ?");
}

void CMainFrame::OnUpdateFrame() {
    SetPaneText(res::ID_INDICATOR_COM, ComIndicatorText());
}
