#pragma once

#include <QScrollArea>

#include "framework/control_set.h"
#include "framework/view.h"

// A view whose child controls come from a dialog template; it scrolls when
// the window is smaller than the form. Without a template it is an empty
// form.
class CFormView : public QScrollArea, public CView {
public:
    // templateId 0 gives the empty form.
    explicit CFormView(unsigned templateId, QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    CControlSet& Controls() { return m_controls; }
    QWidget* Form() const { return m_form; }
    QWidget* GetDlgItem(int id) const { return m_controls.Item(id); }

private:
    QWidget* m_form;
    CControlSet m_controls;
};
