#include "app/main_frame.h"

#include <QApplication>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>

#include "framework/window_placement.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "session/camera_session.h"

namespace {
constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 630;
// Positions in the menu bar.
constexpr int kInterfaceMenu = 2;
constexpr int kSpecialMenu = 3;
}  // namespace

CMainFrame::CMainFrame(const CCameraSession& session, bool engineeringMenus)
    : m_session(session), m_engineeringMenus(engineeringMenus) {
    resize(kInitialWidth, kInitialHeight);
    // The title is the program's; the document's name never joins it.
    SetCaption(QString::fromStdString(res::LoadText(res::IDR_MAINFRAME, 0)));
    setWindowIcon(QApplication::windowIcon());
}

bool CMainFrame::OnCreate() {
    // The comparison with a settings file shows only while there is one.
    if (!CreateStatusBar({res::ID_INDICATOR_COMPARE, res::ID_INDICATOR_COM},
                         {QString(), QStringLiteral("COM8")})) {
        return false;
    }
    SetPaneText(res::ID_INDICATOR_COMPARE, QString());
    OnUpdateFrame();
    if (!m_engineeringMenus) {
        RemoveEngineeringMenus();
    }
    return true;
}

void CMainFrame::RemoveEngineeringMenus() {
    // The accelerators stay: Ctrl+L and Ctrl+P still reach their commands.
    RemoveCommand(res::ID_MANUAL_COMMAND);
    RemoveCommand(res::ID_SERIAL_PORT);
    RemoveCommand(res::ID_COMMAND_MENU);
    RemoveAt(SubMenu(kInterfaceMenu), 2);  // the separator left behind Write To Camera
    RemoveCommand(res::ID_ADJUST);
    RemoveTopLevel(kSpecialMenu);  // now empty
}

QSize CMainFrame::FittingSize() const {
    auto* area = qobject_cast<QScrollArea*>(centralWidget());
    if (area == nullptr || area->widget() == nullptr) {
        return size();
    }
    const QSize form = area->widget()->size();
    const int frame = 2 * area->frameWidth();
    int height = form.height() + frame;
    if (menuBar() != nullptr) {
        height += menuBar()->sizeHint().height();
    }
    if (statusBar() != nullptr) {
        height += statusBar()->sizeHint().height();
    }
    QSize size(form.width() + frame, height);
    // A screen too short for the whole form (a small one, or a large scale)
    // scrolls it up and down, and that scroll bar takes its room from the
    // form's width: a window only as wide as the form would then scroll
    // sideways too, for the width of the bar. The same the other way round.
    const QRect available = CWindowPlacement::AvailableAt(geometry().center());
    if (!available.isEmpty()) {
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        if (size.height() > available.height()) {
            size.rwidth() += bar;
        }
        if (size.width() > available.width()) {
            size.rheight() += bar;
        }
    }
    return size;
}

void CMainFrame::SetStatusText(const QString& text) {
    SetMessageText(text);
}

void CMainFrame::ShowOutcome(const QString& text) {
    m_outcome = text;
    SetMessageText(text);
}

void CMainFrame::ClearOutcome() {
    m_outcome.clear();
}

void CMainFrame::ShowReady() {
    if (m_outcome.isEmpty()) {
        SetMessageText(QString::fromStdString(res::LoadText(res::IDS_READY)));
    }
}

QString CMainFrame::NotConnected(const QString& text) const {
    if (m_session.IsConnected()) {
        return text;
    }
    return QString::fromStdString(res::FormatText(res::IDS_NOT_CONNECTED, text.toStdString()));
}

QString CMainFrame::ComIndicatorText() const {
    // A port served over the network has no COM number: its name
    // ("rfc2217://host:2000") says where the camera is. Like a COM port it
    // stays named when it would not open or went away.
    const QString device = QString::fromStdString(m_session.DevicePath());
    if (!device.isEmpty()) {
        return NotConnected(device);
    }
    // A COM port that would not open, or went away, is still the one the
    // operator chose.
    const bool comPath =
        m_session.IsComOpen() ||
        (!m_session.IsConnected() && m_session.GetPortNumber() > 0 && !m_session.IsLibraryOpen());
    return NotConnected(comPath ? QStringLiteral("COM%1").arg(m_session.GetPortNumber())
                                : QStringLiteral(" ?"));
}

QString CMainFrame::TitleText() const {
    // Several programs may run on cameras of one plant network: the title
    // tells their windows apart by the port each one is on.
    const QString device = QString::fromStdString(m_session.DevicePath());
    return NotConnected(device.isEmpty() ? Caption()
                                         : QStringLiteral("%1 - %2").arg(Caption(), device));
}

void CMainFrame::OnUpdateFrame() {
    SetPaneText(res::ID_INDICATOR_COM, ComIndicatorText());
    const QString title = TitleText();
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
}
