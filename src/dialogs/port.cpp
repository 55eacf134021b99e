/*
 * Moves the connection between the dialog's radios and its port, baud and device fields in both
 * directions. Loading shows an extra checked choice for a device, for a port other than COM1 and
 * COM2, or for a speed other than 9600 and 19200, and keeps that value in the private in-use
 * fields. Saving turns whichever radio is checked back into the fields.
 */
#include "dialogs/port.h"

#include <QString>

#include "framework/data_exchange.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {
constexpr int kFirstPort = 1;
constexpr int kSecondPort = 2;
constexpr int kFastBaud = 19200;
constexpr int kSlowBaud = 9600;
}  // namespace

CPort::CPort(QWidget* owner) : CDialog(res::IDD_PORT, owner) {}

void CPort::DoDataExchange(CDataExchange& dx) {
    using namespace res::port;
    CControlSet& c = dx.Controls();
    if (dx.Saving()) {
        // The device survives only if one was shown and its choice is still checked; otherwise
        // device becomes empty and the COM choice below applies.
        device = !m_deviceInUse.empty() && c.IsChecked(IDC_DEVICE_IN_USE) ? m_deviceInUse
                                                                          : std::string();
        if (c.IsChecked(IDC_COM2)) {
            port = kSecondPort;
        } else if (m_portInUse != 0 && c.IsChecked(IDC_COM_IN_USE)) {
            port = m_portInUse;
        } else {
            port = kFirstPort;
        }
        if (c.IsChecked(IDC_BAUD_19200)) {
            baud = kFastBaud;
        } else if (m_baudInUse != 0 && c.IsChecked(IDC_BAUD_IN_USE)) {
            baud = m_baudInUse;
        } else {
            baud = kSlowBaud;
        }
        return;
    }
    // A port number or speed that names no connection (a Camera Link board
    // has neither) shows as COM1 and 9600, the dialog's own start.
    m_deviceInUse = device;
    const bool onDevice = !device.empty();
    c.SetText(IDC_DEVICE_IN_USE, QString::fromStdString(device));
    c.Show(IDC_DEVICE_IN_USE, onDevice);
    // Never set while on a device. Port 5 within kMaxPort shows a checked "COM5", while 0 or a
    // port past kMaxPort falls back to COM1.
    const bool otherPort = !onDevice && port != kFirstPort && port != kSecondPort && port >= 1 &&
                           port <= CCameraSession::kMaxPort;
    m_portInUse = otherPort ? port : 0;
    c.SetText(IDC_COM_IN_USE, otherPort ? QStringLiteral("COM%1").arg(port) : QString());
    c.Show(IDC_COM_IN_USE, otherPort);
    if (onDevice) {
        c.SetChecked(IDC_DEVICE_IN_USE, true);
    } else if (otherPort) {
        c.SetChecked(IDC_COM_IN_USE, true);
    } else {
        c.SetChecked(port == kSecondPort ? IDC_COM2 : IDC_COM1, true);
    }
    // Zero or a negative speed checks 9600, and 38400 shows as its own checked choice.
    const bool otherBaud = baud != kSlowBaud && baud != kFastBaud && baud > 0;
    m_baudInUse = otherBaud ? baud : 0;
    c.SetText(IDC_BAUD_IN_USE, otherBaud ? QString::number(baud) : QString());
    c.Show(IDC_BAUD_IN_USE, otherBaud);
    if (otherBaud) {
        c.SetChecked(IDC_BAUD_IN_USE, true);
    } else {
        c.SetChecked(baud == kFastBaud ? IDC_BAUD_19200 : IDC_BAUD_9600, true);
    }
}
