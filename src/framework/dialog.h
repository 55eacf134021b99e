#pragma once

#include <QDialog>

#include "framework/control_set.h"
#include "framework/window_timers.h"

class CDataExchange;

// A dialog built from a template. Enter means OK and Escape or the close box
// mean Cancel, whether or not the template has buttons with those
// identities; the controls' notifications reach the handlers registered on
// Controls(), and the OK and Cancel identities default to OnOK and OnCancel.
//
// Run modally with DoModal, or create a modeless window with Create and
// show it when wanted: then ending it (OK, Cancel, the close box) only hides
// it, and the main window and its menus stay usable beside it. A modeless
// dialog is destroyed by its owner, or with the parent it was created on;
// an owner that keeps it elsewhere must not let that parent go first.
class CDialog : public QDialog {
public:
    explicit CDialog(unsigned templateId, QWidget* owner = nullptr);
    // A dialog from a template that is not in the program's table.
    explicit CDialog(const res::DialogTemplate& tmpl, QWidget* owner = nullptr);

    // Runs the dialog modally; returns res::IDOK or res::IDCANCEL (or the
    // code given to EndDialog).
    int DoModal();
    // Makes the dialog a modeless window on parent (or on the owner given at
    // construction), initialised and still hidden. False without a template.
    bool Create(QWidget* parent = nullptr);

    CControlSet& Controls() { return m_controls; }
    QWidget* GetDlgItem(int id) const { return m_controls.Item(id); }

    // false: members into controls; true: controls into members.
    void UpdateData(bool save);
    void EndDialog(int result);

    // Window timers by the dialog's own identifiers: setting a running one
    // restarts it. They tick whether the dialog is shown or hidden, and stop
    // when it is destroyed. SetTimer is false when no timer could be had.
    bool SetTimer(int id, std::chrono::milliseconds interval);
    bool KillTimer(int id);
    bool IsTimerRunning(int id) const { return m_timers.IsRunning(id); }

protected:
    virtual void DoDataExchange(CDataExchange& dx) {}
    // Default: members into controls.
    virtual void OnInitDialog();
    // Default: controls into members, then end with IDOK.
    virtual void OnOK();
    // Default: end with IDCANCEL.
    virtual void OnCancel();
    virtual void OnTimer(int id) {}

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void accept() override;

private:
    void Setup(const res::DialogTemplate* tmpl);
    void Initialize();

    const res::DialogTemplate* m_template = nullptr;
    CControlSet m_controls;
    CWindowTimers m_timers;
    bool m_initialized = false;
};
