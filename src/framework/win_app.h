#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/cmd_target.h"
#include "framework/document_host.h"

class CDocument;
class CFrameWnd;
class CPreferences;
class CRecentFileList;
class CView;
class QWidget;

// What makes up the program's one document: the document, its main frame
// and the view inside it, created together; resourceId names the menu, the
// accelerators and the template string.
struct CDocTemplate {
    unsigned resourceId = 0;
    std::function<std::unique_ptr<CDocument>()> createDocument;
    std::function<std::unique_ptr<CFrameWnd>()> createFrame;
    std::function<CView*(QWidget* parent)> createView;

    // The parts of the template string: 0 window title, 1 document name,
    // 2 new-file name, 3 filter name, 4 extension, 5 type id, 6 type name.
    QString GetDocString(int index) const;
    // The open and save dialogs' filter: the document's type, then all files.
    QString FileFilter() const;
};

// The application of a single-document program: start-up, the document and
// its frame, the file commands, the recent-file list, preferences, idle
// processing and command routing. One exists at a time.
class CWinApp : public CCmdTarget, public CDocumentHost {
public:
    CWinApp(QStringList arguments);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    static CWinApp* Instance();
    // The application name of the string table (the message boxes' caption).
    static QString AppName();

    // Start-up; false ends the program with ExitCode().
    virtual bool InitInstance() = 0;
    // The event loop; returns the program's exit code.
    int Run();
    int ExitCode() const { return m_exitCode; }
    void SetExitCode(int code) { m_exitCode = code; }

    // Each time the event loop is about to wait.
    virtual void OnIdle();

    const QStringList& Arguments() const { return m_arguments; }

    // Preferences in <config>/<organization>/<file>.ini, with the recent-file
    // list of the given size.
    void SetRegistryKey(const QString& organization, const QString& file);
    void LoadStdProfileSettings(int recentFiles);
    CPreferences& Prefs() override { return *m_prefs; }
    CRecentFileList* RecentFiles() { return m_recent.get(); }
    void AddToRecentFileList(const QString& path) override;

    void AddDocTemplate(CDocTemplate docTemplate);
    const CDocTemplate& DocTemplate() const { return m_template; }

    // The frame, once the document exists.
    CFrameWnd* MainFrame() const override { return m_frame.get(); }
    QWidget* MainWindow() const;
    CDocument* Document() const { return m_document.get(); }

    // File New: creates the document, frame and view the first time, then
    // reuses the document. Null when the operator kept the old document or
    // creation failed.
    CDocument* OnFileNew();
    // Opens path as the document (asking to save the old one first). Null on
    // failure, which has been reported.
    CDocument* OpenDocumentFile(const QString& path);
    // Asks to save a modified document; false when the operator cancelled.
    bool SaveAllModified();

    // Commands go to the view, the document, the frame and the application,
    // in that order.
    bool RouteCommand(unsigned id);
    bool CanRoute(unsigned id) const;

protected:
    // Takes down the frame, its views and the document, as the end of the
    // program does; for a program whose windows must go before something
    // else it owns.
    void DestroyWindows();

    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnOpenRecentFile(unsigned id);
    void OnAppExit();

private:
    bool CreateDocumentAndFrame();
    void InitialUpdateViews();
    void RefreshRecentMenu();

    QStringList m_arguments;
    int m_exitCode = 0;
    std::unique_ptr<CPreferences> m_prefs;
    std::unique_ptr<CRecentFileList> m_recent;
    CDocTemplate m_template;
    // The frame owns the view; the document outlives neither.
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CFrameWnd> m_frame;
    std::unique_ptr<QObject> m_idleContext;
};
