#pragma once

#include <QMainWindow>
#include <QStringList>
#include <map>
#include <vector>

#include "framework/cmd_target.h"

class CView;
class CWinApp;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

// The main window of a single-document program: menu and accelerators from
// resources, a status bar of panes, the view in the middle, and files
// dropped on it opened as documents. Commands go to the application, which
// routes them through the view, the document, the frame and itself.
class CFrameWnd : public QMainWindow, public CCmdTarget {
public:
    CFrameWnd();

    // Builds the menu and accelerators of resourceId, then OnCreate. False
    // when creation failed.
    bool LoadFrame(unsigned resourceId);
    // The application whose commands the menus and keys run, which is asked
    // before the window closes and opens the files dropped on it; set by
    // the application before LoadFrame.
    void SetApp(CWinApp* app) { m_app = app; }

    void SetView(CView* view);
    CView* GetActiveView() const { return m_view; }

    // Menu editing by command or position, as the resources number them.
    QAction* FindCommand(unsigned id) const;
    QMenu* SubMenu(int position) const;
    bool RemoveCommand(unsigned id);
    bool RemoveAt(QMenu* menu, int position);
    bool RemoveTopLevel(int position);
    QStringList MenuTitles() const;

    // Status bar: the message pane, then one pane per identifier.
    bool CreateStatusBar(const std::vector<unsigned>& indicators,
                         const std::vector<QString>& sizeTexts);
    void SetMessageText(const QString& text);
    QString MessageText() const;
    // What an action came to: it stays in the message pane until the next
    // action (a plain frame only shows it).
    virtual void ShowOutcome(const QString& text) { SetMessageText(text); }
    void SetPaneText(unsigned id, const QString& text);
    QString PaneText(unsigned id) const;
    QLabel* Pane(unsigned id) const;

    // A progress bar and a Stop button beside the message pane for a long
    // operation: shown with the first SetProgress, hidden by EndProgress.
    // The button asks the operation to stop (CWaitLoop::RequestStop); it is
    // the one control that takes input while the window waits.
    void SetProgress(int value, int maximum);
    void EndProgress();
    QProgressBar* ProgressBar() const { return m_progress; }
    QPushButton* StopButton() const { return m_stop; }

    void SetRecentFiles(const QStringList& files);

    // The title the window shows for what it holds; a derived frame may
    // add to it in OnUpdateFrame.
    void SetCaption(const QString& caption);
    const QString& Caption() const { return m_caption; }

    // Called at idle to bring panes, the title and similar state up to
    // date.
    virtual void OnUpdateFrame() {}

protected:
    // After the menus exist; false fails the creation.
    virtual bool OnCreate() { return true; }

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateMenuState(QMenu* menu);
    void RouteCommand(unsigned id);
    void RouteChosenCommand(unsigned id);

    CWinApp* m_app = nullptr;
    CView* m_view = nullptr;
    QString m_caption;
    QLabel* m_message = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;
    std::map<unsigned, QLabel*> m_panes;
    QAction* m_recentPlaceholder = nullptr;
    std::vector<QAction*> m_recentActions;
};
