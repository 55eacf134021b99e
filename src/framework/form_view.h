#pragma once

#include <QScrollArea>

#include "framework/control_set.h"
#include "framework/view.h"
#include "framework/window_timers.h"

// A view whose child controls come from a dialog template. It fills the
// frame's middle and scrolls when the frame is smaller than the form. The
// controls' notifications reach the handlers registered on Controls(), the
// same way as a dialog's. Without a template it is an empty form.
class CFormView : public QScrollArea, public CView {
public:
    // templateId 0 gives the empty form.
    explicit CFormView(unsigned templateId, QWidget* parent = nullptr);
    // A form from a template that is not in the program's table.
    explicit CFormView(const res::DialogTemplate& tmpl, QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    CControlSet& Controls() { return m_controls; }
    const CControlSet& Controls() const { return m_controls; }
    QWidget* Form() const { return m_form; }
    QWidget* GetDlgItem(int id) const { return m_controls.Item(id); }

    // Window timers by the form's own identifiers, as a dialog has them.
    bool SetTimer(int id, std::chrono::milliseconds interval);
    bool KillTimer(int id);

protected:
    virtual void OnTimer(int id) {}

private:
    void Setup(const res::DialogTemplate* tmpl);

    QWidget* m_form;
    CControlSet m_controls;
    CWindowTimers m_timers;
};
