#pragma once

#include "framework/dialog.h"

// Moves the serial connection between COM1 and COM2 while the program runs.
// It only chooses; the document reopens the port and reads the camera.
class CPort : public CDialog {
public:
    explicit CPort(QWidget* owner = nullptr);

    int port = 1;     // 1 or 2 once the dialog has ended with OK
    int baud = 9600;  // 9600 or 19200 once the dialog has ended with OK

protected:
    // Anything but COM2 shows as COM1 and anything but 19200 as 9600, so a
    // connection the dialog cannot offer comes back as one it can.
    void DoDataExchange(CDataExchange& dx) override;
};
