#pragma once

#include "framework/dialog.h"

// The About box: the program's icon, name and version.
class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(QWidget* owner = nullptr);
};
