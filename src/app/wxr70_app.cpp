#include "app/wxr70_app.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "app/about_dlg.h"
#include "app/command_line.h"
#include "app/main_frame.h"
#include "app/win_camera.h"
#include "app/wxr70_doc.h"
#include "comm/byte_trace.h"
#include "dialogs/select.h"
#include "framework/message_box.h"
#include "framework/preferences.h"
#include "panel/wxr70_view.h"
#include "platform/com_port_map.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

// Preferences live in <config>/Corvala/WX-LM730_410_260PCL-SCL.ini: the
// application name without its blank and slash.
const QString kOrganization = QStringLiteral("Corvala");
const QString kProfileName = QStringLiteral("WX-LM730_410_260PCL-SCL");
const QString kSettings = QStringLiteral("Settings");
const QString kComPort = QStringLiteral("COM Port");
const QString kPorts = QStringLiteral("Ports");

const QString kDeveloperProgram = QStringLiteral("VOZ47 engineer build");

constexpr int kBaudRates[] = {9600, 19200, 38400};

struct BoardRow {
    int portSelection;
    const char* library;
};
constexpr BoardRow kBoards[] = {
    {10, "libclseremc.so"},
    {11, "libclsermtx.so"},
};

}  // namespace

CWXR70App::CWXR70App(QStringList arguments, SelectionRunner runSelection)
    : CWinApp(std::move(arguments)), m_runSelection(std::move(runSelection)) {
    if (!m_runSelection) {
        m_runSelection = [](CSelect& dlg) { return dlg.DoModal(); };
    }
    OnCommand(res::ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CWXR70App::~CWXR70App() {
    // Said once, at the end, rather than a box for every exchange that
    // could not be traced; the camera's work went on regardless.
    if (m_trace != nullptr) {
        m_trace->Stop();
        if (m_trace->Failed()) {
            fw::AppMessageBox(QStringLiteral("The trace could not be written to %1. It ends where "
                                             "writing failed.")
                                  .arg(QString::fromStdString(m_trace->Failure())),
                              fw::MB_OK | fw::MB_ICONEXCLAMATION);
        }
    }
    // A start-up that was cancelled opened nothing; the port stored by the
    // last real run stays.
    if (m_selected) {
        Prefs().WriteInt(kSettings, kComPort, theCamera.GetPortNumber());
        Prefs().Flush();
    }
    platform::ComPortMap::SetPreferenceLookup(nullptr);
    CComm::SetNoticeSink(nullptr);
    // The trace ends here; what the camera object still does is not traced.
    m_trace.reset();
}

bool CWXR70App::IsDeveloperProgram(const QString& programPath) {
    return QFileInfo(programPath)
               .completeBaseName()
               .compare(kDeveloperProgram, Qt::CaseInsensitive) == 0;
}

const char* CWXR70App::BoardLibrary(int portSelection) {
    for (const BoardRow& row : kBoards) {
        if (row.portSelection == portSelection) {
            return row.library;
        }
    }
    return nullptr;
}

bool CWXR70App::InitInstance() {
    const CommandLine commandLine = CommandLine::Parse(Arguments());
    if (!commandLine.error.isEmpty()) {
        fw::AppMessageBox(commandLine.error, fw::MB_OK | fw::MB_ICONEXCLAMATION);
        SetExitCode(kExitCommandLineFailed);
        return false;
    }
    SetRegistryKey(kOrganization, kProfileName);
    LoadStdProfileSettings(res::kRecentFileCount);
    // A COM port may live at a device path the operator stored.
    CPreferences* prefs = &Prefs();
    platform::ComPortMap::SetPreferenceLookup([prefs](int port) {
        return prefs->GetString(kPorts, QStringLiteral("COM%1").arg(port)).toStdString();
    });
    // The board library's own notices are shown here, without owner window.
    CComm::SetNoticeSink([](CComm::NoticeKind, const char* text, const char* caption) {
        fw::MessageBox(nullptr, QString::fromUtf8(text), QString::fromUtf8(caption),
                       fw::MB_OK | fw::MB_ICONERROR);
    });

    CDocTemplate docTemplate;
    docTemplate.resourceId = res::IDR_MAINFRAME;
    docTemplate.createDocument = [] { return std::make_unique<CWXR70Doc>(); };
    docTemplate.createFrame = [] { return std::make_unique<CMainFrame>(); };
    docTemplate.createView = [](QWidget* parent) { return new CWXR70View(parent); };
    AddDocTemplate(std::move(docTemplate));

    // The trace's file is looked at before the connection dialog: one that
    // cannot be written is said before the operator has chosen anything,
    // and a pipe that nobody reads cannot hold the program there.
    if (!commandLine.traceFile.isEmpty()) {
        OpenTrace(commandLine.traceFile);
    }

    CSelect selection;
    // The dialog starts at the port used last time.
    const int storedPort = Prefs().GetInt(kSettings, kComPort, 1);
    if (storedPort >= 1 && storedPort <= CComm::kMaxPort) {
        selection.portSelection = storedPort - 1;
    }
    m_runSelection(selection);
    if (!selection.opened) {
        SetExitCode(kExitNotSelected);
        return false;
    }
    m_selected = true;
    // Its times count from the connection.
    if (m_trace != nullptr) {
        m_trace->Start();
    }
    OpenConnection(selection);

    const QString& file = commandLine.file;
    if (selection.useBoard != 0 || (file.isEmpty() && theCamera.IsComOpen())) {
        theCamera.UploadAll();
    }

    CDocument* document = file.isEmpty() ? OnFileNew() : OpenDocumentFile(file);
    if (document == nullptr) {
        theCamera.Close();
        SetExitCode(kExitCommandLineFailed);
        return false;
    }
    MainFrame()->show();
    MainFrame()->repaint();
    return true;
}

void CWXR70App::OpenTrace(const QString& path) {
    auto trace = std::make_unique<CByteTrace>();
    std::string error;
    if (!trace->OpenFile(QFile::encodeName(path).toStdString(), error)) {
        // The program still runs; the operator knows there is no trace.
        fw::AppMessageBox(
            QStringLiteral("The trace cannot be written to %1").arg(QString::fromStdString(error)),
            fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return;
    }
    m_trace = std::move(trace);
}

void CWXR70App::OpenConnection(const CSelect& selection) {
    if (selection.useBoard == 0) {
        const int baud = kBaudRates[selection.baudSelection >= 0 && selection.baudSelection < 2
                                        ? selection.baudSelection
                                        : 2];
        theCamera.ConnectPort(selection.portSelection + 1, baud);
    } else if (selection.useBoard == 1) {
        const char* board = BoardLibrary(selection.portSelection);
        theCamera.ConnectLibrary(board != nullptr ? std::string(board) : selection.libraryPath);
    }
}

void CWXR70App::OnIdle() {
    auto* frame = dynamic_cast<CMainFrame*>(MainFrame());
    // While a menu is open its prompt holds the message pane.
    if (frame != nullptr && QApplication::activePopupWidget() == nullptr) {
        frame->SetStatusText(QString::fromStdString(res::LoadText(res::IDS_READY)));
    }
    CWinApp::OnIdle();
}

void CWXR70App::OnAppAbout() {
    CAboutDlg dlg(MainWindow());
    dlg.DoModal();
}
