#include "panel/wxr70_view.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "camera/cam_info.h"
#include "camera/camera_model.h"
#include "camera/pixel_gain.h"
#include "camera/setting_table.h"
#include "camera/setting_values.h"
#include "framework/document.h"
#include "framework/file_dialog.h"
#include "framework/frame_wnd.h"
#include "framework/message_box.h"
#include "panel/differences.h"
#include "panel/enabling_rules.h"
#include "panel/golden_marks.h"
#include "panel/group_frames.h"
#include "panel/outside_values.h"
#include "panel/shown_value.h"
#include "panel/typed_value.h"
#include "panel/unread_marks.h"
#include "panel/value_text.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "session/camera_session.h"
#include "session/write_unlock.h"

using namespace res::form;

namespace {

// "ADJUST" asks the camera to balance its white by itself.
constexpr int kWhiteBalanceAuto = 3;

bool IsBar(const Binding& b) {
    return b.role == Role::kHBar || b.role == Role::kVBar || b.role == Role::kPixelGainBar;
}

// The hidden groups' bars reach registers the camera guards.
bool IsWriteProtected(const Binding& b) {
    return b.gate == Gate::kNever;
}

// Room for any value with its unit, and for some mistyping.
constexpr int kEntryLength = 40;

bool IsThumbCode(ScrollCode code) {
    return code == ScrollCode::kThumbPosition || code == ScrollCode::kThumbTrack;
}

}  // namespace

CWXR70View::CWXR70View(CCameraSession& session, QWidget* parent)
    : CFormView(res::IDD_WXR70_FORM, parent), m_session(session), m_autoMsg(session) {
    if (const res::DialogTemplate* form = res::FindDialog(res::IDD_WXR70_FORM)) {
        NestInGroupBoxes(Controls(), *form);
    }
    NameControls();
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kRadio) {
            Controls().OnClicked(b.id, [this, &b](int) { OnRadio(b); });
        }
    }
    Controls().OnClicked(IDC_WB_ADJUST, [this](int) { OnAdjust(); });
    Controls().OnScroll([this](int id, ScrollCode code, int pos) { OnScroll(id, code, pos); });
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kHBar || b.role == Role::kVBar) {
            GetDlgItem(b.id)->installEventFilter(this);
            GetDlgItem(b.text)->installEventFilter(this);
        }
    }
    OnCommand(
        res::ID_EDIT_UNDO, [this] { Undo(); }, [this] { return m_history.CanUndo(); });
    OnCommand(
        res::ID_EDIT_REDO, [this] { Redo(); }, [this] { return m_history.CanRedo(); });
    OnCommand(res::ID_FILE_COMPARE, [this] { OnCompareWith(); });
    OnCommand(
        res::ID_FILE_DIFFERENCES, [this] { ShowDifferences(); }, [this] { return Comparing(); });
}

CWXR70View::~CWXR70View() = default;

// What a bar or value text belongs to, in the form's own words: the label
// beside it, after the group's caption where the label alone is ambiguous.
QString CWXR70View::SettingName(const Binding& b) {
    QString name = QString::fromUtf8(b.context != nullptr ? b.context : "");
    if (b.label != 0) {
        const QString label = Controls().Text(b.label);
        name = name.isEmpty() ? label : name + QLatin1Char(' ') + label;
    }
    return name;
}

// A screen reader calls a bar after its label, and reads its value text as
// its description; a value text reads as the value it shows, and says
// which setting it belongs to.
void CWXR70View::NameControls() {
    for (const Binding& b : FormBindings()) {
        const QString name = SettingName(b);
        if (IsBar(b)) {
            Controls().SetAccessibleName(b.id, name);
            Controls().SetValueText(b.text, name);
        } else if (b.role == Role::kText) {
            Controls().SetValueText(b.id, name);
        }
    }
}

void CWXR70View::SetRanges() {
    for (const Binding& b : FormBindings()) {
        switch (b.range) {
            case Range::kNone:
                break;
            case Range::kSetting: {
                const SettingValues values = SettingValues::Of(m_session.Model(), b.setting);
                Controls().SetScrollRange(b.id, values.minimum, values.maximum);
                break;
            }
            case Range::kPixelGain:
                Controls().SetScrollRange(b.id, 0, CPixelGain::kMaximum[b.setting]);
                break;
        }
    }
}

void CWXR70View::OnInitialUpdate() {
    const CameraModel& model = m_session.Model();
    SetRanges();
    if (model.layout.shutterStep1 != nullptr) {
        Controls().SetText(IDC_SHUTTER_1_30, QString::fromUtf8(model.layout.shutterStep1));
    }
    EndEntry(false);
    SetTips();
    // The form needs one wait window for its whole life. A later document
    // finds it made already, and possibly busy with an "ADJUST" of the
    // operator's, which it leaves to finish.
    if (!m_autoMsg.IsCreated()) {
        m_autoMsg.Create(this);
        m_autoMsg.StartWait();
    }
    if (CFrameWnd* frame = GetParentFrame()) {
        // Set off by a blank, as the program's name is in its boxes.
        frame->SetCaption(QStringLiteral(" ") + QString::fromUtf8(model.display));
    }
    ShowReadState();
    // Another document: what was changed before belongs to the last one.
    m_history.Clear();
    ShowEditMenu();
    CFormView::OnInitialUpdate();
}

void CWXR70View::OnUpdate(CView*, int hint) {
    if (hint == kHintCameraRead) {
        m_history.Clear();
        ShowEditMenu();
    }
    // A value that no radio of a group carries leaves the group unchecked.
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kRadio) {
            Controls().SetChecked(b.id, m_session.GetValue(b.setting) == b.value);
        }
    }
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kHBar || b.role == Role::kVBar) {
            ShowBar(b, m_session.GetValue(b.setting));
        }
    }
    {
        // The gains' reads say nothing when the camera does not answer: the
        // bar's text shows -1 instead, and a camera that stopped answering
        // is asked only once. One that is not connected is not asked: its
        // silence would cost the protocol's time-outs at every refresh.
        const CCameraSession::Operation operation(m_session, CCameraSession::Telling::kSilent);
        for (const Binding& b : FormBindings()) {
            if (b.role == Role::kPixelGainBar) {
                ShowBar(b, m_session.IsConnected() ? ReadPixelGain(b.setting) : -1);
            }
        }
    }
    ShowVTiming();
    UpdateControlStates(0);
    // The values may have come from elsewhere than the camera.
    ShowReadState();
}

void CWXR70View::ShowBar(const Binding& bar, int value) {
    // The bar keeps its thumb inside its range; the text tells the value
    // as it is.
    Controls().SetScrollPos(bar.id, value);
    Controls().SetText(bar.text, QString::fromStdString(BarText(bar.format, value)));
    Describe(bar);
    UpdateControlStates(bar.id);
}

void CWXR70View::ShowVTiming() {
    const PanelLayout& layout = m_session.Model().layout;
    const VTiming t = Checked(IDC_PARTIAL_ON) ? layout.Partial(Controls().ScrollPos(IDC_START_BAR),
                                                               Controls().ScrollPos(IDC_WIDTH_BAR))
                                              : layout.fullFrame;
    const std::pair<int, int> rows[] = {
        {IDC_VT_SYNC, t.sync},         {IDC_VT_BPORCH, t.backPorch}, {IDC_VT_ACTIVE, t.active},
        {IDC_VT_FPORCH, t.frontPorch}, {IDC_VT_TOTAL, t.total},
    };
    for (const auto& [id, value] : rows) {
        Controls().SetText(id, QString::fromStdString(NumberText(value)));
    }
}

namespace {

QString Joined(const QStringList& parts) {
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            present << part;
        }
    }
    return present.join(QStringLiteral(", "));
}

}  // namespace

QString CWXR70View::NotReadNote(const Binding& b) {
    bool read = true;
    switch (b.role) {
        case Role::kRadio:
        case Role::kHBar:
        case Role::kVBar:
            read = m_session.FromCamera(b.setting);
            break;
        case Role::kText:
            // The V timing follows partial scan, and while it is on the
            // START and WIDTH bars.
            read = m_session.FromCamera(kSetPartialScan) &&
                   (!Checked(IDC_PARTIAL_ON) || (m_session.FromCamera(kSetPartialStart) &&
                                                 m_session.FromCamera(kSetPartialWidth)));
            break;
        case Role::kPixelGainBar:
        case Role::kOther:
            break;
    }
    return read ? QString() : QString::fromStdString(res::LoadText(res::IDS_NOT_FROM_CAMERA));
}

void CWXR70View::Describe(const Binding& b) {
    const QString notRead = NotReadNote(b);
    switch (b.role) {
        case Role::kRadio:
            // Named by its own setting, not by the group's tip: every "OFF"
            // of the form must say which setting it turns off.
            Controls().SetAccessibleDescription(
                b.id, Joined({SettingName(b), notRead, DiffersNote(b.setting)}));
            break;
        case Role::kHBar:
        case Role::kVBar:
        case Role::kPixelGainBar: {
            // A bar carries its value; its text says which setting it shows.
            const QString differs =
                b.role == Role::kPixelGainBar ? QString() : DiffersNote(b.setting);
            Controls().SetAccessibleDescription(
                b.id, Joined({Controls().Text(b.text).trimmed(), notRead, differs}));
            Controls().SetAccessibleDescription(b.text, Joined({SettingName(b), notRead}));
            break;
        }
        case Role::kText:
            Controls().SetAccessibleDescription(b.id, Joined({SettingName(b), notRead}));
            break;
        case Role::kOther:
            break;
    }
}

void CWXR70View::ShowReadState() {
    if (m_unread == nullptr) {
        m_unread = new CUnreadMarks(Form());
    }
    std::vector<QWidget*> marked;
    for (const Binding& b : FormBindings()) {
        Describe(b);
        if (NotReadNote(b).isEmpty()) {
            continue;
        }
        for (int id : {b.id, b.text}) {
            if (QWidget* w = id != 0 ? GetDlgItem(id) : nullptr) {
                marked.push_back(w);
            }
        }
    }
    m_unread->SetMarked(marked);
}

bool CWXR70View::IsMarkedNotRead(int id) const {
    QWidget* w = GetDlgItem(id);
    return m_unread != nullptr && w != nullptr && w->isVisible() && m_unread->IsMarked(w);
}

int CWXR70View::ReadPixelGain(int colour) {
    return CPixelGain::Read(
               colour, [this](const std::string& message) { return m_session.Transact(message); })
        .value_or(-1);
}

int CWXR70View::WritePixelGain(int colour, int value) {
    return CPixelGain::Write(
               colour, value,
               [this](const std::string& message) { return m_session.DeliverMessage(message); })
               ? 1
               : 0;
}

int CWXR70View::SendRadioChoice(int setting, int value, int buttonId) {
    // The group has checked the button already when its click arrives.
    if (!Checked(buttonId)) {
        return 0;
    }
    const CCameraSession::Operation operation(m_session);
    const CResult<int> result = m_session.SendSetting(setting, value);
    if (!result) {
        GetDocument()->UpdateAllViews(nullptr);
        return 0;
    }
    if (result.Value() > 0) {
        UpdateControlStates(buttonId);
    }
    return 1;
}

void CWXR70View::OnRadio(const Binding& radio) {
    const int before = m_session.GetValue(radio.setting);
    SendRadioChoice(radio.setting, radio.value, radio.id);
    Remember(radio, before, radio.value, false);
    if (radio.id == IDC_PARTIAL_OFF || radio.id == IDC_PARTIAL_ON) {
        ShowVTiming();
    }
}

void CWXR70View::OnScroll(int id, ScrollCode code, int pos) {
    const Binding* bar = FindBinding(id);
    if (bar == nullptr || !IsBar(*bar)) {
        return;
    }
    const int from = IsThumbCode(code) ? pos : Controls().ScrollPos(id);
    const std::optional<int> target =
        ScrollTarget(code, from, Controls().ScrollMin(id), Controls().ScrollMax(id));
    if (!target) {
        // A drag, a click held on an arrow or a key held down ends here:
        // its steps were one change.
        if (code == ScrollCode::kEndScroll) {
            m_history.Seal();
        }
        return;
    }
    MoveBar(*bar, *target);
}

// One move of a bar, the operator's: written, then remembered for undo
// when the camera took it.
void CWXR70View::MoveBar(const Binding& bar, int pos) {
    const int before = bar.role == Role::kPixelGainBar ? pos : m_session.GetValue(bar.setting);
    if (bar.role == Role::kVBar) {
        OnVScroll(bar, pos);
    } else {
        OnHScroll(bar, pos);
    }
    Remember(bar, before, pos, true);
}

void CWXR70View::OnHScroll(const Binding& bar, int pos) {
    const CCameraSession::Operation operation(m_session);
    // Lifted around the write, and back on even after a failed one.
    std::optional<CWriteUnlock> unlock;
    if (IsWriteProtected(bar)) {
        unlock.emplace(m_session,
                       [](CCameraSession::Operation& protection, const CResult<int>& result) {
                           if (!result) {
                               protection.ReportAs(res::LoadText(res::IDS_WRITE_PROTECT_ERROR),
                                                   res::LoadText(res::IDS_FACTORY_CAPTION), false);
                           }
                       });
    }
    if (bar.role == Role::kPixelGainBar) {
        if (WritePixelGain(bar.setting, pos) != 0) {
            ShowBar(bar, pos);
        }
    } else if (m_session.SendSetting(bar.setting, pos)) {
        ShowBar(bar, pos);
    }
}

// START + WIDTH must stay within the sensor: the other bar gives way first,
// so the camera never holds a window past the last line.
void CWXR70View::OnVScroll(const Binding& bar, int pos) {
    const CCameraSession::Operation operation(m_session);
    const Binding* partner = nullptr;
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kVBar && b.id != bar.id) {
            partner = &b;
        }
    }
    const int room = m_session.Model().layout.ScanLimit() - pos;
    if (partner != nullptr && room < Controls().ScrollPos(partner->id)) {
        if (m_session.SendSetting(partner->setting, room)) {
            ShowBar(*partner, room);
        }
    }
    if (m_session.SendSetting(bar.setting, pos)) {
        ShowBar(bar, pos);
    }
    ShowVTiming();
}

void CWXR70View::OnAdjust() {
    {
        const CCameraSession::Operation operation(m_session);
        if (!m_session.SendSetting(kSetWhiteBalanceMode, kWhiteBalanceAuto)) {
            GetDocument()->UpdateAllViews(nullptr);
        }
        // A camera that did not take the request has nothing to wait for;
        // its box says why.
        if (operation.Failed()) {
            return;
        }
    }
    m_autoMsg.StartWait();
    m_autoMsg.show();
    m_autoMsg.SetTimer(CAutoMsg::kPollTimer, CAutoMsg::kPoll);
}

// A change the camera took goes into the history; one it refused, or a
// value it held already, does not. The pixel gains are not settings, and
// the hidden bars never move for the operator.
void CWXR70View::Remember(const Binding& control, int before, int after, bool merge) {
    if (m_replaying || control.role == Role::kPixelGainBar || before == after ||
        m_session.GetValue(control.setting) != after) {
        return;
    }
    m_history.Record({control.id, control.setting, before, after}, merge);
    ShowEditMenu();
}

void CWXR70View::Undo() {
    Replay(true);
}

void CWXR70View::Redo() {
    Replay(false);
}

void CWXR70View::Replay(bool undo) {
    if (undo ? !m_history.CanUndo() : !m_history.CanRedo()) {
        return;
    }
    const CChangeHistory::Change change = undo ? m_history.NextUndo() : m_history.NextRedo();
    const int value = undo ? change.before : change.after;
    m_replaying = true;
    WriteAs(change, value);
    m_replaying = false;
    if (m_session.GetValue(change.setting) == value) {
        if (undo) {
            m_history.Undone();
        } else {
            m_history.Redone();
        }
    }
    ShowEditMenu();
}

// The write goes the way the operator's own would: the radio of the value
// checked and clicked, the bar scrolled to it, with everything either does
// besides (enabling rules, the partial-scan coupling, V timing).
void CWXR70View::WriteAs(const CChangeHistory::Change& change, int value) {
    const Binding* control = FindBinding(change.control);
    if (control == nullptr) {
        // A setting the form shows no control of, written from the list of
        // differences: written as it was.
        if (change.control == 0) {
            {
                const CCameraSession::Operation operation(m_session);
                static_cast<void>(m_session.SendSetting(change.setting, value));
            }
            ShowSetting(change.setting);
        }
        return;
    }
    if (control->role == Role::kRadio) {
        for (const Binding& radio : FormBindings()) {
            if (radio.role == Role::kRadio && radio.setting == change.setting &&
                radio.value == value) {
                Controls().SetChecked(radio.id, true);
                OnRadio(radio);
                return;
            }
        }
        // A value no radio of the group carries (the camera held it when
        // the operator first chose): written as it was, and the group shows
        // none checked again.
        {
            const CCameraSession::Operation operation(m_session);
            static_cast<void>(m_session.SendSetting(change.setting, value));
        }
        GetDocument()->UpdateAllViews(nullptr);
        return;
    }
    if (control->role == Role::kVBar) {
        OnVScroll(*control, value);
    } else if (control->role == Role::kHBar) {
        OnHScroll(*control, value);
    }
}

// A value as the form shows it: a radio's caption, or a bar's value text
// in its unit.
QString CWXR70View::ValueText(const CChangeHistory::Change& change, int value) const {
    return QString::fromStdString(ShownValueText(m_session.Model(), change.setting, value));
}

QString CWXR70View::ChangeText(const CChangeHistory::Change& change) const {
    return QStringLiteral("%1 %2 \u2192 %3")
        .arg(FormName(change), ValueText(change, change.before), ValueText(change, change.after));
}

// The setting of a change as the form names it; one it shows no control
// of by the camera's name.
QString CWXR70View::FormName(const CChangeHistory::Change& change) const {
    const Binding* control = FindBinding(change.control);
    if (control == nullptr) {
        for (const Binding& b : FormBindings()) {
            if (b.setting == change.setting &&
                (b.role == Role::kRadio || b.role == Role::kHBar || b.role == Role::kVBar)) {
                control = &b;
                break;
            }
        }
    }
    if (control != nullptr && control->role == Role::kRadio) {
        return QString::fromUtf8(control->context);
    }
    if (control != nullptr) {
        return Controls().AccessibleName(control->id);
    }
    std::string setting;
    CCamInfo::GetSettingName(change.setting, setting);
    return QString::fromStdString(setting);
}

QString CWXR70View::UndoText() const {
    return m_history.CanUndo() ? ChangeText(m_history.NextUndo()) : QString();
}

QString CWXR70View::RedoText() const {
    return m_history.CanRedo() ? ChangeText(m_history.NextRedo()) : QString();
}

// The Edit menu says what its two commands would do.
void CWXR70View::ShowEditMenu() {
    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    struct Item {
        unsigned id;
        const char* verb;
        const char* key;
        QString what;
        bool can;
    };
    const Item items[] = {
        {res::ID_EDIT_UNDO, "&Undo", "Ctrl+Z", UndoText(), m_history.CanUndo()},
        {res::ID_EDIT_REDO, "&Redo", "Ctrl+Y", RedoText(), m_history.CanRedo()},
    };
    for (const Item& item : items) {
        QAction* action = frame->FindCommand(item.id);
        if (action == nullptr) {
            continue;
        }
        QString text = QString::fromUtf8(item.verb);
        if (!item.what.isEmpty()) {
            // A caption's own ampersand must not become a mnemonic.
            QString what = item.what;
            text += QLatin1Char(' ') + what.replace(QLatin1Char('&'), QStringLiteral("&&"));
        }
        action->setText(text + QLatin1Char('\t') + QString::fromUtf8(item.key));
        action->setEnabled(item.can);
    }
}

// Each bar and radio says which setting it sets and what it takes, in the
// words and units the form shows.
QString CWXR70View::TipOf(const Binding& b) {
    if (b.role == Role::kHBar || b.role == Role::kVBar) {
        return QString::fromStdString(
            res::FormatText(res::IDS_BAR_TIP, SettingName(b).toStdString(), RangeOf(b)));
    }
    if (b.role == Role::kRadio) {
        QStringList choices;
        for (const Binding& r : FormBindings()) {
            if (r.role == Role::kRadio && r.setting == b.setting) {
                choices << Controls().Text(r.id).replace(QStringLiteral("&&"), QStringLiteral("&"));
            }
        }
        return QStringLiteral("%1: %2").arg(SettingName(b), choices.join(QStringLiteral(", ")));
    }
    return QString();
}

std::string CWXR70View::RangeOf(const Binding& bar) const {
    return RangeText(bar.format, Controls().ScrollMin(bar.id), Controls().ScrollMax(bar.id));
}

void CWXR70View::SetTips() {
    for (const Binding& b : FormBindings()) {
        QWidget* w = GetDlgItem(b.id);
        const QString tip = TipOf(b);
        if (w == nullptr || tip.isEmpty()) {
            continue;
        }
        const QString note = DiffersNote(b.setting);
        const QString shown = note.isEmpty() ? tip : tip + QLatin1Char('\n') + note;
        w->setToolTip(shown);
        if (b.role == Role::kHBar || b.role == Role::kVBar) {
            GetDlgItem(b.text)->setToolTip(shown);
        }
    }
}

bool CWXR70View::CompareWith(const QString& path) {
    // The same file rules as every other reading of a settings file.
    const auto decoded = CSettingsFile::Read(QFile::encodeName(path).toStdString());
    if (!decoded) {
        switch (decoded.Error().kind) {
            case CSettingsFile::Fault::Kind::kCannotRead:
                AppMessageBox(GetParentFrame(),
                              QString::fromStdString(res::FormatText(
                                  res::IDS_OPEN_FAILED, path.toStdString(), decoded.Error().error)),
                              MB_OK | MB_ICONEXCLAMATION);
                break;
            case CSettingsFile::Fault::Kind::kHeaderMismatch:
                AppMessageBox(GetParentFrame(),
                              QString::fromStdString(
                                  res::FormatText(res::IDS_FILE_TYPE_MISMATCH, path.toStdString(),
                                                  res::LoadText(res::IDS_APP_NAME))),
                              MB_OK);
                break;
            case CSettingsFile::Fault::Kind::kWrongSize:
                AppMessageBox(GetParentFrame(),
                              QString::fromStdString(res::LoadText(res::IDS_INVALID_FORMAT)),
                              MB_OK | MB_ICONEXCLAMATION);
                break;
        }
        return false;
    }
    m_golden = decoded.Value();
    m_goldenName = QFileInfo(path).fileName();
    ShowComparison(true);
    return true;
}

void CWXR70View::ClearComparison() {
    m_golden.reset();
    m_goldenName.clear();
    ShowComparison(true);
    if (m_differences != nullptr) {
        m_differences->close();
    }
}

void CWXR70View::OnCompareWith() {
    if (Comparing()) {
        ClearComparison();
        return;
    }
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::kOpen;
    request.owner = this;
    request.title = QString::fromStdString(res::LoadText(res::IDS_COMPARE_TITLE));
    if (const CDocument* document = GetDocument()) {
        request.filter = document->FileFilter();
    }
    const QString path = RunFileDialog(request);
    if (!path.isEmpty()) {
        CompareWith(path);
    }
}

QString CWXR70View::DiffersNote(int setting) const {
    if (!m_golden || !std::binary_search(m_differing.begin(), m_differing.end(), setting)) {
        return QString();
    }
    return QString::fromStdString(res::FormatText(res::IDS_DIFFERS_FROM, CameraText(setting),
                                                  m_goldenName.toStdString(), GoldenText(setting)));
}

std::string CWXR70View::CameraText(int setting) const {
    return ShownValueText(m_session.Model(), setting, m_session.GetValue(setting));
}

std::string CWXR70View::GoldenText(int setting) const {
    return m_golden ? ShownValueText(m_session.Model(), setting,
                                     (*m_golden)[static_cast<size_t>(setting)])
                    : std::string();
}

// The controls that show a difference of setting: the radio of the file's
// choice (every radio of the group when none carries it), or the bar.
std::vector<QWidget*> CWXR70View::MarkedControls(int setting) {
    std::vector<QWidget*> marked;
    std::vector<QWidget*> group;
    const int golden = (*m_golden)[static_cast<size_t>(setting)];
    for (const Binding& b : FormBindings()) {
        if (b.setting != setting) {
            continue;
        }
        QWidget* w = GetDlgItem(b.id);
        if (w == nullptr) {
            continue;
        }
        if (b.role == Role::kRadio) {
            group.push_back(w);
            if (b.value == golden) {
                marked.push_back(w);
            }
        } else if (b.role == Role::kHBar || b.role == Role::kVBar) {
            marked.push_back(w);
        }
    }
    return marked.empty() ? group : marked;
}

void CWXR70View::ShowComparison(bool force) {
    std::vector<int> differing;
    if (m_golden) {
        differing = CSettingsFile::Differences(
            *m_golden, CSettingsFile::ValuesOf(m_session.Image()), CSettingsFile::Against::kCamera,
            CSettingsFile::Scope::kWritten);
    }
    // The camera's values of what differs may change while the same
    // settings differ: the notes and the list follow them.
    std::vector<int> shown;
    shown.reserve(differing.size());
    for (const int i : differing) {
        shown.push_back(m_session.GetValue(i));
    }
    ShowDifferenceList();
    if (!force && differing == m_differing && shown == m_differingValues) {
        return;
    }
    m_differing = std::move(differing);
    m_differingValues = std::move(shown);
    if (m_marks == nullptr) {
        m_marks = new CGoldenMarks(Form());
    }
    std::vector<QWidget*> marked;
    for (const int i : m_differing) {
        const std::vector<QWidget*> controls = MarkedControls(i);
        marked.insert(marked.end(), controls.begin(), controls.end());
    }
    for (const Binding& b : FormBindings()) {
        const bool control =
            b.role == Role::kRadio || b.role == Role::kHBar || b.role == Role::kVBar;
        if (!control || GetDlgItem(b.id) == nullptr) {
            continue;
        }
        // Every radio of a group that differs says both values, so a
        // screen reader hears them on whichever it is at.
        Describe(b);
    }
    m_marks->SetMarked(marked);
    SetTips();

    CFrameWnd* frame = GetParentFrame();
    if (frame == nullptr) {
        return;
    }
    QString count;
    if (m_golden) {
        const std::string name = m_goldenName.toStdString();
        const size_t n = m_differing.size();
        count = QString::fromStdString(
            n == 0   ? res::FormatText(res::IDS_NONE_DIFFER, name)
            : n == 1 ? res::FormatText(res::IDS_ONE_DIFFERS, name)
                     : res::FormatText(res::IDS_SOME_DIFFER, std::to_string(n), name));
    }
    frame->SetPaneText(res::ID_INDICATOR_COMPARE, count);
    // A click on the count opens the list of what differs.
    if (QLabel* pane = frame->Pane(res::ID_INDICATOR_COMPARE); pane != nullptr) {
        if (pane != m_pane) {
            m_pane = pane;
            pane->installEventFilter(this);
        }
        pane->setCursor(m_golden ? Qt::PointingHandCursor : Qt::ArrowCursor);
        pane->setToolTip(m_golden
                             ? QString::fromStdString(RuleText() + "\n" +
                                                      res::LoadText(res::ID_FILE_DIFFERENCES, 0))
                             : QString());
    }
    if (QAction* action = frame->FindCommand(res::ID_FILE_COMPARE); action != nullptr) {
        action->setCheckable(true);
        action->setChecked(m_golden.has_value());
    }
}

// The list is filled only while it shows: a hidden one costs nothing on
// every change of the form.
void CWXR70View::ShowDifferenceList() {
    if (m_differences == nullptr || !m_differences->isVisible() || !m_golden) {
        return;
    }
    const CSettingsFile::Values now = CSettingsFile::ValuesOf(m_session.Image());
    std::vector<CDifferences::Row> rows;
    for (const int i : CSettingsFile::Differences(*m_golden, now, CSettingsFile::Against::kCamera,
                                                  CSettingsFile::Scope::kWritten)) {
        rows.push_back({i, SettingTitle(i), QString::fromStdString(CameraText(i)),
                        QString::fromStdString(GoldenText(i))});
    }
    m_differences->SetContents(m_goldenName, QString::fromStdString(RuleText()), rows);
}

// Which settings the form compares, as the list and the status bar's tip
// say it.
std::string CWXR70View::RuleText() {
    return res::FormatText(res::IDS_COMPARE_RULE,
                           std::to_string(CSettingsFile::ComparedCount(
                               CSettingsFile::Against::kCamera, CSettingsFile::Scope::kWritten)));
}

// A setting's name in the list; a name that another setting shares takes
// its index, as the tools name it.
QString CWXR70View::SettingTitle(int setting) {
    const std::string name = GetSettingRow(setting).name;
    for (int i = 0; i < kSettingCount; ++i) {
        if (i != setting && name == GetSettingRow(i).name) {
            return QString::fromStdString(name + " #" + std::to_string(setting));
        }
    }
    return QString::fromStdString(name);
}

void CWXR70View::ShowDifferences() {
    if (!Comparing()) {
        return;
    }
    if (m_differences == nullptr) {
        m_differences = new CDifferences(this);
        m_differences->onApply = [this](int setting) { ApplyGolden(setting); };
        m_differences->onApplyAll = [this] { ApplyAllGolden(); };
    }
    const bool opening = !m_differences->isVisible();
    m_differences->show();
    ShowDifferenceList();
    m_differences->raise();
    m_differences->activateWindow();
    // The keyboard starts at the list, on its first row.
    if (opening) {
        m_differences->List()->setFocus();
    }
}

bool CWXR70View::RefuseOutside(const CSettingsFile::Values& values) {
    const std::string refusal = OutsideValuesText(res::IDS_OUTSIDE_SEND, m_goldenName.toStdString(),
                                                  m_session.Model(), values);
    if (refusal.empty()) {
        return false;
    }
    AppMessageBox(GetParentFrame(), QString::fromStdString(refusal), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

// One setting made as the file has it, the way the operator would make it:
// its radio clicked or its bar moved, one write and one step of undo.
void CWXR70View::ApplyGolden(int setting) {
    if (!m_golden || m_session.Waiting() || setting < 0 || setting >= kSettingCount) {
        return;
    }
    const int value = (*m_golden)[static_cast<size_t>(setting)];
    if (!SettingValues::Of(m_session.Model(), setting).Allows(value)) {
        // The box names this setting alone: the model's defaults, which
        // every setting takes, around it.
        CSettingsFile::Values one = CSettingsFile::ValuesOf(CCamInfo(m_session.Model().code));
        one[static_cast<size_t>(setting)] = value;
        RefuseOutside(one);
        return;
    }
    for (const Binding& b : FormBindings()) {
        if (b.setting != setting) {
            continue;
        }
        if (b.role == Role::kRadio && b.value == value) {
            Controls().SetChecked(b.id, true);
            OnRadio(b);
            return;
        }
        if (b.role == Role::kHBar || b.role == Role::kVBar) {
            MoveBar(b, value);
            m_history.Seal();
            return;
        }
    }
    // A setting no control of the form shows, or a value no radio carries:
    // written as it is, and undone the same way.
    const int before = m_session.GetValue(setting);
    {
        const CCameraSession::Operation operation(m_session);
        static_cast<void>(m_session.SendSetting(setting, value));
    }
    if (m_session.GetValue(setting) == value && before != value) {
        m_history.Record({0, setting, before, value}, false);
        ShowEditMenu();
    }
    ShowSetting(setting);
}

// The form shows one setting as the image holds it, without asking the
// camera for anything else.
void CWXR70View::ShowSetting(int setting) {
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kRadio && b.setting == setting) {
            Controls().SetChecked(b.id, m_session.GetValue(setting) == b.value);
        }
    }
    UpdateControlStates(0);
}

// The whole file written, as a write of all settings: with progress and
// Stop, what was written before a stop or a failure staying written.
void CWXR70View::ApplyAllGolden() {
    if (!m_golden || m_session.Waiting() || RefuseOutside(*m_golden)) {
        return;
    }
    const CSettingsFile::Values golden = *m_golden;
    static_cast<void>(m_session.SendAll(golden));
    // Like a file opened, every setting may have moved: the changes made
    // on the form before can no longer be taken back one by one.
    GetDocument()->UpdateAllViews(nullptr, kHintCameraRead);
}

bool CWXR70View::BeginEntry(int barId) {
    const Binding* bar = FindBinding(barId);
    if (bar == nullptr || (bar->role != Role::kHBar && bar->role != Role::kVBar) ||
        !Controls().IsEnabled(barId) || m_session.Waiting()) {
        return false;
    }
    EndEntry(false);
    QWidget* text = GetDlgItem(bar->text);
    m_entry = new QLineEdit(Form());
    m_entryBar = barId;
    m_entry->setAccessibleName(SettingName(*bar));
    m_entry->setAccessibleDescription(QString::fromStdString(RangeOf(*bar)));
    m_entry->setMaxLength(kEntryLength);
    // The value as its text shows it, unit and all: what is typed over it
    // is read in the same unit.
    const QString shown = Controls().Text(bar->text).trimmed();
    m_entry->setText(shown);
    m_entry->selectAll();
    // Over the value text, wide enough for the longest it shows: the ends
    // of the range, or what it holds now (a value outside the range).
    QRect place(text->mapTo(Form(), QPoint(0, 0)), text->size());
    const QFontMetrics metrics = m_entry->fontMetrics();
    int wide = metrics.horizontalAdvance(shown);
    for (const int end : {Controls().ScrollMin(barId), Controls().ScrollMax(barId)}) {
        wide = qMax(wide, metrics.horizontalAdvance(
                              QString::fromStdString(BarText(bar->format, end)).trimmed()));
    }
    place.setWidth(qMax(place.width(), wide + 2 * metrics.averageCharWidth()));
    place.setHeight(qMax(place.height(), m_entry->sizeHint().height()));
    // Kept on the form where the text stands near its right edge.
    if (place.right() >= Form()->width()) {
        place.moveRight(Form()->width() - 1);
    }
    m_entry->setGeometry(place);
    m_entry->installEventFilter(this);
    m_entry->show();
    m_entry->raise();
    m_entry->setFocus();
    return true;
}

void CWXR70View::EndEntry(bool write) {
    if (m_entry == nullptr) {
        return;
    }
    QLineEdit* entry = m_entry;
    const int barId = m_entryBar;
    m_entry = nullptr;
    m_entryBar = 0;
    const std::string typed = entry->text().toStdString();
    entry->removeEventFilter(this);
    entry->hide();
    entry->deleteLater();
    if (QWidget* bar = GetDlgItem(barId)) {
        bar->setFocus();
    }
    const Binding* bar = FindBinding(barId);
    if (!write || bar == nullptr || !Controls().IsEnabled(barId)) {
        return;
    }
    const std::optional<int> position =
        TypedPosition(bar->format, typed, Controls().ScrollMin(barId), Controls().ScrollMax(barId));
    if (!position) {
        // One box, after the edit is gone: its focus leaving for the box
        // ends nothing more.
        AppMessageBox(
            GetParentFrame(),
            QString::fromStdString(res::FormatText(res::IDS_ENTRY_REFUSED, typed,
                                                   SettingName(*bar).toStdString(), RangeOf(*bar))),
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    MoveBar(*bar, *position);
    m_history.Seal();
}

bool CWXR70View::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pane && m_pane != nullptr) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Comparing()) {
            ShowDifferences();
            return true;
        }
        return CFormView::eventFilter(watched, event);
    }
    if (m_entry != nullptr && watched == m_entry) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                EndEntry(key != Qt::Key_Escape);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the edit is leaving the value as it was.
            QMetaObject::invokeMethod(
                this, [this] { EndEntry(false); }, Qt::QueuedConnection);
        }
        return CFormView::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::KeyPress) {
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter) &&
                           static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier;
        if (event->type() == QEvent::MouseButtonDblClick || enter) {
            for (const Binding& b : FormBindings()) {
                if ((b.role == Role::kHBar || b.role == Role::kVBar) &&
                    (watched == GetDlgItem(b.id) || watched == GetDlgItem(b.text))) {
                    if (BeginEntry(b.id)) {
                        return true;
                    }
                    break;
                }
            }
        }
    }
    return CFormView::eventFilter(watched, event);
}

bool CWXR70View::Checked(int id) {
    return Controls().IsChecked(id);
}

// The rules read the radios as the form shows them: the choice of the
// radio checked in a group, or none.
int CWXR70View::ShownChoice(int setting) {
    for (const Binding& b : FormBindings()) {
        if (b.role == Role::kRadio && b.setting == setting && Checked(b.id)) {
            return b.value;
        }
    }
    return kNoChoice;
}

void CWXR70View::UpdateControlStates(int changedId) {
    const auto steps =
        EnablingSteps(changedId, [this](int setting) { return ShownChoice(setting); });
    for (const ControlState& step : steps) {
        Controls().Enable(step.id, step.enabled);
    }
    // Every change the form shows passes here: the marks follow it.
    ShowComparison(false);
}
