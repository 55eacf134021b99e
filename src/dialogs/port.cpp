#include "dialogs/port.h"

#include "framework/data_exchange.h"
#include "resources/resource_ids.h"

namespace {
constexpr int kSecondPort = 2;
constexpr int kFastBaud = 19200;
constexpr int kSlowBaud = 9600;
}  // namespace

CPort::CPort(QWidget* owner) : CDialog(res::IDD_PORT, owner) {}

void CPort::DoDataExchange(CDataExchange& dx) {
    using namespace res::port;
    CControlSet& c = dx.Controls();
    if (dx.Saving()) {
        port = c.IsChecked(IDC_COM2) ? kSecondPort : 1;
        baud = c.IsChecked(IDC_BAUD_19200) ? kFastBaud : kSlowBaud;
        return;
    }
    const bool second = port == kSecondPort;
    c.SetChecked(second ? IDC_COM2 : IDC_COM1, true);
    const bool fast = baud == kFastBaud;
    c.SetChecked(fast ? IDC_BAUD_19200 : IDC_BAUD_9600, true);
}
