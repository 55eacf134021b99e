#include "adjust/adjust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include "adjust/adjust_log.h"
#include "adjust/adjust_register.h"
#include "adjust/camera_information.h"
#include "adjust/camera_restore.h"
#include "adjust/detect_area.h"
#include "adjust/factory_reset.h"
#include "adjust/level_chart.h"
#include "adjust/log_record.h"
#include "adjust/serial_number.h"
#include "camera/camera_model.h"
#include "camera/pixel_gain.h"
#include "camera/register_map.h"
#include "camera/register_message.h"
#include "camera/setting_table.h"
#include "framework/data_exchange.h"
#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "resources/dialog_adjust.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "session/camera_session.h"
#include "session/write_unlock.h"

using namespace res::adjust;

namespace {

constexpr int kTimerStart = 0;
constexpr int kTimerCollect = 1;
constexpr std::chrono::milliseconds kNextMeasurement{1};

constexpr int kSerialSpinMax = 99999999;
constexpr int kAreaPage = 20;
constexpr int kTargetPage = 10;
constexpr int kTargetMax = 255;

constexpr int kPixelGainBars[] = {IDC_PIXEL_GAIN_R_BAR, IDC_PIXEL_GAIN_RG_BAR,
                                  IDC_PIXEL_GAIN_BG_BAR, IDC_PIXEL_GAIN_B_BAR};
constexpr int kPixelGainValues[] = {IDC_PIXEL_GAIN_R_VALUE, IDC_PIXEL_GAIN_RG_VALUE,
                                    IDC_PIXEL_GAIN_BG_VALUE, IDC_PIXEL_GAIN_B_VALUE};
constexpr int kAreaSliders[] = {IDC_START_X, IDC_WIDTH, IDC_START_Y, IDC_HEIGHT};
constexpr int kAreaValues[] = {IDC_START_X_VALUE, IDC_WIDTH_VALUE, IDC_START_Y_VALUE,
                               IDC_HEIGHT_VALUE};
constexpr int kResults[] = {IDC_RESULT_R, IDC_RESULT_GR, IDC_RESULT_GB, IDC_RESULT_B};

// The level chart stands to the right of the automatic adjustment, from
// the top groups down to the bottom of the camera information; the window
// grows by it. Dialog units, as the template's.
struct DialogRect {
    int x, y, cx, cy;
};
constexpr DialogRect kChartGroup = {415, 4, 200, 288};
constexpr int kWidthWithChart = 622;
constexpr char kChartCaption[] = "LEVEL CHART";

// What a screen reader calls the controls that have no caption of their
// own: the label beside or above them.
struct NameRow {
    int id;
    const char* name;
};
constexpr NameRow kNames[] = {
    {IDC_SUBV_BAR, "SUB-V"},
    {IDC_GAIN_LEFT_BAR, "ADJUST GAIN LEFT"},
    {IDC_GAIN_RIGHT_BAR, "ADJUST GAIN RIGHT"},
    {IDC_PIXEL_GAIN_R_BAR, "PIXEL GAIN R"},
    {IDC_PIXEL_GAIN_RG_BAR, "PIXEL GAIN R-G"},
    {IDC_PIXEL_GAIN_BG_BAR, "PIXEL GAIN B-G"},
    {IDC_PIXEL_GAIN_B_BAR, "PIXEL GAIN B"},
    {IDC_START_X, "START X"},
    {IDC_WIDTH, "WIDTH"},
    {IDC_START_Y, "START Y"},
    {IDC_HEIGHT, "HEIGHT"},
    {IDC_TARGET, "Target level"},
    {IDC_SERIAL_EDIT, "Serial number to write"},
    {IDC_SERIAL_SPIN, "Serial number step"},
};
// The texts that show a value: read as the value, described by what it is.
constexpr NameRow kValueTexts[] = {
    {IDC_SUBV_VALUE, "SUB-V"},
    {IDC_GAIN_LEFT_VALUE, "ADJUST GAIN LEFT"},
    {IDC_GAIN_RIGHT_VALUE, "ADJUST GAIN RIGHT"},
    {IDC_PIXEL_GAIN_R_VALUE, "PIXEL GAIN R"},
    {IDC_PIXEL_GAIN_RG_VALUE, "PIXEL GAIN R-G"},
    {IDC_PIXEL_GAIN_BG_VALUE, "PIXEL GAIN B-G"},
    {IDC_PIXEL_GAIN_B_VALUE, "PIXEL GAIN B"},
    {IDC_START_X_VALUE, "START X"},
    {IDC_WIDTH_VALUE, "WIDTH"},
    {IDC_START_Y_VALUE, "START Y"},
    {IDC_HEIGHT_VALUE, "HEIGHT"},
    {IDC_RESULT_R, "R level"},
    {IDC_RESULT_GR, "GR level"},
    {IDC_RESULT_GB, "GB level"},
    {IDC_RESULT_B, "B level"},
    {IDC_TARGET_VALUE, "Target level"},
    {IDC_VENDOR_NAME, "VENDOR NAME"},
    {IDC_MODEL_NAME, "MODEL NAME"},
    {IDC_SERIAL_NUMBER, "SERIAL NUMBER"},
    {IDC_VERSION, "VERSION"},
    {IDC_ADJUST_STATUS, "How READ & RESET or WRITE ended"},
};

// The three settings a scroll bar sends through the document.
struct SettingBar {
    int bar;
    int value;
    int setting;
};
constexpr SettingBar kSettingBars[] = {
    {IDC_GAIN_LEFT_BAR, IDC_GAIN_LEFT_VALUE, kSetAdjustGainLeft},
    {IDC_SUBV_BAR, IDC_SUBV_VALUE, kSetVsub},
    {IDC_GAIN_RIGHT_BAR, IDC_GAIN_RIGHT_VALUE, kSetAdjustGainRight},
};

// What level detection is doing, under its button.
const char kDetectCorrecting[] = "Measurement %s: measuring, then correcting";
const char kDetectChecking[] = "Measurement %s: measuring, checking %s of %s";
const char kDetectMeasuring[] = "Measurement %s: measuring only, no correction";
const char kDetectFinished[] = "Finished: levels balanced after %s measurements";
const char kDetectReleased[] = "Stopped: LEVEL DETECT START released";
const char kDetectFailed[] = "Stopped: measurement %s failed";

// printf with texts of any length.
template <typename... Args>
std::string Format(const char* format, const Args&... args) {
    const int size = std::snprintf(nullptr, 0, format, args.c_str()...);
    if (size <= 0) {
        return format;
    }
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args.c_str()...);
    text.resize(static_cast<size_t>(size));
    return text;
}

// Where a log named relative to the current folder is, before it exists.
std::string AbsolutePath(const std::string& fileName) {
    const QString name = QFile::decodeName(fileName.c_str());
    return QFile::encodeName(QDir::cleanPath(QFileInfo(name).absoluteFilePath())).toStdString();
}

QString Spaced(int value) {
    return QStringLiteral(" %1 ").arg(value);
}

// A number field: the text the program put there, read back as a number.
// A text that is no number leaves the member as it was.
void ExchangeNumber(CDataExchange& dx, int id, int& value) {
    if (!dx.Saving()) {
        dx.Controls().SetText(id, QString::number(value));
        return;
    }
    bool ok = false;
    const int read = dx.Controls().Text(id).trimmed().toInt(&ok);
    if (ok) {
        value = read;
    }
}

void ExchangeFlag(CDataExchange& dx, int id, bool& value) {
    int flag = value ? 1 : 0;
    DDX_Check(dx, id, flag);
    value = flag != 0;
}

}  // namespace

CAdjust::CAdjust(CCameraSession& session)
    : CDialog(res::IDD_ADJUST),
      m_session(session),
      m_model(&session.Model().adjust),
      m_measurement(*this),
      m_step(*this) {
    CControlSet& c = Controls();
    for (const NameRow& row : kNames) {
        c.SetAccessibleName(row.id, QString::fromUtf8(row.name));
    }
    for (const NameRow& row : kValueTexts) {
        c.SetValueText(row.id, QString::fromUtf8(row.name));
    }
    c.OnScroll([this](int id, ScrollCode code, int pos) { OnHScroll(id, code, pos); });
    c.OnClicked(IDC_READ, [this](int) { Refresh(); });
    c.OnClicked(IDC_INDICATE_AREA, [this](int) { OnIndicateArea(); });
    c.OnClicked(IDC_AUTO_ADJUST, [this](int) { UpdateData(true); });
    c.OnClicked(IDC_LEVEL_DETECT, [this](int) { OnLevelDetect(); });
    c.OnClicked(IDC_READ_RESET, [this](int) { ReadAndReset(); });
    c.OnClickedRange(IDC_SEVEN_DIGIT, IDC_EIGHT_DIGIT, [this](int) { OnDigits(); });
    c.OnUpDown(IDC_SERIAL_SPIN, [this](int, int delta) { StepSerial(delta); });
    c.OnClicked(IDC_WRITE_SERIAL, [this](int) { WriteSerial(); });
    // The window has no owner; it must not keep the program running once
    // the main window has closed. It ends with the document.
    setAttribute(Qt::WA_QuitOnClose, false);
    AddChart();
}

void CAdjust::AddChart() {
    auto* group = new QGroupBox(QString::fromUtf8(kChartCaption), this);
    group->setGeometry(CControlSet::ToPixels(font(), kChartGroup.x, kChartGroup.y, kChartGroup.cx,
                                             kChartGroup.cy));
    group->lower();
    m_chart = new CLevelChart(m_history, group);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(m_chart);
    const QRect size = CControlSet::ToPixels(font(), 0, 0, kWidthWithChart, res::kAdjustDialog.cy);
    setFixedSize(size.width(), size.height());
    // The status line runs under the chart as well.
    if (QWidget* line = Controls().Item(IDC_ADJUST_STATUS)) {
        const QRect right = group->geometry();
        QRect r = line->geometry();
        r.setRight(right.right());
        line->setGeometry(r);
    }
}

CAdjust::~CAdjust() {
    // Destroyed without being closed first (the program ends), or after
    // closing: either way the camera gets its own state back.
    if (m_initialized) {
        StopTimers();
        RestoreCamera();
    }
}

bool CAdjust::Create(CDocument* document) {
    m_document = document;
    m_model = &m_session.Model().adjust;
    m_frameCount = m_model->frameCount;
    return CDialog::Create(nullptr);
}

// ---- Register commands ----

void CAdjust::Tell(const std::string& text, unsigned type) {
    MessageBox(this, QString::fromStdString(text), CWinApp::AppName(), type);
}

bool CAdjust::WriteAdjustRegister(int memory, int address, int data) {
    const auto built = CAdjustRegister::Write(memory, address, data);
    if (!built) {
        if (built.Error() == CAdjustRegister::Fault::kBadData) {
            MessageBox(
                this, QString::fromStdString(res::LoadText(res::IDS_BAD_REGISTER_DATA)),
                QString::fromStdString(CRegisterMessage::HexByte(static_cast<uint8_t>(address))),
                MB_OK | MB_ICONEXCLAMATION);
        } else {
            Tell(res::LoadText(res::IDS_BAD_ADDRESS), MB_OK | MB_ICONEXCLAMATION);
        }
        return false;
    }
    return m_session.DeliverMessage(built.Value()).Ok();
}

std::optional<std::string> CAdjust::ReadAdjustRegister(int memory, int address) {
    const auto built = CAdjustRegister::Read(memory, address);
    if (!built) {
        if (built.Error() == CAdjustRegister::Fault::kBadAddress) {
            Tell(res::LoadText(res::IDS_BAD_ADDRESS), MB_OK | MB_ICONEXCLAMATION);
        }
        return std::nullopt;
    }
    const CResult<std::string> reply = m_session.Transact(built.Value());
    if (!reply) {
        return std::nullopt;
    }
    return reply.Value().substr(0, 2);
}

bool CAdjust::WriteRegister(int memory, int address, int data) {
    return WriteAdjustRegister(memory, address, data);
}

std::optional<int> CAdjust::ReadRegister(int address) {
    const std::optional<std::string> text = ReadAdjustRegister(CAdjustPort::kWorking, address);
    if (!text) {
        return std::nullopt;
    }
    return CRegisterMessage::ReplyByte(*text);
}

bool CAdjust::WriteSensitivity(int value) {
    const bool sent = m_session.SendSetting(kSetAdjustGainLeft, value).Ok();
    // The bar shows the value the adjustment works with, sent or not.
    Controls().SetScrollPos(IDC_GAIN_LEFT_BAR, value);
    Controls().SetText(IDC_GAIN_LEFT_VALUE, Spaced(value));
    return sent;
}

void CAdjust::Pause(std::chrono::milliseconds time) {
    // On the line, as one of the tick's steps: the windows go on painting,
    // and a stop ends it at once.
    // A stop ends the tick at its next exchange.
    static_cast<void>(m_session.Pause(time));
}

// ---- Data exchange ----

void CAdjust::DoDataExchange(CDataExchange& dx) {
    for (int i = 0; i < 4; ++i) {
        ExchangeNumber(dx, kAreaValues[i], m_areaShown[i]);
        DDX_Text(dx, kResults[i], m_resultText[i]);
        ExchangeNumber(dx, kPixelGainValues[i], m_state.pixelGains[i]);
    }
    ExchangeNumber(dx, IDC_TARGET_VALUE, m_state.targetLevel);
    DDX_Check(dx, IDC_INDICATE_AREA, m_indicateArea);
    ExchangeFlag(dx, IDC_AUTO_ADJUST, m_state.autoAdjust);
    DDX_Check(dx, IDC_LEVEL_DETECT, m_levelDetect);
    // A serial number is plain ASCII; a character outside Latin-1 arrives
    // as '?' and is refused as a non-digit.
    if (dx.Saving()) {
        m_serialText = Controls().Text(IDC_SERIAL_EDIT).toLatin1().toStdString();
    } else {
        Controls().SetText(IDC_SERIAL_EDIT, QString::fromLatin1(m_serialText));
    }
}

// ---- Opening, refreshing, closing ----

void CAdjust::OnInitDialog() {
    CDialog::OnInitDialog();
    m_initialized = true;
    Open();
}

void CAdjust::Open() {
    const CCameraSession::Operation operation(m_session);
    if (!CWriteUnlock::OpenFactoryAccess(m_session)) {
        return;
    }
    WriteAdjustRegister(CAdjustPort::kWorking, reg::kAdjustMode, 1);

    CControlSet& c = Controls();
    c.SetScrollRange(IDC_GAIN_LEFT_BAR, CCamInfo::GetMin(kSetAdjustGainLeft),
                     CCamInfo::GetMax(kSetAdjustGainLeft));
    c.SetScrollRange(IDC_SUBV_BAR, CCamInfo::GetMin(kSetVsub), CCamInfo::GetMax(kSetVsub));
    for (int k = 0; k < 4; ++k) {
        c.SetScrollRange(kPixelGainBars[k], 0, CPixelGain::kMaximum[k]);
    }
    for (int row = 0; row < reg::kDetectAreaRows; ++row) {
        const CDetectArea::Range range = CDetectArea::SliderRange(*m_model, row);
        c.SetScrollRange(kAreaSliders[row], range.minimum, range.maximum);
        c.SetPageSize(kAreaSliders[row], kAreaPage);
    }
    c.SetScrollRange(IDC_TARGET, 0, kTargetMax);
    c.SetPageSize(IDC_TARGET, kTargetPage);
    c.SetScrollPos(IDC_TARGET, m_state.targetLevel);
    c.SetScrollRange(IDC_SERIAL_SPIN, 0, kSerialSpinMax);
    if (m_eightDigit == 1) {
        c.SetChecked(IDC_EIGHT_DIGIT, true);
    }
    if (m_model->gainRight) {
        c.SetScrollRange(IDC_GAIN_RIGHT_BAR, CCamInfo::GetMin(kSetAdjustGainRight),
                         CCamInfo::GetMax(kSetAdjustGainRight));
    }
    c.Enable(IDC_GAIN_RIGHT_BAR, m_model->gainRight);
    c.Enable(IDC_GAIN_RIGHT_VALUE, m_model->gainRight);

    // Only an area read whole is given back on closing.
    if (Refresh() && !operation.Failed()) {
        CDetectArea::Values registers{};
        for (int row = 0; row < reg::kDetectAreaRows; ++row) {
            registers[row] = CDetectArea::RegisterValue(*m_model, row, m_areaShown[row]);
        }
        m_savedArea = registers;
    }
    UpdateData(false);
    SendIndicator();
    WriteAdjustRegister(CAdjustPort::kWorking, reg::kDetectMode, 0);

    const CDetectArea::Values start = CDetectArea::Default(*m_model);
    for (int row = 0; row < reg::kDetectAreaRows; ++row) {
        WriteAreaValue(row, start[row]);
    }
    UpdateData(false);
}

bool CAdjust::Refresh() {
    const CCameraSession::Operation operation(m_session);
    ReadPixelGains();
    const bool areaRead = ReadDetectArea();
    ReadSettingInto(kSetAdjustGainLeft, IDC_GAIN_LEFT_BAR, IDC_GAIN_LEFT_VALUE, m_state.gainLeft);
    if (m_model->gainRight) {
        ReadSettingInto(kSetAdjustGainRight, IDC_GAIN_RIGHT_BAR, IDC_GAIN_RIGHT_VALUE, m_gainRight);
    }
    ReadSettingInto(kSetVsub, IDC_SUBV_BAR, IDC_SUBV_VALUE, m_subV);
    UpdateData(false);
    return areaRead;
}

bool CAdjust::ReadPixelGains() {
    // Gains not read whole leave the bars and values as they were.
    if (!m_step.ReadPixelGains(m_state)) {
        return false;
    }
    ShowPixelGains();
    UpdateData(false);
    return true;
}

void CAdjust::ShowPixelGains() {
    for (int k = 0; k < 4; ++k) {
        Controls().SetScrollPos(kPixelGainBars[k], m_state.pixelGains[k]);
    }
}

bool CAdjust::ReadDetectArea() {
    // An area that could not be read whole stays as the sliders show it.
    CDetectArea::Values values{};
    for (int row = 0; row < reg::kDetectAreaRows; ++row) {
        const std::optional<int> high = ReadRegister(reg::DetectArea(row).high);
        const std::optional<int> low = high ? ReadRegister(reg::DetectArea(row).low) : std::nullopt;
        if (!low) {
            return false;
        }
        values[row] = CDetectArea::Join(*high, *low);
    }
    for (int row = 0; row < reg::kDetectAreaRows; ++row) {
        Controls().SetScrollPos(kAreaSliders[row], values[row]);
    }
    m_areaShown = CDetectArea::Shown(*m_model, values);
    return true;
}

void CAdjust::ReadSettingInto(int setting, int barId, int valueId, int& member) {
    // A value not read stays as the window had it: the automatic
    // adjustment must not start from the image's guess.
    if (!m_session.UploadSetting(setting)) {
        return;
    }
    member = m_session.GetValue(setting);
    Controls().SetScrollPos(barId, member);
    Controls().SetText(valueId, Spaced(member));
}

// A row of the detect area (START X, WIDTH, START Y, HEIGHT) to a register
// value: high byte, low byte, the slider and the value shown.
void CAdjust::WriteAreaValue(int row, int registerValue) {
    for (const RegisterWrite& w : CDetectArea::Writes(row, registerValue)) {
        WriteAdjustRegister(CAdjustPort::kWorking, w.address, w.data);
    }
    Controls().SetScrollPos(kAreaSliders[row], registerValue);
    m_areaShown[row] = CDetectArea::Shown(*m_model, row, registerValue);
    Controls().SetText(kAreaValues[row], QString::number(m_areaShown[row]));
}

void CAdjust::SendIndicator() {
    WriteAdjustRegister(CAdjustPort::kWorking, reg::kAreaIndicator, m_indicateArea != 0 ? 1 : 0);
}

void CAdjust::RestoreCamera() {
    const CCameraSession::Operation operation(m_session);
    for (const RegisterWrite& w : CCameraRestore::Writes(m_savedArea)) {
        if (!WriteAdjustRegister(CAdjustPort::kWorking, w.address, w.data)) {
            return;
        }
    }
}

void CAdjust::OnOK() {
    StopTimers();
    RestoreCamera();
    CDialog::OnOK();
}

void CAdjust::OnCancel() {
    StopTimers();
    RestoreCamera();
    CDialog::OnCancel();
}

// ---- Adjustment items ----

void CAdjust::OnHScroll(int id, ScrollCode code, int pos) {
    const CCameraSession::Operation operation(m_session);
    CControlSet& c = Controls();
    // Sliders move themselves; their position is the value. The end of a
    // gesture only repeats the position already handled.
    if (id == IDC_TARGET) {
        if (code != ScrollCode::kEndScroll) {
            m_state.targetLevel = c.ScrollPos(id);
            c.SetText(IDC_TARGET_VALUE, QString::number(m_state.targetLevel));
        }
        return;
    }
    for (int row = 0; row < 4; ++row) {
        if (id == kAreaSliders[row]) {
            if (code != ScrollCode::kEndScroll) {
                WriteAreaValue(row, c.ScrollPos(id));
            }
            return;
        }
    }

    const std::optional<int> target = ScrollTarget(code, pos, c.ScrollMin(id), c.ScrollMax(id));
    for (const SettingBar& row : kSettingBars) {
        if (id != row.bar) {
            continue;
        }
        // A refused value never shows.
        if (!target || !m_session.SendSetting(row.setting, *target)) {
            return;
        }
        c.SetScrollPos(id, *target);
        c.SetText(row.value, Spaced(*target));
        // The automatic adjustment goes on from what the camera now has.
        int& member = row.setting == kSetAdjustGainLeft    ? m_state.gainLeft
                      : row.setting == kSetAdjustGainRight ? m_gainRight
                                                           : m_subV;
        member = *target;
        return;
    }
    for (int k = 0; k < 4; ++k) {
        if (id != kPixelGainBars[k] || !target) {
            continue;
        }
        m_step.WritePixelGain(k, *target);
        c.SetScrollPos(id, *target);
        m_state.pixelGains[k] = *target;
        c.SetText(kPixelGainValues[k], QString::number(*target));
        return;
    }
}

void CAdjust::OnIndicateArea() {
    UpdateData(true);
    SendIndicator();
    UpdateData(false);
}

// ---- Level detection and automatic adjustment ----

void CAdjust::OnLevelDetect() {
    UpdateData(true);
    if (m_levelDetect != 0) {
        // A new run: its chart starts empty.
        m_history.Clear();
        m_chart->Refresh();
        m_state.confirmCount = 0;
        StartTimer(kTimerStart, kNextMeasurement);
    } else {
        // A measurement under way is dropped; confirming stays as it was.
        StopTimers();
        ShowDetectStatus(kDetectReleased);
    }
}

void CAdjust::ShowDetectStatus(const std::string& text) {
    Controls().SetText(IDC_DETECT_STATUS, QString::fromStdString(text));
}

void CAdjust::OnTimer(int id) {
    // The engineer's changes to the check boxes and the target count from
    // this tick on.
    UpdateData(true);
    // Each tick is one operation; the first failure ends the run before
    // its box comes up.
    const CCameraSession::Operation operation(m_session);
    if (id == kTimerStart) {
        StartMeasurement();
    } else if (id == kTimerCollect) {
        CollectMeasurement();
    }
    if (operation.Failed()) {
        StopDetection();
        ShowDetectStatus(Format(kDetectFailed, std::to_string(m_history.Count() + 1)));
    }
}

void CAdjust::StopDetection() {
    StopTimers();
    m_levelDetect = 0;
    Controls().SetChecked(IDC_LEVEL_DETECT, false);
}

void CAdjust::StartMeasurement() {
    KillTimer(kTimerStart);
    m_timers.erase(kTimerStart);
    m_measurement.Clear();
    m_state.averages = m_measurement.Values();
    const std::string number = std::to_string(m_history.Count() + 1);
    if (m_state.confirming) {
        ShowDetectStatus(Format(kDetectChecking, number, std::to_string(m_state.confirmCount + 1),
                                std::to_string(m_state.confirmNeeded)));
    } else if (m_state.autoAdjust) {
        ShowDetectStatus(Format(kDetectCorrecting, number));
    } else {
        ShowDetectStatus(Format(kDetectMeasuring, number));
    }
    m_measurement.Start(*m_model, m_frameCount);
    StartTimer(kTimerCollect, CLevelMeasurement::CollectInterval(*m_model, m_frameCount));
}

void CAdjust::CollectMeasurement() {
    KillTimer(kTimerCollect);
    m_timers.erase(kTimerCollect);
    {
        const CCameraSession::Operation operation(m_session);
        // A measurement with a read that failed is no measurement.
        if (!m_measurement.Read(m_areaShown[1], m_areaShown[3], m_frameCount) ||
            operation.Failed()) {
            return;
        }
    }
    m_state.averages = m_measurement.Values();
    for (int k = 0; k < 4; ++k) {
        m_resultText[k] = CLevelMeasurement::Text(m_state.averages[k]);
    }
    m_history.Add(m_state.averages, m_state.targetLevel);
    m_chart->Refresh();
    const bool finished = m_step.Decide(m_state);
    ShowPixelGains();
    if (finished) {
        Finish();
        return;
    }
    UpdateData(false);
    StartTimer(kTimerStart, kNextMeasurement);
}

void CAdjust::Finish() {
    StopTimers();
    m_state.autoAdjust = false;
    m_state.confirming = false;
    m_levelDetect = 0;
    UpdateData(false);
    ShowDetectStatus(Format(kDetectFinished, std::to_string(m_history.Count())));
    SendIndicator();
    Tell(res::LoadText(res::IDS_ADJUST_FINISHED), MB_OK);
}

void CAdjust::StartTimer(int id, std::chrono::milliseconds interval) {
    if (SetTimer(id, interval)) {
        m_timers[id] = interval;
    }
}

void CAdjust::StopTimers() {
    for (int id : {kTimerStart, kTimerCollect}) {
        KillTimer(id);
        m_timers.erase(id);
    }
}

std::chrono::milliseconds CAdjust::PendingTimer(int id) const {
    const auto it = m_timers.find(id);
    return it != m_timers.end() ? it->second : std::chrono::milliseconds(0);
}

// ---- Camera information and serial number ----

void CAdjust::ShowCameraInfo() {
    CControlSet& c = Controls();
    auto show = [&c](int id, const std::string& bytes) {
        c.SetText(id, QString::fromStdString(CCameraInformation::ToUtf8(bytes)));
    };
    show(IDC_VENDOR_NAME,
         CCameraInformation::Name(m_session.Image(), CCameraInformation::kVendorFirst));
    show(IDC_MODEL_NAME,
         CCameraInformation::Name(m_session.Image(), CCameraInformation::kModelFirst));
    CSerialNumber::Settings serial{};
    for (int i = 0; i < 4; ++i) {
        serial[i] = m_session.GetValue(CCameraInformation::kSerialFirst + i);
    }
    const bool eighth = CSerialNumber::HasEighthDigit(serial);
    if (eighth) {
        m_eightDigit = 1;
    }
    c.SetChecked(IDC_SEVEN_DIGIT, m_eightDigit == 0);
    c.SetChecked(IDC_EIGHT_DIGIT, m_eightDigit == 1);
    show(IDC_SERIAL_NUMBER, CSerialNumber::Unpack(serial, eighth));
    show(IDC_VERSION, CCameraInformation::Version(m_session.Image()));
}

void CAdjust::ReadAndReset() {
    // Every picture setting the operator made goes: only on a yes, which
    // is not the default.
    if (MessageBox(this, QString::fromStdString(res::LoadText(res::IDS_ASK_RESET)),
                   CWinApp::AppName(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != res::IDYES) {
        return;
    }
    const int reads = kSetFactoryAccess - CCameraInformation::kVendorFirst;
    // The writes depend on the model name read; their count is the same
    // for every name of the model.
    const int writes = static_cast<int>(CFactoryReset::Writes("", m_session.Model()).size());
    bool readWhole = true;
    int reset = 0;
    std::string end;
    {
        CCameraSession::Operation operation(m_session, res::LoadText(res::IDS_RESETTING),
                                            reads + writes);
        RestoreCamera();
        for (int i = CCameraInformation::kVendorFirst; i < kSetFactoryAccess && readWhole; ++i) {
            readWhole = m_session.UploadSetting(i).Ok();
            if (readWhole) {
                operation.Progress(i - CCameraInformation::kVendorFirst + 1);
            }
        }
        if (readWhole) {
            const std::string model =
                CCameraInformation::Name(m_session.Image(), CCameraInformation::kModelFirst);
            for (const CFactoryReset::Write& w : CFactoryReset::Writes(model, m_session.Model())) {
                if (!m_session.SendSetting(w.setting, w.value)) {
                    break;
                }
                operation.Progress(reads + ++reset);
            }
        }
        // The form shows the picture settings the camera now has, also
        // those written before a failure.
        if (m_document != nullptr && reset > 0) {
            m_document->UpdateAllViews(nullptr);
        }
        if (!operation.Failed()) {
            ShowCameraInfo();
            end = res::LoadText(res::IDS_RESET_DONE);
        } else if (!readWhole) {
            end = res::LoadText(operation.Stopped() ? res::IDS_RESET_STOPPED_READING
                                                    : res::IDS_RESET_FAILED_READING);
        } else {
            end = res::FormatText(
                operation.Stopped() ? res::IDS_RESET_STOPPED_AT : res::IDS_RESET_FAILED_AT,
                std::to_string(reset), std::to_string(writes));
        }
    }
    ShowOutcome(end);
}

void CAdjust::keyPressEvent(QKeyEvent* event) {
    // Enter after typing a serial number writes it; it must not close the
    // window the engineer is working in.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == 0 &&
        focusWidget() == Controls().Item(IDC_SERIAL_EDIT)) {
        WriteSerial();
        return;
    }
    CDialog::keyPressEvent(event);
}

void CAdjust::OnDigits() {
    UpdateData(true);
    m_eightDigit = Controls().IsChecked(IDC_SEVEN_DIGIT) ? 0 : 1;
}

void CAdjust::StepSerial(int delta) {
    UpdateData(true);
    m_serialText = CSerialNumber::Step(m_serialText, m_eightDigit != 0, delta);
    UpdateData(false);
}

void CAdjust::WriteSerial() {
    // The log is taken before the camera gets its number: a serial number
    // in the camera that the factory has no line for cannot be found again.
    const CameraModel& model = m_session.Model();
    CAdjustLog log(model.logFile);
    if (!OpenLog(log, model)) {
        ShowOutcome(res::FormatText(res::IDS_WRITE_NO_LOG, AbsolutePath(model.logFile)));
        return;
    }
    UpdateData(true);
    if (!AskIfLogged(log)) {
        return;
    }
    std::string end;
    {
        CCameraSession::Operation operation(m_session);
        end = SendSerial(operation, log);
    }
    ShowOutcome(end);
}

bool CAdjust::AskIfLogged(CAdjustLog& log) {
    // Only a number WRITE would send can be in the log twice; the others
    // are refused below with their own box.
    if (!CSerialNumber::Validate(m_serialText, m_eightDigit != 0)) {
        return true;
    }
    const auto found = log.FindSerial(m_serialText);
    if (!found) {
        LogBox(res::FormatText(res::IDS_LOG_UNREADABLE, m_session.Model().logFile, log.ErrorText()),
               res::LoadText(res::IDS_LOG_NOTHING_SENT), MB_ICONERROR);
        ShowOutcome(res::FormatText(res::IDS_WRITE_NO_LOG, log.Path()));
        return false;
    }
    const std::optional<std::string>& loggedAt = found.Value();
    if (!loggedAt) {
        return true;
    }
    // Two cameras with one number, or one camera logged twice: the
    // engineer decides, and nothing goes without a yes.
    const std::string question =
        res::FormatText(res::IDS_ASK_LOGGED_AGAIN, m_serialText, log.Path(), *loggedAt);
    if (MessageBox(this, QString::fromStdString(question),
                   QString::fromStdString(res::LoadText(res::IDS_LOG_CAPTION)),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == res::IDYES) {
        return true;
    }
    ShowOutcome(res::FormatText(res::IDS_WRITE_ALREADY_LOGGED, m_serialText, log.Path()));
    return false;
}

std::string CAdjust::SendSerial(CCameraSession::Operation& operation, CAdjustLog& log) {
    if (!m_session.SendSetting(kSetFactoryAccess, kFactoryAccessCode)) {
        if (operation.Stopped()) {
            return res::FormatText(res::IDS_WRITE_STOPPED, m_serialText);
        }
        operation.ReportAs(res::LoadText(res::IDS_SERIAL_REFUSED),
                           res::LoadText(res::IDS_FACTORY_CAPTION), false);
        return res::LoadText(res::IDS_WRITE_REFUSED);
    }
    UpdateData(true);
    const bool eight = m_eightDigit != 0;
    if (const auto valid = CSerialNumber::Validate(m_serialText, eight); !valid) {
        switch (valid.Error()) {
            case CSerialNumber::Fault::kBadLength:
                Tell(res::FormatText(res::IDS_SERIAL_BAD_LENGTH,
                                     std::to_string(CSerialNumber::Length(eight))),
                     MB_OK | MB_ICONEXCLAMATION);
                break;
            case CSerialNumber::Fault::kBadCharacter:
                Tell(res::LoadText(res::IDS_SERIAL_BAD_CHARACTER), MB_OK | MB_ICONEXCLAMATION);
                break;
        }
        return res::LoadText(res::IDS_WRITE_BAD_NUMBER);
    }
    const CSerialNumber::Settings settings = CSerialNumber::Pack(m_serialText);
    for (int i = 0; i < 4; ++i) {
        if (!m_session.SendSetting(CCameraInformation::kSerialFirst + i, settings[i])) {
            return res::FormatText(
                operation.Stopped() ? res::IDS_WRITE_STOPPED : res::IDS_WRITE_FAILED, m_serialText);
        }
    }
    return AppendAdjustLog(log, settings);
}

void CAdjust::LogBox(const std::string& text, const std::string& detail, unsigned icon) {
    MessageBox(this, QString::fromStdString(text),
               QString::fromStdString(res::LoadText(res::IDS_LOG_CAPTION)), MB_OK | icon,
               QString::fromStdString(detail));
}

bool CAdjust::OpenLog(CAdjustLog& log, const CameraModel& model) {
    CAdjustLog::Result opened = log.Open();
    if (opened) {
        opened = log.WriteHeaderIfEmpty(model.logHeader);
    }
    if (opened) {
        return true;
    }
    const std::string fileName = model.logFile;
    switch (opened.Error()) {
        case CAdjustLog::Fault::kBusy: {
            const std::string name = CAdjustLog::DisplayName(fileName);
            std::string text = res::FormatText(res::IDS_LOG_BUSY, name);
            if (log.HeldBySpreadsheet()) {
                const std::string lock = CAdjustLog::SpreadsheetLockFile(fileName);
                text += res::FormatText(res::IDS_LOG_SPREADSHEET, lock);
            }
            LogBox(text, res::LoadText(res::IDS_LOG_NOTHING_SENT), 0);
            return false;
        }
        case CAdjustLog::Fault::kFailed:
            break;
    }
    LogBox(res::FormatText(res::IDS_LOG_FAILED, fileName, log.ErrorText()),
           res::LoadText(res::IDS_LOG_NOTHING_SENT), MB_ICONERROR);
    return false;
}

std::string CAdjust::AppendAdjustLog(CAdjustLog& log, const CSerialNumber::Settings& written) {
    // What the camera holds now, not what was typed. A read that failed
    // ends the operation with its box; the record is still made, for the
    // camera has its number, but a value not read stays empty rather than
    // passing for the camera's.
    const CCameraSession::Operation operation(m_session);
    CLogRecord::Readings readings;
    readings.model = CCameraInformation::Name(m_session.Image(), CCameraInformation::kModelFirst);
    readings.written = written;
    readings.eightDigit = m_eightDigit != 0;
    CSerialNumber::Settings serial{};
    bool serialRead = true;
    for (int i = 0; i < 4; ++i) {
        const int setting = CCameraInformation::kSerialFirst + i;
        if (!m_session.UploadSetting(setting)) {
            serialRead = false;
            break;
        }
        serial[i] = m_session.GetValue(setting);
    }
    if (serialRead) {
        readings.serialRead = serial;
    }
    for (int setting : CLogRecord::LoggedSettings(*m_model)) {
        readings.settings.push_back(m_session.UploadSetting(setting)
                                        ? std::optional<int>(m_session.GetValue(setting))
                                        : std::nullopt);
    }
    if (ReadPixelGains()) {
        readings.pixelGains = m_state.pixelGains;
    }
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &readings.time);
    const CAdjustLog::Record record = CLogRecord::Assemble(readings);
    if (serialRead) {
        Controls().SetText(IDC_SERIAL_NUMBER,
                           QString::fromStdString(CCameraInformation::ToUtf8(record.serial)));
    }

    const std::string serialText = CCameraInformation::ToUtf8(record.serial);
    const std::string fileName = m_session.Model().logFile;
    if (!log.Append(CAdjustLog::FormatLine(record))) {
        LogBox(res::FormatText(res::IDS_LOG_FAILED, fileName, log.ErrorText()),
               res::FormatText(res::IDS_LOG_LOST, serialText), MB_ICONERROR);
        return res::FormatText(res::IDS_WRITE_NOT_LOGGED, serialText, log.Path());
    }
    return res::FormatText(operation.Failed() ? res::IDS_WRITE_DONE_GAPS : res::IDS_WRITE_DONE,
                           serialText, log.Path());
}

void CAdjust::ShowOutcome(const std::string& text) {
    // In the window the engineer works in, and in the main window's status
    // bar, which keeps it once this window is closed. A long path is cut in
    // its middle to fit the line; the whole text stays its name and tip.
    m_outcome = QString::fromStdString(text);
    if (CFrameWnd* frame = m_document != nullptr ? m_document->MainFrame() : nullptr) {
        frame->ShowOutcome(m_outcome);
    }
    auto* line = qobject_cast<QLabel*>(Controls().Item(IDC_ADJUST_STATUS));
    if (line == nullptr) {
        return;
    }
    // The frame's indent of half an x on either side.
    const int room = line->contentsRect().width() - 2 * line->margin() -
                     line->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    line->setText(line->fontMetrics().elidedText(m_outcome, Qt::ElideMiddle, room));
    line->setToolTip(m_outcome);
    line->setAccessibleName(m_outcome);
}
