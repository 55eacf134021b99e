#pragma once

#include <QDialog>
#include <functional>
#include <map>

#include "framework/control_set.h"

class CDataExchange;

// A dialog built from a template. Enter means OK and Escape or the close box
// mean Cancel, whether or not the template has buttons with those
// identities; a click on a control runs the handler registered for its id.
class CDialog : public QDialog {
public:
    explicit CDialog(unsigned templateId, QWidget* owner = nullptr);

    // Runs the dialog modally; returns res::IDOK or res::IDCANCEL (or the
    // code given to EndDialog).
    int DoModal();
    // Shows the dialog without blocking (a modeless window).
    void Create();

    CControlSet& Controls() { return m_controls; }
    QWidget* GetDlgItem(int id) const { return m_controls.Item(id); }

    // false: members into controls; true: controls into members.
    void UpdateData(bool save);
    void EndDialog(int result);

protected:
    using ClickHandler = std::function<void(int id)>;
    void OnClicked(int id, ClickHandler handler) { m_clicks[id] = std::move(handler); }
    void OnClickedRange(int first, int last, const ClickHandler& handler);

    virtual void DoDataExchange(CDataExchange& dx) {}
    // Default: members into controls.
    virtual void OnInitDialog();
    // Default: controls into members, then end with IDOK.
    virtual void OnOK();
    // Default: end with IDCANCEL.
    virtual void OnCancel();

    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;
    void accept() override;

private:
    void Dispatch(int id);
    void Initialize();

    CControlSet m_controls;
    std::map<int, ClickHandler> m_clicks;
    bool m_initialized = false;
};
