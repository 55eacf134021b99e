#include "framework/form_view.h"

#include "resources/dialog_template.h"

CFormView::CFormView(unsigned templateId, QWidget* parent)
    : QScrollArea(parent), m_form(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    if (const res::DialogTemplate* tmpl = templateId != 0 ? res::FindDialog(templateId) : nullptr) {
        m_controls.Build(m_form, *tmpl);
        const QRect size = CControlSet::ToPixels(m_form->font(), 0, 0, tmpl->cx, tmpl->cy);
        m_form->setFixedSize(size.width(), size.height());
    } else {
        m_form->setFixedSize(0, 0);
    }
    setWidget(m_form);
}
