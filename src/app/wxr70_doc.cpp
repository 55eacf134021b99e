#include "app/wxr70_doc.h"

#include "adjust/adjust.h"
#include "camera/settings_file.h"
#include "dialogs/manual.h"
#include "dialogs/port.h"
#include "dialogs/primitive.h"
#include "framework/document_host.h"
#include "framework/frame_wnd.h"
#include "framework/message_box.h"
#include "framework/window_placement.h"
#include "panel/outside_values.h"
#include "panel/wxr70_view.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "session/camera_session.h"

CWXR70Doc::CWXR70Doc(CCameraSession& session) : m_session(session) {
    OnCommands({res::ID_READ_FROM_CAMERA, res::ID_READ_FROM_CAMERA_KEY},
               [this] { OnReadFromCamera(); });
    OnCommands({res::ID_WRITE_TO_CAMERA, res::ID_WRITE_TO_CAMERA_KEY},
               [this] { OnWriteToCamera(); });
    OnCommands({res::ID_SERIAL_PORT, res::ID_SERIAL_PORT_KEY}, [this] { OnSerialPort(); });
    OnCommand(res::ID_MANUAL_COMMAND, [this] { OnManualCommand(); });
    OnCommands({res::ID_COMMAND_MENU, res::ID_COMMAND_MENU_KEY}, [this] { OnCommandMenu(); });
    OnCommand(res::ID_ADJUST, [this] { OnAdjust(); });
}

namespace {
const QString kAdjustWindow = QStringLiteral("Adjust");

// The adjustment window opens where the operator left it, inside the
// screen.
void KeepAdjustPlace(const CAdjust* window, CDocumentHost* host) {
    if (window != nullptr && host != nullptr) {
        CWindowPlacement::Save(window, host->Prefs(), kAdjustWindow);
    }
}
}  // namespace

CWXR70Doc::~CWXR70Doc() {
    KeepAdjustPlace(m_adjust.get(), Host());
}

QByteArray CWXR70Doc::Save() {
    const std::vector<uint8_t> bytes = CSettingsFile::Encode(m_session.Image());
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

qint64 CWXR70Doc::MaxFileSize() const {
    // The limit of every reading of a settings file, and one byte past it
    // to tell a file that goes on from one that ends there.
    return static_cast<qint64>(CSettingsFile::kReadLimit) + 1;
}

bool CWXR70Doc::CanSave(const QString& path) {
    const std::string refusal =
        OutsideValuesText(res::IDS_OUTSIDE_SAVE, path.toStdString(), m_session.Model(),
                          CSettingsFile::ValuesOf(m_session.Image()));
    if (refusal.empty()) {
        return true;
    }
    AppMessageBox(MainFrame(), QString::fromStdString(refusal), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

CDocument::LoadResult CWXR70Doc::Load(const QByteArray& data, const QString& path) {
    const auto decoded = CSettingsFile::Decode(reinterpret_cast<const uint8_t*>(data.constData()),
                                               static_cast<size_t>(data.size()));
    if (!decoded) {
        switch (decoded.Error().kind) {
            case CSettingsFile::Fault::Kind::kWrongSize:
            case CSettingsFile::Fault::Kind::kCannotRead:
                return LoadResult::kBadFormat;
            case CSettingsFile::Fault::Kind::kHeaderMismatch: {
                // Not our kind of file: say so and leave the image and the
                // camera alone. The document still takes the file's name.
                const std::string text =
                    res::FormatText(res::IDS_FILE_TYPE_MISMATCH, path.toStdString(),
                                    res::LoadText(res::IDS_APP_NAME));
                AppMessageBox(MainFrame(), QString::fromStdString(text), MB_OK);
                return LoadResult::kForeign;
            }
        }
    }
    const CSettingsFile::Values& values = decoded.Value();
    // The original sent whatever numbers a file held; a file with a value
    // its setting does not take now changes nothing, here or in the camera.
    const std::string refusal =
        OutsideValuesText(res::IDS_OUTSIDE_OPEN, path.toStdString(), m_session.Model(), values);
    if (!refusal.empty()) {
        AppMessageBox(MainFrame(), QString::fromStdString(refusal), MB_OK | MB_ICONEXCLAMATION);
        return LoadResult::kRefused;
    }
    CSettingsFile::LoadWritable(values, m_session.Image());
    // A failure has been told; the file is open either way.
    static_cast<void>(m_session.SendAll());
    return LoadResult::kOk;
}

CResult<> CWXR70Doc::ReadAllSettings() {
    return m_session.UploadAll();
}

CResult<> CWXR70Doc::WriteAllSettings() {
    return m_session.SendAll();
}

int CWXR70Doc::GetSetting(int index) const {
    return m_session.GetValue(index);
}

void CWXR70Doc::RefreshFromCamera() {
    // A read stopped part-way has changed part of the image: the form
    // shows what the image holds.
    const CResult<> result = ReadAllSettings();
    if (result || result.Stopped()) {
        UpdateAllViews(nullptr, CWXR70View::kHintCameraRead);
    }
}

void CWXR70Doc::OnSerialPort() {
    CPort dlg(MainFrame());
    dlg.port = m_session.GetPortNumber();
    dlg.baud = m_session.GetBaudRate();
    dlg.device = m_session.DevicePath();
    if (dlg.DoModal() != res::IDOK) {
        return;
    }
    // Only a port that opened is worth reading; a failure has been shown.
    const CResult<> opened = dlg.device.empty() ? m_session.ConnectPort(dlg.port, dlg.baud)
                                                : m_session.ConnectDevice(dlg.device, dlg.baud);
    if (opened) {
        RefreshFromCamera();
    }
}

void CWXR70Doc::OnManualCommand() {
    CManual dlg(m_session, m_manualHistory, MainFrame());
    dlg.DoModal();
    // A typed command may have changed any setting behind the panel's back.
    RefreshFromCamera();
}

void CWXR70Doc::OnCommandMenu() {
    if (m_commandMenu != nullptr && m_commandMenu->isVisible()) {
        m_commandMenu->raise();
        m_commandMenu->activateWindow();
        return;
    }
    // A hidden one starts afresh: the factory access command goes out again.
    m_commandMenu.reset();
    m_commandMenu = std::make_unique<CPrimitive>(m_session);
    m_commandMenu->Create();
    m_commandMenu->show();
}

// One adjustment window at a time: an open one is brought to the front, a
// closed one is replaced by a fresh one, which takes the camera into its
// adjust mode again.
void CWXR70Doc::OnAdjust() {
    if (m_adjust != nullptr && m_adjust->isVisible()) {
        m_adjust->raise();
        m_adjust->activateWindow();
        return;
    }
    KeepAdjustPlace(m_adjust.get(), Host());
    m_adjust.reset();
    m_adjust = std::make_unique<CAdjust>(m_session);
    m_adjust->Create(this);
    if (CDocumentHost* host = Host()) {
        CWindowPlacement::Restore(m_adjust.get(), host->Prefs(), kAdjustWindow, m_adjust->size());
    }
    m_adjust->show();
}
