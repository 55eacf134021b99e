#pragma once

#include <string>

#include "framework/dialog.h"

// Moves the serial connection between COM1 and COM2 while the program runs.
// It only chooses; the document reopens the port and reads the camera.
// A connection to a port served over the network (or a device given by its
// path) is offered too, as it is, so that OK keeps it.
class CPort : public CDialog {
public:
    explicit CPort(QWidget* owner = nullptr);

    // The connection in use when the dialog opens; once it has ended with
    // OK, the one chosen.
    int port = 1;
    int baud = 9600;
    // The network port's or device's name in use, empty for a COM port;
    // once the dialog has ended with OK, empty unless that one was kept.
    std::string device;

protected:
    // A connection on another port or at another speed than the two the
    // dialog offers shows as a choice of its own, checked, so that OK
    // without a change keeps a working link as it is.
    void DoDataExchange(CDataExchange& dx) override;

private:
    int m_portInUse = 0;  // the port of the extra choice, 0 for none
    int m_baudInUse = 0;  // the speed of the extra choice, 0 for none
    std::string m_deviceInUse;
};
