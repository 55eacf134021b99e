#include "dialogs/select.h"

#include <QEvent>
#include <QWidget>
#include <span>

#include "camera/camera_model.h"
#include "framework/data_exchange.h"
#include "framework/file_dialog.h"
#include "platform/com_port_map.h"
#include "platform/device_diagnosis.h"
#include "resources/resource_ids.h"
#include "session/camera_session.h"

namespace {

constexpr int kBaudControls[] = {res::IDC_SEL_BAUD_BOX, res::IDC_SEL_BAUD_9600,
                                 res::IDC_SEL_BAUD_19200, res::IDC_SEL_BAUD_38400};
constexpr int kLibraryControls[] = {res::IDC_SEL_LIBRARY, res::IDC_SEL_LIBRARY_EXT,
                                    res::IDC_SEL_BROWSE};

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
    Controls().OnClicked(res::IDC_SEL_OPEN, [this](int) { OnOK(); });
    Controls().OnClicked(res::IDC_SEL_CANCEL, [this](int) { OnCancelButton(); });
}

void CSelect::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, res::IDC_SEL_COM1, portSelection);
    DDX_Radio(dx, res::IDC_SEL_BAUD_9600, baudSelection);
    DDX_Text(dx, res::IDC_SEL_LIBRARY, libraryPath);
    DDX_Radio(dx, res::IDC_SEL_LM730, cameraSelection);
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

void CSelect::OnComPort() {
    EnableBaud(true);
    EnableLibrary(false);
    useBoard = 0;
}

void CSelect::OnBoardMaker(int id) {
    EnableBaud(false);
    EnableLibrary(id == res::IDC_SEL_OTHER);
    useBoard = 1;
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

void CSelect::OnOK() {
    opened = true;
    UpdateData(true);
    // A board chosen by maker is reported through the port number; "Other
    // Factory" leaves a COM number there so that the library path is used.
    if (useBoard == 1) {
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
