/*
 * Runs a single-document program's application object. The constructor records the one instance,
 * hooks OnIdle to the event dispatcher's about-to-block signal and binds the file and recent-file
 * commands. On the first New or Open, the template's factories build the document, frame and view
 * together. Later commands reuse that document, and a failed first open takes the window down
 * again. Commands try the view, the document, the frame and the application until one takes them.
 * Idle refreshes the frame only when no operation runs.
 */
#include "framework/win_app.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>

#include "framework/document.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "framework/preferences.h"
#include "framework/recent_file_list.h"
#include "framework/view.h"
#include "framework/wait_loop.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {
// Set by the constructor; only the same instance's destructor clears it, so a newer application is
// not cleared by an older one's end.
CWinApp* g_app = nullptr;
}  // namespace

QString CDocTemplate::GetDocString(int index) const {
    return QString::fromStdString(res::LoadText(resourceId, index));
}

QString CDocTemplate::FileFilter() const {
    QStringList filters;
    // The filter name is optional; when it is present the result is "<type filter>;;<all files>",
    // Qt's separator between dialog filters.
    if (!GetDocString(3).isEmpty()) {
        filters << GetDocString(3);
    }
    filters << QString::fromStdString(res::LoadText(res::IDS_ALL_FILES_FILTER));
    return filters.join(QStringLiteral(";;"));
}

CWinApp::CWinApp(QStringList arguments)
    : m_arguments(std::move(arguments)), m_idleContext(std::make_unique<QObject>()) {
    g_app = this;
    // With no dispatcher on this thread no idle hook is made, and OnIdle is never called from
    // here.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        // m_idleContext is the connection's context, so destroying it disconnects OnIdle.
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_idleContext.get(),
                         [this] { OnIdle(); });
    }
    OnCommand(res::ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(res::ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(res::ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(res::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    OnCommand(res::ID_APP_EXIT, [this] { OnAppExit(); });
    // Each recent-file id captures itself, so OnOpenRecentFile can turn it into the list index id
    // - ID_FILE_MRU_FIRST.
    for (unsigned id = res::ID_FILE_MRU_FIRST; id <= res::ID_FILE_MRU_LAST; ++id) {
        OnCommand(id, [this, id] { OnOpenRecentFile(id); });
    }
}

CWinApp::~CWinApp() {
    DestroyWindows();
    if (g_app == this) {
        g_app = nullptr;
    }
}

void CWinApp::DestroyWindows() {
    // The idle hook goes first, so an idle pass during the teardown below never reaches a frame
    // that is already gone.
    m_idleContext.reset();
    // The views belong to the frame; the document must not outlive them
    // with dangling pointers, nor they it.
    m_frame.reset();
    m_document.reset();
}

CWinApp* CWinApp::Instance() {
    return g_app;
}

QString CWinApp::AppName() {
    return QString::fromStdString(res::LoadText(res::IDS_APP_NAME));
}

int CWinApp::Run() {
    // Stored as well as returned, so ExitCode() gives the loop's result after Run.
    m_exitCode = QApplication::exec();
    return m_exitCode;
}

void CWinApp::OnIdle() {
    // The loop also idles while it waits for the camera inside an
    // operation; the frame is brought up to date once that is over.
    if (m_frame != nullptr && !CWaitLoop::Busy()) {
        m_frame->OnUpdateFrame();
    }
}

void CWinApp::SetRegistryKey(const QString& organization, const QString& file) {
    m_prefs = std::make_unique<CPreferences>(organization, file);
}

void CWinApp::LoadStdProfileSettings(int recentFiles) {
    if (m_prefs == nullptr) {
        return;
    }
    m_recent = std::make_unique<CRecentFileList>(*m_prefs, recentFiles);
    m_recent->Load();
}

void CWinApp::AddToRecentFileList(const QString& path) {
    if (m_recent != nullptr) {
        m_recent->Add(path);
        RefreshRecentMenu();
    }
}

void CWinApp::RefreshRecentMenu() {
    if (m_frame != nullptr) {
        m_frame->SetRecentFiles(m_recent != nullptr ? m_recent->Files() : QStringList());
    }
}

void CWinApp::AddDocTemplate(CDocTemplate docTemplate) {
    m_template = std::move(docTemplate);
}

QWidget* CWinApp::MainWindow() const {
    return m_frame.get();
}

bool CWinApp::CreateDocumentAndFrame() {
    // An existing document means frame and view exist too; they are built only once.
    if (m_document != nullptr) {
        return true;
    }
    if (!m_template.createDocument || !m_template.createFrame) {
        return false;
    }
    auto document = m_template.createDocument();
    document->SetFileType(m_template.FileFilter(), m_template.GetDocString(4));
    document->SetHost(this);
    auto frame = m_template.createFrame();
    frame->SetApp(this);
    // On failure the new document and frame are locals and are destroyed here; nothing is kept.
    if (!frame->LoadFrame(m_template.resourceId)) {
        return false;
    }
    if (m_template.createView) {
        CView* view = m_template.createView(frame.get());
        frame->SetView(view);
        document->AddView(view);
    }
    m_document = std::move(document);
    m_frame = std::move(frame);
    RefreshRecentMenu();
    return true;
}

CDocument* CWinApp::OnFileNew() {
    // False from SaveModified means the person chose not to let the old document go.
    if (m_document != nullptr && !m_document->SaveModified()) {
        return nullptr;
    }
    if (!CreateDocumentAndFrame()) {
        return nullptr;
    }
    if (!m_document->OnNewDocument()) {
        return nullptr;
    }
    InitialUpdateViews();
    return m_document.get();
}

void CWinApp::InitialUpdateViews() {
    // Every new or opened document starts its views afresh, as a form sets up
    // its ranges and captions for the document's values.
    for (CView* view : m_document->Views()) {
        view->OnInitialUpdate();
    }
}

CDocument* CWinApp::OpenDocumentFile(const QString& path) {
    // Taken before CreateDocumentAndFrame fills m_document; a failed open uses it to decide
    // whether to take everything down.
    const bool created = m_document == nullptr;
    if (!created && !m_document->SaveModified()) {
        return nullptr;
    }
    if (!CreateDocumentAndFrame()) {
        return nullptr;
    }
    // Kept so that a failed open of a new file leaves the old document's modified mark as it was.
    const bool wasModified = m_document->IsModified();
    if (!m_document->OnOpenDocument(path)) {
        if (created) {
            // Nothing was there before this open: take the window down again.
            m_frame.reset();
            m_document.reset();
        } else {
            // The old document is untouched; so is its mark.
            m_document->SetModifiedFlag(wasModified);
        }
        return nullptr;
    }
    // The path, the recent list and the views change only after the read succeeded.
    m_document->SetPathName(path);
    AddToRecentFileList(path);
    InitialUpdateViews();
    return m_document.get();
}

bool CWinApp::SaveAllModified() {
    return m_document == nullptr || m_document->SaveModified();
}

bool CWinApp::RouteCommand(unsigned id) {
    CView* view = m_frame != nullptr ? m_frame->GetActiveView() : nullptr;
    // The first handler that returns true ends the routing; those after it never see the command.
    if (view != nullptr && view->RunCommand(id)) {
        return true;
    }
    if (m_document != nullptr && m_document->RunCommand(id)) {
        return true;
    }
    if (m_frame != nullptr && m_frame->RunCommand(id)) {
        return true;
    }
    return RunCommand(id);
}

bool CWinApp::CanRoute(unsigned id) const {
    if (id >= res::ID_FILE_MRU_FIRST && id <= res::ID_FILE_MRU_LAST) {
        // A recent-file id counts only for an existing entry: with three files, ID_FILE_MRU_FIRST
        // + 2 is enabled and + 3 is not.
        return m_recent != nullptr && int(id - res::ID_FILE_MRU_FIRST) < m_recent->Files().size();
    }
    CView* view = m_frame != nullptr ? m_frame->GetActiveView() : nullptr;
    return (view != nullptr && view->HandlesCommand(id)) ||
           (m_document != nullptr && m_document->HandlesCommand(id)) ||
           (m_frame != nullptr && m_frame->HandlesCommand(id)) || HandlesCommand(id);
}

void CWinApp::OnFileOpen() {
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::kOpen;
    request.owner = MainWindow();
    request.filter = m_template.FileFilter();
    const QString path = RunFileDialog(request);
    // An empty path is taken as a cancelled dialog, and nothing is opened.
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

void CWinApp::OnFileSave() {
    if (m_document != nullptr) {
        m_document->DoFileSave();
    }
}

void CWinApp::OnFileSaveAs() {
    if (m_document != nullptr) {
        m_document->DoSave(QString());
    }
}

void CWinApp::OnOpenRecentFile(unsigned id) {
    if (m_recent == nullptr) {
        return;
    }
    const int index = static_cast<int>(id - res::ID_FILE_MRU_FIRST);
    // Guards against the list having shrunk since the menu was built.
    if (index >= m_recent->Files().size()) {
        return;
    }
    const QString path = m_recent->Files()[index];
    // An entry leaves the list only when the open failed and the file is gone; a file that exists
    // but failed to open stays listed.
    if (OpenDocumentFile(path) == nullptr && !QFileInfo::exists(path)) {
        // A file that has gone away leaves the list.
        m_recent->Remove(index);
        RefreshRecentMenu();
    }
}

void CWinApp::OnAppExit() {
    if (m_frame != nullptr) {
        // Exit goes through the frame's close, so the window's own close handling decides; with no
        // frame the loop quits at once.
        m_frame->close();
    } else {
        QApplication::quit();
    }
}
