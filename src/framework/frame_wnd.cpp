/*
 * Builds the main window's menu bar and shortcuts from resource tables and tags every menu action
 * with its command id in a property, which later searches and enable checks read back. Commands go
 * to the application (m_app), which routes them, decides which items are enabled each time a popup
 * opens, saves on close and opens dropped files; without an application all of these do nothing.
 * The status bar carries a message label, a progress bar with a Stop button, and indicator panes
 * keyed by id. The recent-file entries are inserted before a placeholder item. LoadFrame must run
 * before SetRecentFiles can show them, and CreateStatusBar must run before the status setters have
 * any effect.
 */
#include "framework/frame_wnd.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QUrl>

#include "framework/view.h"
#include "framework/wait_loop.h"
#include "framework/win_app.h"
#include "resources/menu.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"

namespace {

// The property under which each menu action keeps its command id; FindCommand, UpdateMenuState and
// the recent entries all rely on it.
constexpr const char* kCommandProperty = "commandId";

unsigned CommandOf(const QAction* action) {
    // An action without the property reads as 0.
    return action->property(kCommandProperty).toUInt();
}

// The status-bar prompt of a command: its string up to the first newline.
QString PromptOf(unsigned id) {
    return QString::fromStdString(res::LoadText(id, 0));
}

}  // namespace

CFrameWnd::CFrameWnd() {
    setAcceptDrops(true);
}

void CFrameWnd::RouteCommand(unsigned id) {
    if (m_app != nullptr) {
        m_app->RouteCommand(id);
    }
}

// A menu item chosen while an operation runs (its menu was opened before,
// and let go on the item meanwhile) runs after it, never inside it.
void CFrameWnd::RouteChosenCommand(unsigned id) {
    CWaitLoop::AfterOperation(this, [this, id] { RouteCommand(id); });
}

bool CFrameWnd::LoadFrame(unsigned resourceId) {
    if (const res::Menu* menu = res::FindMenu(resourceId)) {
        // The open popups, innermost last: kPopup nests a new menu in the top one, or on the menu
        // bar when none is open, and kEndPopup closes it. Example: Popup "File", Item Open,
        // EndPopup puts File on the bar with Open inside it. Separators and items outside any
        // popup are dropped.
        std::vector<QMenu*> stack;
        for (size_t i = 0; i < menu->count; ++i) {
            const res::MenuEntry& e = menu->entries[i];
            switch (e.kind) {
                case res::MenuEntryKind::kPopup: {
                    QMenu* sub = stack.empty() ? menuBar()->addMenu(QString::fromUtf8(e.text))
                                               : stack.back()->addMenu(QString::fromUtf8(e.text));
                    // Enable states are worked out each time the popup is about to show, not in
                    // advance.
                    connect(sub, &QMenu::aboutToShow, this, [this, sub] { UpdateMenuState(sub); });
                    stack.push_back(sub);
                    break;
                }
                case res::MenuEntryKind::kEndPopup:
                    if (!stack.empty()) {
                        stack.pop_back();
                    }
                    break;
                case res::MenuEntryKind::kSeparator:
                    if (!stack.empty()) {
                        stack.back()->addSeparator();
                    }
                    break;
                case res::MenuEntryKind::kItem: {
                    if (stack.empty()) {
                        break;
                    }
                    QAction* action = stack.back()->addAction(QString::fromUtf8(e.text));
                    const unsigned id = e.id;
                    action->setProperty(kCommandProperty, id);
                    action->setStatusTip(PromptOf(id));
                    connect(action, &QAction::triggered, this,
                            [this, id] { RouteChosenCommand(id); });
                    // This item marks where the recent files are listed.
                    if (id == res::ID_FILE_MRU_FIRST) {
                        m_recentPlaceholder = action;
                    }
                    break;
                }
            }
        }
    }
    if (const res::AcceleratorTable* keys = res::FindAccelerators(resourceId)) {
        for (size_t i = 0; i < keys->count; ++i) {
            const res::Accelerator& a = keys->keys[i];
            // The resource bits map onto Qt modifiers, and the key value is used as a Qt key code
            // as it stands.
            Qt::KeyboardModifiers mods;
            if (a.modifiers & res::kAccelCtrl)
                mods |= Qt::ControlModifier;
            if (a.modifiers & res::kAccelShift)
                mods |= Qt::ShiftModifier;
            if (a.modifiers & res::kAccelAlt)
                mods |= Qt::AltModifier;
            auto* shortcut =
                new QShortcut(QKeySequence(QKeyCombination(mods, Qt::Key(a.key))), this);
            const unsigned id = a.command;
            // Unlike menu choices, shortcuts route at once and are not deferred.
            connect(shortcut, &QShortcut::activated, this, [this, id] { RouteCommand(id); });
        }
    }
    // Runs once the menus exist, so the placeholder shows for an empty list; OnCreate's answer
    // becomes LoadFrame's.
    SetRecentFiles({});
    return OnCreate();
}

void CFrameWnd::SetCaption(const QString& caption) {
    m_caption = caption;
    setWindowTitle(caption);
    OnUpdateFrame();
}

void CFrameWnd::SetView(CView* view) {
    m_view = view;
    view->SetParentFrame(this);
    // The view's widget becomes the frame's central widget, which QMainWindow then owns.
    setCentralWidget(view->Widget());
}

// Searches all submenus depth-first with an explicit stack, skipping separators, and returns the
// first match or null.
QAction* CFrameWnd::FindCommand(unsigned id) const {
    std::vector<QMenu*> menus;
    for (QAction* top : menuBar()->actions()) {
        if (top->menu() != nullptr) {
            menus.push_back(top->menu());
        }
    }
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr) {
                menus.push_back(action->menu());
            } else if (!action->isSeparator() && CommandOf(action) == id) {
                return action;
            }
        }
    }
    return nullptr;
}

QMenu* CFrameWnd::SubMenu(int position) const {
    const QList<QAction*> top = menuBar()->actions();
    if (position < 0 || position >= top.size()) {
        return nullptr;
    }
    // Null also for a top-level action that has no menu.
    return top[position]->menu();
}

bool CFrameWnd::RemoveCommand(unsigned id) {
    QAction* action = FindCommand(id);
    if (action == nullptr) {
        return false;
    }
    // Deleting the action takes it out of every menu that shows it.
    delete action;
    return true;
}

bool CFrameWnd::RemoveAt(QMenu* menu, int position) {
    if (menu == nullptr) {
        return false;
    }
    const QList<QAction*> actions = menu->actions();
    if (position < 0 || position >= actions.size()) {
        return false;
    }
    QAction* action = actions[position];
    menu->removeAction(action);
    // Only an action this menu owns is deleted; one parented elsewhere is just taken out of this
    // menu.
    if (action->parent() == menu) {
        delete action;
    }
    return true;
}

bool CFrameWnd::RemoveTopLevel(int position) {
    const QList<QAction*> top = menuBar()->actions();
    if (position < 0 || position >= top.size()) {
        return false;
    }
    QMenu* menu = top[position]->menu();
    menuBar()->removeAction(top[position]);
    // Deleting the popup also deletes its items and nested popups, since they were created as its
    // children.
    delete menu;
    return true;
}

QStringList CFrameWnd::MenuTitles() const {
    QStringList titles;
    for (QAction* top : menuBar()->actions()) {
        titles << top->text();
    }
    return titles;
}

bool CFrameWnd::CreateStatusBar(const std::vector<unsigned>& indicators,
                                const std::vector<QString>& sizeTexts) {
    QStatusBar* bar = statusBar();
    if (bar == nullptr) {
        return false;
    }
    m_message = new QLabel(bar);
    // Stretch 1 gives the message the spare width; the panes added as permanent widgets sit at the
    // right.
    bar->addWidget(m_message, 1);
    m_progress = new QProgressBar(bar);
    m_progress->setAccessibleName(QStringLiteral("Transfer progress"));
    // "12 / 76": the exchanges done of all, the figure an operator can
    // check against the camera.
    m_progress->setFormat(QStringLiteral("%v / %m"));
    // Twice the width of "0000 / 0000", so four-digit counts fit.
    m_progress->setMaximumWidth(
        m_progress->fontMetrics().horizontalAdvance(QStringLiteral("0000 / 0000")) * 2);
    bar->addWidget(m_progress);
    m_progress->hide();
    m_stop = new QPushButton(QString::fromStdString(res::LoadText(res::IDS_STOP)), bar);
    m_stop->setAccessibleName(m_stop->text());
    bar->addWidget(m_stop);
    m_stop->hide();
    connect(m_stop, &QPushButton::clicked, this, [] { CWaitLoop::RequestStop(); });
    CWaitLoop::AllowInput(m_stop);
    for (size_t i = 0; i < indicators.size(); ++i) {
        auto* pane = new QLabel(bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        if (i < sizeTexts.size()) {
            // Wide enough for the given text, with a little room either side.
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(sizeTexts[i]) + 12);
        }
        bar->addPermanentWidget(pane);
        // A repeated id replaces the map entry, but the earlier pane stays in the bar.
        m_panes[indicators[i]] = pane;
    }
    return true;
}

void CFrameWnd::SetMessageText(const QString& text) {
    if (m_message == nullptr) {
        return;
    }
    if (m_message->text() == text) {
        return;
    }
    m_message->setText(text);
}

void CFrameWnd::SetProgress(int value, int maximum) {
    if (m_progress == nullptr) {
        return;
    }
    // The range is set before the value, because QProgressBar ignores a value outside its current
    // range. Example: SetProgress(12, 76) shows "12 / 76".
    m_progress->setRange(0, maximum);
    m_progress->show();
    m_stop->show();
    m_progress->setValue(value);
}

void CFrameWnd::EndProgress() {
    // Repeated calls are no-ops; reset clears the value so the next run starts blank.
    if (m_progress == nullptr || m_progress->isHidden()) {
        return;
    }
    m_progress->hide();
    m_progress->reset();
    m_stop->hide();
}

QString CFrameWnd::MessageText() const {
    return m_message != nullptr ? m_message->text() : QString();
}

QLabel* CFrameWnd::Pane(unsigned id) const {
    const auto it = m_panes.find(id);
    return it != m_panes.end() ? it->second : nullptr;
}

void CFrameWnd::SetPaneText(unsigned id, const QString& text) {
    QLabel* pane = Pane(id);
    if (pane == nullptr) {
        return;
    }
    if (pane->text() != text) {
        pane->setText(text);
    }
    // A pane with nothing to say takes no room.
    pane->setVisible(!text.isEmpty());
}

QString CFrameWnd::PaneText(unsigned id) const {
    QLabel* pane = Pane(id);
    return pane != nullptr ? pane->text() : QString();
}

void CFrameWnd::SetRecentFiles(const QStringList& files) {
    for (QAction* action : m_recentActions) {
        delete action;
    }
    m_recentActions.clear();
    if (m_recentPlaceholder == nullptr) {
        return;
    }
    // The recent entries go into the placeholder's own menu; if its parent is not a QMenu they are
    // made but never inserted.
    QMenu* menu = qobject_cast<QMenu*>(m_recentPlaceholder->parent());
    // The placeholder shows only for an empty list, always disabled, and UpdateMenuState leaves it
    // so.
    m_recentPlaceholder->setVisible(files.isEmpty());
    m_recentPlaceholder->setEnabled(false);
    // At most LAST − FIRST + 1 entries: when the ids span FIRST to FIRST+3, i runs 0 to 3 and a
    // fifth file is dropped.
    for (int i = 0; i < files.size() && i <= int(res::ID_FILE_MRU_LAST - res::ID_FILE_MRU_FIRST);
         ++i) {
        // Mnemonics 1 to 4; an ampersand in a path must show as itself.
        QString shown = files[i];
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Example: "C:/a&b.txt" becomes "&1 C:/a&&b.txt", which shows as "1 C:/a&b.txt" with 1 as
        // its mnemonic.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), menu);
        const unsigned id = res::ID_FILE_MRU_FIRST + static_cast<unsigned>(i);
        action->setProperty(kCommandProperty, id);
        action->setStatusTip(PromptOf(id));
        connect(action, &QAction::triggered, this, [this, id] { RouteChosenCommand(id); });
        if (menu != nullptr) {
            menu->insertAction(m_recentPlaceholder, action);
        }
        m_recentActions.push_back(action);
    }
}

void CFrameWnd::UpdateMenuState(QMenu* menu) {
    if (m_app == nullptr) {
        return;
    }
    for (QAction* action : menu->actions()) {
        // Submenus, separators and the placeholder are skipped; every other item, recent entries
        // included, is enabled as CanRoute says.
        if (action->menu() != nullptr || action->isSeparator() || action == m_recentPlaceholder) {
            continue;
        }
        action->setEnabled(m_app->CanRoute(CommandOf(action)));
    }
}

void CFrameWnd::closeEvent(QCloseEvent* event) {
    // SaveAllModified is false on a cancel or a failed save, and the window then stays open.
    if (m_app != nullptr && !m_app->SaveAllModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CFrameWnd::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag carrying URLs is accepted on entry; files that are not local are filtered out on
    // drop.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CFrameWnd::dropEvent(QDropEvent* event) {
    if (m_app == nullptr) {
        return;
    }
    // Without an application the drop is left unaccepted; otherwise each local file is opened in
    // the order dropped.
    event->acceptProposedAction();
    activateWindow();
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            m_app->OpenDocumentFile(url.toLocalFile());
        }
    }
}
