#include "dialogs/primitive.h"

#include <QFont>

#include "camera/setting_table.h"
#include "framework/message_box.h"
#include "framework/win_app.h"
#include "resources/resource_ids.h"
#include "resources/string_table.h"
#include "session/camera_session.h"
#include "session/write_unlock.h"

using namespace res::primitive;

namespace {

// The register areas and memories by the radios that choose them, the
// areas in the order the radios stand on screen.
struct AreaRadio {
    int radioId;
    const RegisterArea& area;
};
constexpr AreaRadio kAreaRadios[] = {
    {IDC_COMMON, reg::kCommon}, {IDC_DSP, reg::kDsp}, {IDC_TG, reg::kTg},
    {IDC_AFE, reg::kAfe},       {IDC_IF, reg::kIf},
};
struct MemoryRadio {
    int radioId;
    RegisterMemory memory;
};
constexpr MemoryRadio kMemoryRadios[] = {
    {IDC_FPGA, RegisterMemory::kWorking},
    {IDC_EEPROM, RegisterMemory::kStored},
};

// Each address-range radio starts its rows this far above the one before.
constexpr int kRangeSpan = 0x20;

struct Refusal {
    CRegisterMessage::Fault fault;
    unsigned text;
};
constexpr Refusal kRefusals[] = {
    {CRegisterMessage::Fault::kBadAddress, res::IDS_BAD_ADDRESS},
    {CRegisterMessage::Fault::kBadData, res::IDS_BAD_DATA},
};

// The Japanese family the captions ask for, behind the template's face, so
// that kana and kanji are drawn with Japanese glyph forms whatever other
// fonts fontconfig would fall back on.
const char* const kJapaneseFamilies[] = {"IPAPGothic", "IPAGothic"};

}  // namespace

CPrimitive::CPrimitive(CCameraSession& session, QWidget* parent)
    : CDialog(res::IDD_PRIMITIVE), m_session(session), m_parent(parent) {
    QFont withJapanese = font();
    QStringList families = withJapanese.families();
    if (families.isEmpty()) {
        families << withJapanese.family();
    }
    for (const char* family : kJapaneseFamilies) {
        families << QString::fromUtf8(family);
    }
    withJapanese.setFamilies(families);
    setFont(withJapanese);

    Controls().OnClickedRange(IDC_COMMON, IDC_AFE, [this](int) { RefreshGrid(); });
    Controls().OnClickedRange(IDC_RANGE_FIRST, IDC_RANGE_LAST, [this](int) { RefreshGrid(); });
    Controls().OnClickedRange(IDC_WRITE_FIRST, IDC_WRITE_FIRST + kRows - 1, [this](int id) {
        const int k = id - IDC_WRITE_FIRST;
        WriteRow(IDC_ADDRESS_FIRST + k, IDC_DATA_FIRST + k);
    });
    Controls().OnClickedRange(IDC_READ_FIRST, IDC_READ_FIRST + kRows - 1, [this](int id) {
        const int k = id - IDC_READ_FIRST;
        ReadRow(IDC_ADDRESS_FIRST + k, IDC_DATA_FIRST + k);
    });
    Controls().OnClicked(IDC_WRITE_ALL, [this](int) { OnWriteAll(); });
    Controls().OnClicked(IDC_READ_ALL, [this](int) { OnReadAll(); });
    // A screen reader names each box by its row: the captions above the
    // columns say only "address" and "data".
    for (int k = 0; k < kRows; ++k) {
        Controls().SetAccessibleName(IDC_ADDRESS_FIRST + k,
                                     QString::fromUtf8("ｱﾄﾞﾚｽ %1").arg(k + 1));
        Controls().SetAccessibleName(IDC_DATA_FIRST + k, QString::fromUtf8("ﾃﾞｰﾀ %1").arg(k + 1));
        Controls().SetAccessibleName(IDC_WRITE_FIRST + k, QStringLiteral("W %1").arg(k + 1));
        Controls().SetAccessibleName(IDC_READ_FIRST + k, QStringLiteral("R %1").arg(k + 1));
    }
    // The window belongs to the document and may outlive the main window's
    // closing by a moment; it never keeps the program running by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
}

bool CPrimitive::Create() {
    return CDialog::Create(m_parent);
}

void CPrimitive::OnInitDialog() {
    CWriteUnlock::OpenFactoryAccess(m_session);
    Controls().SetChecked(IDC_TG, true);
    Controls().SetChecked(IDC_RANGE_FIRST, true);
    Controls().SetChecked(IDC_FPGA, true);
    RefreshGrid();
    CDialog::OnInitDialog();
}

const RegisterArea& CPrimitive::SelectedArea() {
    // One radio of each automatic group is always checked; TG is the start.
    const int id = Controls().GetCheckedRadioButton(IDC_COMMON, IDC_AFE);
    for (const AreaRadio& r : kAreaRadios) {
        if (r.radioId == id) {
            return r.area;
        }
    }
    return reg::kTg;
}

RegisterMemory CPrimitive::SelectedMemory() {
    const int id = Controls().GetCheckedRadioButton(IDC_FPGA, IDC_EEPROM);
    for (const MemoryRadio& r : kMemoryRadios) {
        if (r.radioId == id) {
            return r.memory;
        }
    }
    return RegisterMemory::kWorking;
}

void CPrimitive::RefreshGrid() {
    const int range = Controls().GetCheckedRadioButton(IDC_RANGE_FIRST, IDC_RANGE_LAST);
    const int base = kRangeSpan * (range != 0 ? range - IDC_RANGE_FIRST : 0);
    const RegisterArea& area = SelectedArea();
    for (int k = 0; k < kRows; ++k) {
        const CRegisterMessage::RowText row = CRegisterMessage::BlankRow(area, base + k);
        Controls().SetText(IDC_ADDRESS_FIRST + k, QString::fromStdString(row.address));
        Controls().SetText(IDC_DATA_FIRST + k, QString::fromStdString(row.data));
    }
}

bool CPrimitive::Refused(const CRegisterMessage::Built& built) {
    if (built) {
        return false;
    }
    for (const Refusal& r : kRefusals) {
        if (r.fault == built.Error()) {
            MessageBox(this, QString::fromStdString(res::LoadText(r.text)), CWinApp::AppName(),
                       MB_OK | MB_ICONEXCLAMATION);
        }
    }
    return true;
}

bool CPrimitive::WriteRow(int addressId, int dataId) {
    const CRegisterMessage::Built built = CRegisterMessage::Write(
        SelectedMemory(), SelectedArea(), Controls().Text(addressId).toStdString(),
        Controls().Text(dataId).toStdString());
    if (Refused(built)) {
        return false;
    }
    return m_session.DeliverMessage(built.Value()) >= 0;
}

bool CPrimitive::ReadRow(int addressId, int dataId) {
    const RegisterArea& area = SelectedArea();
    const CRegisterMessage::Built built =
        CRegisterMessage::Read(SelectedMemory(), area, Controls().Text(addressId).toStdString());
    if (Refused(built)) {
        return false;
    }
    std::string reply;
    if (m_session.Transact(built.Value(), reply) < 0) {
        return false;
    }
    Controls().SetText(dataId, QString::fromStdString(CRegisterMessage::Shown(area, reply)));
    return true;
}

// Both go row by row, reading the choices afresh for each, and stop at the
// first row refused or failed, or where the operator stopped them; the
// rows before it stay done.
void CPrimitive::OnWriteAll() {
    CCameraSession::Operation operation(m_session, res::LoadText(res::IDS_WRITING_REGISTERS),
                                        kRows);
    for (int k = 0; k < kRows; ++k) {
        if (!WriteRow(IDC_ADDRESS_FIRST + k, IDC_DATA_FIRST + k)) {
            return;
        }
        operation.Progress(k + 1);
    }
}

void CPrimitive::OnReadAll() {
    CCameraSession::Operation operation(m_session, res::LoadText(res::IDS_READING_REGISTERS),
                                        kRows);
    for (int k = 0; k < kRows; ++k) {
        if (!ReadRow(IDC_ADDRESS_FIRST + k, IDC_DATA_FIRST + k)) {
            return;
        }
        operation.Progress(k + 1);
    }
}
