#include "app/wxr70_app.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <map>
#include <string>

#include "adjust/camera_information.h"
#include "app/about_dlg.h"
#include "app/command_line.h"
#include "app/main_frame.h"
#include "app/win_camera.h"
#include "app/wxr70_doc.h"
#include "camera/camera_model.h"
#include "comm/byte_trace.h"
#include "dialogs/network_choice.h"
#include "dialogs/select.h"
#include "framework/appearance.h"
#include "framework/message_box.h"
#include "framework/preferences.h"
#include "framework/wait_loop.h"
#include "framework/window_placement.h"
#include "panel/wxr70_view.h"
#include "platform/com_port_map.h"
#include "platform/preference_file.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "session/camera_session.h"

namespace {

// Preferences live in <config>/Corvala/WX-LM730_410_260PCL-SCL.ini: the
// application name without its blank and slash.
// The tools read the same file (see platform/preference_file.h).
const QString kOrganization = QString::fromLatin1(platform::PreferenceFile::kOrganization);
const QString kProfileName = QString::fromLatin1(platform::PreferenceFile::kProfile);
const QString kSettings = QStringLiteral("Settings");
const QString kComPort = QStringLiteral("COM Port");
// The way used last ("com", "network" or "board") and the network port
// chosen last, which stays for next time whichever way is used.
const QString kConnection = QStringLiteral("Connection");
const QString kNetworkHost = QStringLiteral("Network Host");
const QString kNetworkPort = QStringLiteral("Network Port");
const QString kNetworkKind = QStringLiteral("Network Kind");
const QString kWayCom = QStringLiteral("com");
const QString kWayNetwork = QStringLiteral("network");
const QString kWayBoard = QStringLiteral("board");
const QString kPorts = QStringLiteral("Ports");
const QString kMainWindow = QStringLiteral("Main");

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
    : CWinApp(std::move(arguments)),
      m_runSelection(std::move(runSelection)),
      m_session(std::make_unique<CCameraSession>()),
      m_winCamera(std::make_unique<CWinCamera>(
          *m_session, [this] { return dynamic_cast<CMainFrame*>(MainFrame()); })) {
    if (!m_runSelection) {
        m_runSelection = [](CSelect& dlg) { return dlg.DoModal(); };
    }
    OnCommand(res::ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CWXR70App::~CWXR70App() {
    // A start-up that was cancelled opened nothing; the port stored by the
    // last real run stays.
    if (m_selected) {
        StoreConnection();
        if (MainFrame() != nullptr) {
            CWindowPlacement::Save(MainFrame(), Prefs(), kMainWindow);
        }
        Prefs().Flush();
    }
    // The windows go before the session they use (the adjustment window
    // gives the camera its state back as it goes); the connection closes
    // with the session, while a board library's own state still exists.
    DestroyWindows();
    m_winCamera.reset();
    m_session.reset();
    platform::ComPortMap::SetPreferenceLookup(nullptr);
    // Said once, at the end, rather than a box for every exchange that
    // could not be traced; the camera's work went on regardless.
    if (m_trace != nullptr) {
        m_trace->Stop();
        if (m_trace->Failed()) {
            AppMessageBox(
                MainWindow(),
                QString::fromStdString(res::FormatText(res::IDS_TRACE_FAILED, m_trace->Failure())),
                MB_OK | MB_ICONEXCLAMATION);
        }
    }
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
        AppMessageBox(MainWindow(), commandLine.error, MB_OK | MB_ICONEXCLAMATION);
        SetExitCode(kExitCommandLineFailed);
        return false;
    }
    SetRegistryKey(kOrganization, kProfileName);
    LoadStdProfileSettings(res::kRecentFileCount);
    // The colours come before the first window; a palette chosen on the
    // command line is the one for the starts after this one too.
    CAppearance::Palette palette = CAppearance::Stored(Prefs());
    if (commandLine.palette) {
        palette = *commandLine.palette;
        CAppearance::Store(Prefs(), palette);
        Prefs().Flush();
    }
    CAppearance::Apply(palette);
    InstallPortLookup();

    CCameraSession* session = m_session.get();
    CDocTemplate docTemplate;
    docTemplate.resourceId = res::IDR_MAINFRAME;
    docTemplate.createDocument = [session] { return std::make_unique<CWXR70Doc>(*session); };
    const bool engineeringMenus = IsDeveloperProgram(Arguments().value(0));
    docTemplate.createFrame = [session, engineeringMenus] {
        return std::make_unique<CMainFrame>(*session, engineeringMenus);
    };
    docTemplate.createView = [session](QWidget* parent) {
        return new CWXR70View(*session, parent);
    };
    AddDocTemplate(std::move(docTemplate));
    FollowSession();

    // The trace's file is looked at before the connection dialog: one that
    // cannot be written is said before the operator has chosen anything,
    // and a pipe that nobody reads cannot hold the program there.
    if (!commandLine.traceFile.isEmpty()) {
        OpenTrace(commandLine.traceFile);
    }

    CSelect selection(*m_session);
    OfferStoredConnection(selection);
    m_runSelection(selection);
    if (!selection.opened) {
        SetExitCode(kExitNotSelected);
        return false;
    }
    m_selected = true;
    if (selection.useBoard == CSelect::kNetworkPort) {
        CNetworkChoice chosen;
        chosen.host = selection.networkHost;
        chosen.port = selection.networkPort;
        chosen.kind = selection.networkKind == 1 ? CNetworkChoice::Kind::kRawTcp
                                                 : CNetworkChoice::Kind::kRfc2217;
        m_network = chosen;
    }
    // Its times count from the connection.
    if (m_trace != nullptr) {
        m_trace->Start();
        m_session->SetTraceSink(m_trace->Sink());
    }
    const QString& file = commandLine.file;
    if (!file.isEmpty()) {
        // The file is sent to the camera as it opens, so the connection
        // comes first; a file that cannot be opened ends the program before
        // any window shows.
        {
            const CCameraSession::Operation operation(*m_session);
            const CCameraSession::OwnReads firstRead(*m_session);
            OpenConnection(selection);
            if (selection.useBoard == CSelect::kBoard) {
                static_cast<void>(m_session->UploadAll());
            }
        }
        if (OpenDocumentFile(file) == nullptr) {
            m_session->Close();
            SetExitCode(kExitCommandLineFailed);
            return false;
        }
        ShowMainWindow();
        return true;
    }

    // The window shows at once, its form marked as not read, and the
    // opening and the first read run in front of the person, with their
    // progress and Stop, as a later read does.
    if (OnFileNew() == nullptr) {
        m_session->Close();
        SetExitCode(kExitCommandLineFailed);
        return false;
    }
    ShowMainWindow();
    {
        // Opening and the first read are the one action of the OPEN button:
        // a connection that failed is told once and read no further.
        const CCameraSession::Operation operation(*m_session);
        const CCameraSession::OwnReads firstRead(*m_session);
        OpenConnection(selection);
        if (selection.useBoard == CSelect::kBoard || m_session->IsComOpen()) {
            static_cast<void>(m_session->UploadAll());
        }
    }
    // What was read shows, also of a read stopped part-way.
    Document()->UpdateAllViews(nullptr, CWXR70View::kHintCameraRead);
    if (m_session->HasCameraValues()) {
        CheckCameraModel();
    }
    return true;
}

void CWXR70App::ShowMainWindow() {
    // As large as the form, inside the screen, or where the operator left it.
    if (auto* frame = dynamic_cast<CMainFrame*>(MainFrame())) {
        CWindowPlacement::Restore(frame, Prefs(), kMainWindow, frame->FittingSize());
    }
    MainFrame()->show();
}

// A COM port may live at a device path the operator stored. The line's own
// thread looks it up while it opens, so it reads a copy taken now rather
// than the preferences the windows use.
void CWXR70App::InstallPortLookup() {
    std::map<int, std::string> stored;
    for (int port = 1; port <= CCameraSession::kMaxPort; ++port) {
        stored[port] = Prefs().GetString(kPorts, QStringLiteral("COM%1").arg(port)).toStdString();
    }
    platform::ComPortMap::SetPreferenceLookup([stored](int port) {
        const auto it = stored.find(port);
        return it != stored.end() ? it->second : std::string();
    });
}

// The form marks the values that are not the camera's; the document is
// modified by every change the person's calls bring into the settings.
void CWXR70App::FollowSession() {
    m_winCamera->OnConnectionChange([this] {
        CFrameWnd* frame = MainFrame();
        auto* view = frame != nullptr ? dynamic_cast<CWXR70View*>(frame->GetActiveView()) : nullptr;
        if (view != nullptr) {
            view->ShowReadState();
        }
    });
    m_winCamera->OnImageChange([this] {
        if (CDocument* document = Document()) {
            document->SetModifiedFlag();
        }
    });
}

void CWXR70App::OpenTrace(const QString& path) {
    auto trace = std::make_unique<CByteTrace>();
    const auto opened = trace->OpenFile(QFile::encodeName(path).toStdString());
    if (!opened) {
        // The program still runs; the operator knows there is no trace.
        AppMessageBox(
            MainWindow(),
            QString::fromStdString(res::FormatText(res::IDS_TRACE_REFUSED, opened.Error().text)),
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_trace = std::move(trace);
}

// The dialog starts at the way and port used last time.
void CWXR70App::OfferStoredConnection(CSelect& selection) {
    const int storedPort = Prefs().GetInt(kSettings, kComPort, 1);
    if (storedPort >= 1 && storedPort <= CCameraSession::kMaxPort) {
        selection.portSelection = storedPort - 1;
    }
    selection.networkHost = Prefs().GetString(kSettings, kNetworkHost).toStdString();
    const int tcpPort = Prefs().GetInt(kSettings, kNetworkPort, 0);
    selection.networkPort = tcpPort > 0 ? std::to_string(tcpPort) : std::string();
    const CNetworkChoice::Kind kind =
        CNetworkChoice::KindNamed(Prefs().GetString(kSettings, kNetworkKind).toStdString());
    selection.networkKind = kind == CNetworkChoice::Kind::kRawTcp ? 1 : 0;
    if (Prefs().GetString(kSettings, kConnection) == kWayNetwork) {
        selection.useBoard = CSelect::kNetworkPort;
    }
}

// The way the session is on as the program ends, which Ctrl+L may have
// changed since the start. A COM port chosen earlier stays stored while
// the network is used, and the network port while a COM port is.
void CWXR70App::StoreConnection() {
    const bool network = !m_session->DevicePath().empty();
    const int port = m_session->GetPortNumber();
    if (!network) {
        Prefs().WriteInt(kSettings, kComPort, port);
    }
    const bool com = port >= 1 && port <= CCameraSession::kMaxPort;
    Prefs().WriteString(kSettings, kConnection,
                        network ? kWayNetwork : (com ? kWayCom : kWayBoard));
    if (m_network) {
        Prefs().WriteString(kSettings, kNetworkHost, QString::fromStdString(m_network->Host()));
        Prefs().WriteInt(kSettings, kNetworkPort, m_network->PortNumber());
        Prefs().WriteString(kSettings, kNetworkKind,
                            QString::fromUtf8(CNetworkChoice::KindName(m_network->kind)));
    }
}

void CWXR70App::OpenConnection(const CSelect& selection) {
    const int baud = kBaudRates[selection.baudSelection >= 0 && selection.baudSelection < 2
                                    ? selection.baudSelection
                                    : 2];
    // A failure is told at the end of the caller's operation, and ends it.
    if (selection.useBoard == CSelect::kSerialPort) {
        static_cast<void>(m_session->ConnectPort(selection.portSelection + 1, baud));
    } else if (selection.useBoard == CSelect::kNetworkPort) {
        // Over raw TCP the speed goes nowhere; the server's holds.
        static_cast<void>(m_session->ConnectDevice(selection.networkName, baud));
    } else if (selection.useBoard == CSelect::kBoard) {
        const char* board = BoardLibrary(selection.portSelection);
        static_cast<void>(m_session->ConnectLibrary(board != nullptr ? std::string(board)
                                                                     : selection.libraryPath));
    }
}

// The form's ranges, captions and V timing follow the model chosen; a
// camera of another model would be driven past what it takes without a
// word. A name the program does not know, or none, says nothing.
void CWXR70App::CheckCameraModel() {
    const std::string name =
        CCameraInformation::Name(m_session->Image(), CCameraInformation::kModelFirst);
    const CameraModel* camera = CameraModel::Named(name);
    const CameraModel& chosen = m_session->Model();
    if (camera == nullptr || camera == &chosen) {
        return;
    }
    const QString text =
        QStringLiteral("The camera reports itself as %1, but %2 was chosen.\n\nReopen as %3?")
            .arg(QString::fromStdString(CCameraInformation::ToUtf8(name)).trimmed(),
                 QString::fromUtf8(chosen.display), QString::fromUtf8(camera->display));
    if (AppMessageBox(MainWindow(), text, MB_YESNO | MB_ICONQUESTION) == res::IDYES) {
        m_session->SetModel(camera->code);
        // The form is set up afresh for the model: its ranges, captions
        // and V timing.
        for (CView* view : Document()->Views()) {
            view->OnInitialUpdate();
        }
    }
}

void CWXR70App::OnIdle() {
    // While an operation waits for the camera the loop idles too; what it
    // does shows until it is over.
    if (CWaitLoop::Busy()) {
        return;
    }
    auto* frame = dynamic_cast<CMainFrame*>(MainFrame());
    // While a menu is open its prompt holds the message pane.
    if (frame != nullptr && QApplication::activePopupWidget() == nullptr) {
        frame->ShowReady();
    }
    CWinApp::OnIdle();
}

void CWXR70App::OnAppAbout() {
    CAboutDlg dlg(MainWindow());
    dlg.DoModal();
}
