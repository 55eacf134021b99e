#pragma once

#include "camera/register_message.h"
#include "framework/dialog.h"

class CCameraSession;

// The register command menu: a modeless window that writes and reads single
// camera registers chosen by memory, area and address, row by row or all
// 32 rows of its grid at once. Everything it knows lives in its controls.
// A whole-grid read or write is one long operation: it shows its progress,
// stops at the first row refused or failed, and can be stopped.
class CPrimitive : public CDialog {
public:
    explicit CPrimitive(CCameraSession& session, QWidget* parent = nullptr);

    // Creates the window, still hidden, on the parent given at construction.
    bool Create();

    // Puts the addresses of the chosen area and range into the rows.
    void RefreshGrid();
    // One row's "W" and "R" by the ids of its address and data boxes; false
    // when the row was refused or the camera failed, which has been shown.
    bool WriteRow(int addressId, int dataId);
    bool ReadRow(int addressId, int dataId);

protected:
    void OnInitDialog() override;

private:
    void OnWriteAll();
    void OnReadAll();
    const RegisterArea& SelectedArea();
    RegisterMemory SelectedMemory();
    // Shows the refusal of a row's input; false when there was none.
    bool Refused(const CRegisterMessage::Built& built);

    CCameraSession& m_session;
    QWidget* m_parent;
};
