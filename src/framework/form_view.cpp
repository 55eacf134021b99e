#include "framework/form_view.h"

#include "resources/dialog_template.h"

CFormView::CFormView(unsigned templateId, QWidget* parent)
    : QScrollArea(parent), m_form(new QWidget) {
    Setup(templateId != 0 ? res::FindDialog(templateId) : nullptr);
}

CFormView::CFormView(const res::DialogTemplate& tmpl, QWidget* parent)
    : QScrollArea(parent), m_form(new QWidget) {
    Setup(&tmpl);
}

void CFormView::Setup(const res::DialogTemplate* tmpl) {
    setFrameShape(QFrame::NoFrame);
    // The form's controls take the focus, never the area around them: it
    // would be a Tab stop that shows nothing. The wheel still scrolls it.
    setFocusPolicy(Qt::NoFocus);
    // The form keeps its template size; a smaller frame scrolls over it.
    setWidgetResizable(false);
    m_timers.SetHandler([this](int id) { OnTimer(id); });
    if (tmpl != nullptr) {
        m_controls.Build(m_form, *tmpl);
        const QRect size = CControlSet::ToPixels(m_form->font(), 0, 0, tmpl->cx, tmpl->cy);
        m_form->setFixedSize(size.width(), size.height());
    } else {
        m_form->setFixedSize(0, 0);
    }
    setWidget(m_form);
}

bool CFormView::SetTimer(int id, std::chrono::milliseconds interval) {
    return m_timers.Set(id, interval);
}

bool CFormView::KillTimer(int id) {
    return m_timers.Kill(id);
}
