/*
 * Wires the manual command window to the session. Send and Read pass the typed message through
 * TakeMessage into the shared history before DeliverMessage or Transact. An event filter on the
 * message box turns plain Up and Down into history recall.
 */
#include "dialogs/manual.h"

#include <QKeyEvent>

#include "dialogs/command_history.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

using namespace res::manual;

CManual::CManual(CCameraSession& session, CCommandHistory& history, QWidget* owner)
    : CDialog(res::IDD_MANUAL, owner), m_session(session), m_history(history) {
    Controls().OnClicked(IDC_SEND, [this](int) { OnSend(); });
    Controls().OnClicked(IDC_READ, [this](int) { OnRead(); });
    // The boxes are called what the labels above them say.
    Controls().SetAccessibleName(IDC_TRANSMISSION, QStringLiteral("Transmission Message"));
    Controls().SetAccessibleName(IDC_RECEIVED, QStringLiteral("Received Message"));
    // The filter goes only on the message box, and the destructor removes it from that same box.
    if (QWidget* box = GetDlgItem(IDC_TRANSMISSION)) {
        box->installEventFilter(this);
    }
}

CManual::~CManual() {
    if (QWidget* box = GetDlgItem(IDC_TRANSMISSION)) {
        box->removeEventFilter(this);
    }
}

void CManual::OnInitDialog() {
    CDialog::OnInitDialog();
    // Each opening starts stepping from the newest entry with no saved draft, while the entries
    // themselves stay.
    m_history.Rewind();
    if (QWidget* box = GetDlgItem(IDC_TRANSMISSION)) {
        box->setFocus();
    }
}

std::string CManual::TakeMessage() {
    // Cleared first, so a failed read leaves the reply box empty instead of showing the previous
    // reply.
    Controls().SetText(IDC_RECEIVED, QString());
    // Exactly as typed: the camera's own checks decide what it takes.
    std::string message = Controls().Text(IDC_TRANSMISSION).toStdString();
    m_history.Add(message);
    return message;
}

void CManual::OnSend() {
    // A failure has been told; the message stays in the history.
    static_cast<void>(m_session.DeliverMessage(TakeMessage()));
}

void CManual::OnRead() {
    const std::string message = TakeMessage();
    const CResult<std::string> reply = m_session.Transact(message);
    if (!reply) {
        return;
    }
    Controls().SetText(IDC_RECEIVED, QString::fromStdString(reply.Value()));
}

void CManual::Recall(bool older) {
    const std::string current = Controls().Text(IDC_TRANSMISSION).toStdString();
    std::string recalled;
    if (older ? m_history.Older(current, recalled) : m_history.Newer(recalled)) {
        Controls().SetText(IDC_TRANSMISSION, QString::fromStdString(recalled));
    }
}

bool CManual::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == GetDlgItem(IDC_TRANSMISSION)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored, so keypad arrows recall too, while Shift+Up and the like
        // reach the box untouched. Returning true keeps the box from moving its cursor.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            Recall(key->key() == Qt::Key_Up);
            return true;
        }
    }
    return CDialog::eventFilter(watched, event);
}
