/*
 * Runs a dialog built from a template. Setup builds the controls and sizes and titles the window,
 * OnInitDialog fills the controls through UpdateData(false), and OK saves them through
 * UpdateData(true) before ending. Enter, Escape, the close box and QDialog's accept and reject all
 * lead to the OK and Cancel click handlers or to OnOK and OnCancel, so a subclass that overrides
 * those sees every path.
 */
#include "framework/dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "framework/data_exchange.h"
#include "resources/resource_ids.h"

CDialog::CDialog(unsigned templateId, QWidget* owner) : QDialog(owner) {
    Setup(res::FindDialog(templateId));
}

CDialog::CDialog(const res::DialogTemplate& tmpl, QWidget* owner) : QDialog(owner) {
    Setup(&tmpl);
}

void CDialog::Setup(const res::DialogTemplate* tmpl) {
    m_template = tmpl;
    // These are registered before the template check, so Enter and Escape still reach OnOK and
    // OnCancel when no template was found.
    m_controls.OnClicked(res::IDOK, [this](int) { OnOK(); });
    m_controls.OnClicked(res::IDCANCEL, [this](int) { OnCancel(); });
    m_timers.SetHandler([this](int id) { OnTimer(id); });
    if (tmpl == nullptr) {
        return;
    }
    m_controls.Build(this, *tmpl);
    // Sized from the font that Build just set on the dialog, so the frame matches the controls'
    // dialog units.
    const QRect size = CControlSet::ToPixels(font(), 0, 0, tmpl->cx, tmpl->cy);
    setFixedSize(size.width(), size.height());
    setWindowTitle(QString::fromUtf8(tmpl->caption));
    // A fixed frame with a close box and no help or resize decorations.
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
        ((tmpl->style & res::kSysMenu) != 0 ? Qt::WindowCloseButtonHint : Qt::WindowFlags()));
}

void CDialog::Initialize() {
    // Runs OnInitDialog only once, whichever of DoModal or Create comes first and however often
    // either repeats.
    if (!m_initialized) {
        m_initialized = true;
        OnInitDialog();
    }
}

int CDialog::DoModal() {
    Initialize();
    return exec();
}

bool CDialog::Create(QWidget* parent) {
    if (m_template == nullptr) {
        return false;
    }
    if (parent != nullptr && parent != parentWidget()) {
        // Passing the current flags keeps the dialog a window rather than turning it into a child
        // widget.
        setParent(parent, windowFlags());
    }
    setModal(false);
    Initialize();
    return true;
}

void CDialog::UpdateData(bool save) {
    CDataExchange dx(m_controls, save);
    DoDataExchange(dx);
}

void CDialog::EndDialog(int result) {
    done(result);
}

bool CDialog::SetTimer(int id, std::chrono::milliseconds interval) {
    return m_timers.Set(id, interval);
}

bool CDialog::KillTimer(int id) {
    return m_timers.Kill(id);
}

void CDialog::OnInitDialog() {
    UpdateData(false);
}

void CDialog::OnOK() {
    UpdateData(true);
    EndDialog(res::IDOK);
}

void CDialog::OnCancel() {
    EndDialog(res::IDCANCEL);
}

void CDialog::keyPressEvent(QKeyEvent* event) {
    // Any modifier other than keypad or Shift, such as Ctrl with Enter, gets QDialog's default
    // handling.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // A focused push button takes Enter for itself; elsewhere Enter
            // is the OK identity.
            auto* button = qobject_cast<QPushButton*>(focusWidget());
            if (button != nullptr && !button->isCheckable() && button->isEnabled()) {
                button->click();
            } else {
                m_controls.SendClick(res::IDOK);
            }
            return;
        }
        case Qt::Key_Escape:
            m_controls.SendClick(res::IDCANCEL);
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// The close box and QDialog's own paths arrive here.
void CDialog::reject() {
    OnCancel();
}

void CDialog::accept() {
    OnOK();
}
