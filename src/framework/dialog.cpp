#include "framework/dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "framework/data_exchange.h"
#include "resources/resource_ids.h"

CDialog::CDialog(unsigned templateId, QWidget* owner) : QDialog(owner) {
    const res::DialogTemplate* tmpl = res::FindDialog(templateId);
    if (tmpl == nullptr) {
        return;
    }
    m_controls.Build(this, *tmpl);
    const QRect size = CControlSet::ToPixels(font(), 0, 0, tmpl->cx, tmpl->cy);
    setFixedSize(size.width(), size.height());
    setWindowTitle(QString::fromUtf8(tmpl->caption));
    // A fixed frame with a close box and no help or resize decorations.
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
        ((tmpl->style & res::kSysMenu) != 0 ? Qt::WindowCloseButtonHint : Qt::WindowFlags()));
    m_controls.onClicked = [this](int id) { Dispatch(id); };
}

void CDialog::OnClickedRange(int first, int last, const ClickHandler& handler) {
    for (int id = first; id <= last; ++id) {
        m_clicks[id] = handler;
    }
}

void CDialog::Initialize() {
    if (!m_initialized) {
        m_initialized = true;
        OnInitDialog();
    }
}

int CDialog::DoModal() {
    Initialize();
    return exec();
}

void CDialog::Create() {
    Initialize();
    show();
}

void CDialog::UpdateData(bool save) {
    CDataExchange dx(m_controls, save);
    DoDataExchange(dx);
}

void CDialog::EndDialog(int result) {
    done(result);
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

void CDialog::Dispatch(int id) {
    const auto it = m_clicks.find(id);
    if (it != m_clicks.end()) {
        ClickHandler handler = it->second;
        handler(id);
    } else if (id == res::IDOK) {
        OnOK();
    } else if (id == res::IDCANCEL) {
        OnCancel();
    }
}

void CDialog::keyPressEvent(QKeyEvent* event) {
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
                Dispatch(res::IDOK);
            }
            return;
        }
        case Qt::Key_Escape:
            Dispatch(res::IDCANCEL);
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
