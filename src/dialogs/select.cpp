#include "dialogs/select.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>
#include <span>

#include "camera/camera_model.h"
#include "dialogs/network_choice.h"
#include "framework/data_exchange.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "platform/com_port_map.h"
#include "platform/device_diagnosis.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {

constexpr int kBaudControls[] = {res::IDC_SEL_BAUD_BOX, res::IDC_SEL_BAUD_9600,
                                 res::IDC_SEL_BAUD_19200, res::IDC_SEL_BAUD_38400};
constexpr int kLibraryControls[] = {res::IDC_SEL_LIBRARY, res::IDC_SEL_LIBRARY_EXT,
                                    res::IDC_SEL_BROWSE};
constexpr int kNetworkControls[] = {res::IDC_SEL_HOST_LABEL,     res::IDC_SEL_HOST,
                                    res::IDC_SEL_TCP_PORT_LABEL, res::IDC_SEL_TCP_PORT,
                                    res::IDC_SEL_RFC2217,        res::IDC_SEL_RAW_TCP};
constexpr int kRawTcp = 1;  // networkKind of a raw TCP port

// What the pointer resting on a network control says: where ser2net's
// configuration tells the same.
struct NetworkTip {
    int id;
    const char* text;
};
constexpr NetworkTip kNetworkTips[] = {
    {res::IDC_SEL_NETWORK, "A serial port that ser2net serves over the network"},
    {res::IDC_SEL_HOST, "The name or address of the computer that runs ser2net"},
    {res::IDC_SEL_TCP_PORT, "The TCP port ser2net serves the camera's serial port on"},
    {res::IDC_SEL_RFC2217, "ser2net's telnet(rfc2217) port: the baud rate chosen here is set"},
    {res::IDC_SEL_RAW_TCP, "ser2net's raw port: its own speed holds"},
};

// What portSelection becomes for each board maker when OPEN is pressed.
struct BoardPort {
    int radio;
    int port;
};
constexpr BoardPort kBoardPorts[] = {
    {res::IDC_SEL_EURESYS, 10},
    {res::IDC_SEL_MATROX, 11},
};

}  // namespace

CSelect::CSelect(CCameraSession& session, QWidget* owner)
    : CDialog(res::IDD_SELECT, owner), m_session(session) {
    Controls().OnClickedRange(res::IDC_SEL_COM1, res::IDC_SEL_COM10, [this](int) { OnComPort(); });
    Controls().OnClickedRange(res::IDC_SEL_EURESYS, res::IDC_SEL_OTHER,
                              [this](int id) { OnBoardMaker(id); });
    Controls().OnClickedRange(res::IDC_SEL_LM730, res::IDC_SEL_LM260, [this](int) { OnCamera(); });
    Controls().OnClicked(res::IDC_SEL_BROWSE, [this](int) { OnBrowse(); });
    Controls().OnClicked(res::IDC_SEL_NETWORK, [this](int) { OnNetwork(); });
    Controls().OnClickedRange(res::IDC_SEL_RFC2217, res::IDC_SEL_RAW_TCP,
                              [this](int) { OnNetworkKind(); });
    Controls().OnClicked(res::IDC_SEL_OPEN, [this](int) { OnOK(); });
    Controls().OnClicked(res::IDC_SEL_CANCEL, [this](int) { OnCancelButton(); });
}

void CSelect::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, res::IDC_SEL_COM1, portSelection);
    DDX_Radio(dx, res::IDC_SEL_BAUD_9600, baudSelection);
    DDX_Text(dx, res::IDC_SEL_LIBRARY, libraryPath);
    DDX_Radio(dx, res::IDC_SEL_LM730, cameraSelection);
    DDX_Text(dx, res::IDC_SEL_HOST, networkHost);
    DDX_Text(dx, res::IDC_SEL_TCP_PORT, networkPort);
    DDX_Radio(dx, res::IDC_SEL_RFC2217, networkKind);
}

void CSelect::OnInitDialog() {
    CDialog::OnInitDialog();
    m_session.SetModel(kModelLM730);
    for (int id = res::IDC_SEL_COM1; id <= res::IDC_SEL_COM10; ++id) {
        UpdatePortToolTip(id);
        if (QWidget* radio = Controls().Item(id)) {
            radio->installEventFilter(this);
        }
    }
    // The edits are named after their labels.
    Controls().SetAccessibleName(res::IDC_SEL_LIBRARY, QStringLiteral("Library file"));
    Controls().SetAccessibleName(res::IDC_SEL_HOST, QStringLiteral("Host"));
    Controls().SetAccessibleName(res::IDC_SEL_TCP_PORT, QStringLiteral("Port"));
    for (const NetworkTip& tip : kNetworkTips) {
        if (QWidget* w = Controls().Item(tip.id)) {
            w->setToolTip(QString::fromUtf8(tip.text));
        }
    }
    // The way used last time may have been the network.
    if (useBoard == kNetworkPort) {
        Controls().SetChecked(res::IDC_SEL_NETWORK, true);
        ChooseNetwork();
    }
}

QString CSelect::PortToolTip(int port) {
    const std::string path = platform::ComPortMap::DevicePath(port);
    return QStringLiteral("COM%1 opens %2.\n%3")
        .arg(port)
        .arg(QString::fromStdString(path),
             QString::fromStdString(platform::DeviceDiagnosis::Examine(path).Sentence()));
}

void CSelect::UpdatePortToolTip(int id) {
    if (QWidget* radio = Controls().Item(id)) {
        radio->setToolTip(PortToolTip(id - res::IDC_SEL_COM1 + 1));
    }
}

bool CSelect::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        for (int id = res::IDC_SEL_COM1; id <= res::IDC_SEL_COM10; ++id) {
            if (watched == Controls().Item(id)) {
                UpdatePortToolTip(id);
            }
        }
    }
    return CDialog::eventFilter(watched, event);
}

void CSelect::EnableBaud(bool enable) {
    for (int id : kBaudControls) {
        Controls().Enable(id, enable);
    }
}

void CSelect::EnableLibrary(bool enable) {
    for (int id : kLibraryControls) {
        Controls().Enable(id, enable);
    }
}

void CSelect::EnableNetwork(bool enable) {
    for (int id : kNetworkControls) {
        Controls().Enable(id, enable);
    }
}

// The network's own radio is a group of one: it gives way when another
// way is chosen, so that what shows chosen is what OPEN opens.
void CSelect::LeaveNetwork() {
    EnableNetwork(false);
    Controls().SetChecked(res::IDC_SEL_NETWORK, false);
}

void CSelect::OnComPort() {
    EnableBaud(true);
    EnableLibrary(false);
    LeaveNetwork();
    useBoard = kSerialPort;
}

void CSelect::OnBoardMaker(int id) {
    EnableBaud(false);
    EnableLibrary(id == res::IDC_SEL_OTHER);
    LeaveNetwork();
    useBoard = kBoard;
}

void CSelect::OnNetwork() {
    ChooseNetwork();
    // The host is what there is to type first.
    auto* host = qobject_cast<QLineEdit*>(Controls().Item(res::IDC_SEL_HOST));
    if (host != nullptr && host->text().trimmed().isEmpty()) {
        host->setFocus();
    }
}

void CSelect::ChooseNetwork() {
    useBoard = kNetworkPort;
    EnableLibrary(false);
    EnableNetwork(true);
    OnNetworkKind();
}

// Over RFC 2217 the program sets the speed of the server's port; a raw
// port runs at whatever speed ser2net was told.
void CSelect::OnNetworkKind() {
    if (useBoard == kNetworkPort) {
        EnableBaud(!Controls().IsChecked(res::IDC_SEL_RAW_TCP));
    }
}

void CSelect::OnCamera() {
    UpdateData(true);
    // The radios offer the models in the table's order.
    const std::span<const CameraModel> models = CameraModel::All();
    if (cameraSelection >= 0 && cameraSelection < static_cast<int>(models.size())) {
        m_session.SetModel(models[static_cast<size_t>(cameraSelection)].code);
    }
}

void CSelect::OnBrowse() {
    if (browsing) {
        return;
    }
    browsing = true;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::kOpen;
    request.owner = nullptr;
    request.title = QStringLiteral("OPEN DLL FILE");
    request.filter = QStringLiteral("so file (*.so);;all file (*)");
    const QString chosen = RunFileDialog(request);
    if (!chosen.isEmpty()) {
        libraryPath = chosen.toStdString();
    }
    browsing = false;
    // Puts every member back, the library path and the radios alike.
    UpdateData(false);
}

bool CSelect::TakeNetworkPort() {
    CNetworkChoice choice;
    choice.host = networkHost;
    choice.port = networkPort;
    choice.kind =
        networkKind == kRawTcp ? CNetworkChoice::Kind::kRawTcp : CNetworkChoice::Kind::kRfc2217;
    std::string problem;
    CNetworkChoice::Field field = CNetworkChoice::Field::kNone;
    networkName = choice.DeviceName(problem, field);
    if (!networkName.empty()) {
        return true;
    }
    MessageBox(this, QString::fromStdString(problem), CWinApp::AppName(),
               MB_OK | MB_ICONEXCLAMATION);
    // The cursor goes where the correction is to be typed.
    const int id =
        field == CNetworkChoice::Field::kPort ? res::IDC_SEL_TCP_PORT : res::IDC_SEL_HOST;
    if (auto* edit = qobject_cast<QLineEdit*>(Controls().Item(id))) {
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

void CSelect::OnOK() {
    UpdateData(true);
    // Nothing is opened with a network port that cannot be one.
    if (useBoard == kNetworkPort && !TakeNetworkPort()) {
        return;
    }
    opened = true;
    // A board chosen by maker is reported through the port number; "Other
    // Factory" leaves a COM number there so that the library path is used.
    if (useBoard == kBoard) {
        for (const BoardPort& b : kBoardPorts) {
            if (Controls().IsChecked(b.radio)) {
                portSelection = b.port;
            }
        }
    }
    EndDialog(res::IDOK);
}

void CSelect::OnCancelButton() {
    opened = false;
    CDialog::OnCancel();
}
