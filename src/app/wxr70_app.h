#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "dialogs/network_choice.h"
#include "framework/win_app.h"

class CByteTrace;
class CCameraSession;
class CSelect;
class CWinCamera;

// The program: asks how the camera is reached, opens that connection, reads
// the camera, creates the document with the main window, and stores the way
// to the camera at the end.
class CWXR70App : public CWinApp {
public:
    // Runs the selection dialog and returns its result. The program shows it
    // modally; tests drive it through their own runner.
    using SelectionRunner = std::function<int(CSelect&)>;

    // Exit codes of a start-up that went no further.
    static constexpr int kExitNotSelected = 1;
    static constexpr int kExitCommandLineFailed = 2;

    explicit CWXR70App(QStringList arguments, SelectionRunner runSelection = {});
    ~CWXR70App() override;

    bool InitInstance() override;
    void OnIdle() override;

    // True when the program was started under the developer build's name:
    // argv[0]'s base name without its extension is "VOZ47 engineer build",
    // in any mix of case.
    static bool IsDeveloperProgram(const QString& programPath);

    // The board libraries opened for the first and second board maker.
    static const char* BoardLibrary(int portSelection);

    // The program's one connection to the camera, handed to every window
    // that talks to it.
    CCameraSession& Session() { return *m_session; }

private:
    // Opens the trace's file; a box says why when it cannot be.
    void OpenTrace(const QString& path);
    void OfferStoredConnection(CSelect& selection);
    void OpenConnection(const CSelect& selection);
    void StoreConnection();
    void ShowMainWindow();
    // After the first read: a camera whose model name differs from the
    // model chosen is named, and may be taken as what it says it is.
    void CheckCameraModel();
    void OnAppAbout();

    void InstallPortLookup();
    void FollowSession();

    SelectionRunner m_runSelection;
    bool m_selected = false;
    // The network port chosen at the start, kept for the next start.
    std::optional<CNetworkChoice> m_network;
    std::unique_ptr<CByteTrace> m_trace;
    // The session outlives the one who shows it, and both outlive the
    // windows the framework destroys first.
    std::unique_ptr<CCameraSession> m_session;
    std::unique_ptr<CWinCamera> m_winCamera;
};
