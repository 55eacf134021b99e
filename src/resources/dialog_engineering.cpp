#include "resources/dialog_engineering.h"

#include <iterator>

#include "resources/resource_ids.h"

namespace res {

using C = ControlKind;

// "Serial Port Selection". The baud radios are disabled for good: the
// dialog only moves the connection between COM1 and COM2. They are 10 units
// high rather than the classic 7, which cut their round mark in half here.
// A network port's name needs the dialog's width, so its radio has a row of
// its own under the groups.
constexpr ControlTemplate kPortControls[11] = {
    {C::kGroupBox, IDC_STATIC, "Port", 7, 7, 57, 79, 0},
    {C::kRadio, port::IDC_COM1, "COM1", 19, 30, 31, 9, kGroup | kTabStop},
    {C::kRadio, port::IDC_COM2, "COM2", 19, 54, 38, 11, 0},
    // Shown, with its name and checked, only for a connection on another
    // port: OK then keeps it.
    {C::kRadio, port::IDC_COM_IN_USE, "", 19, 70, 38, 10, kHidden},
    {C::kRadio, port::IDC_DEVICE_IN_USE, "", 10, 91, 170, 10, kHidden},
    {C::kGroupBox, IDC_STATIC, "Baud Rate", 72, 7, 57, 79, kGroup},
    {C::kRadio, port::IDC_BAUD_19200, "19200", 85, 30, 32, 10, kGroup | kTabStop | kDisabled},
    {C::kRadio, port::IDC_BAUD_9600, "9600", 85, 54, 32, 10, kDisabled},
    {C::kRadio, port::IDC_BAUD_IN_USE, "", 85, 70, 32, 10, kHidden | kDisabled},
    {C::kDefPushButton, IDOK, "OK", 138, 7, 42, 14, kGroup | kTabStop},
    {C::kPushButton, IDCANCEL, "CANCEL", 138, 24, 42, 14, kTabStop},
};

// "Manual Command". No button is the default, so Enter means the OK
// identity ("Exit") wherever the focus is but on a push button.
constexpr ControlTemplate kManualControls[7] = {
    {C::kStatic, IDC_STATIC, "Transmission Message", 7, 16, 77, 8, 0},
    {C::kEdit, manual::IDC_TRANSMISSION, nullptr, 7, 26, 110, 15, kBorder | kUpperCase | kTabStop},
    {C::kStatic, IDC_STATIC, "Received Message", 7, 51, 77, 8, 0},
    {C::kEdit, manual::IDC_RECEIVED, nullptr, 7, 61, 110, 15,
     kBorder | kReadOnly | kUpperCase | kAutoHScroll | kTabStop},
    {C::kPushButton, manual::IDC_SEND, "Send", 155, 16, 50, 13, kTabStop},
    {C::kPushButton, manual::IDC_READ, "Read", 155, 36, 50, 13, kTabStop},
    {C::kPushButton, IDOK, "Exit", 155, 90, 50, 14, kTabStop},
};

namespace {

// The register command menu's radio groups, captions in half-width
// katakana as the engineers know them, and the all-data buttons. The area
// radios sit 3 units lower than the classic 67 to 115: a group box's frame
// starts below its title here, and the first radio sat on that line.
constexpr ControlTemplate kPrimitiveFixed[kPrimitiveFixedCount] = {
    {C::kGroupBox, IDC_STATIC, "ﾓｰﾄﾞ", 14, 7, 47, 46, 0},
    {C::kRadio, primitive::IDC_FPGA, "FPGA", 18, 21, 38, 10, kGroup | kTabStop},
    {C::kRadio, primitive::IDC_EEPROM, "EEPROM", 18, 34, 40, 10, 0},
    {C::kGroupBox, IDC_STATIC, "ｴﾘｱ", 13, 58, 49, 71, kGroup},
    {C::kRadio, primitive::IDC_COMMON, "ｺﾓﾝ", 19, 70, 38, 10, kGroup | kTabStop},
    {C::kRadio, primitive::IDC_DSP, "DSP", 19, 82, 38, 10, 0},
    {C::kRadio, primitive::IDC_TG, "TG", 19, 94, 38, 10, 0},
    {C::kRadio, primitive::IDC_AFE, "AFE", 19, 106, 38, 10, 0},
    {C::kRadio, primitive::IDC_IF, "I/F", 19, 118, 38, 10, 0},
    {C::kGroupBox, IDC_STATIC, "ｱﾄﾞﾚｽ", 14, 132, 48, 109, kGroup},
    {C::kRadio, primitive::IDC_RANGE_FIRST, "00-1F", 20, 143, 36, 10, kGroup | kTabStop},
    {C::kRadio, primitive::IDC_RANGE_FIRST + 1, "20-3F", 20, 155, 36, 10, 0},
    {C::kRadio, primitive::IDC_RANGE_FIRST + 2, "40-5F", 20, 167, 36, 10, 0},
    {C::kRadio, primitive::IDC_RANGE_FIRST + 3, "60-7F", 20, 179, 36, 10, 0},
    {C::kRadio, primitive::IDC_RANGE_FIRST + 4, "80-9F", 20, 191, 36, 10, 0},
    {C::kRadio, primitive::IDC_RANGE_FIRST + 5, "A0-BF", 20, 203, 36, 10, 0},
    {C::kRadio, primitive::IDC_RANGE_FIRST + 6, "C0-DF", 20, 215, 36, 10, 0},
    {C::kRadio, primitive::IDC_RANGE_LAST, "E0-FF", 20, 227, 36, 10, 0},
    {C::kGroupBox, IDC_STATIC, "全ﾃﾞｰﾀ", 10, 246, 56, 51, kGroup},
    {C::kPushButton, primitive::IDC_READ_ALL, "読み出し", 19, 259, 35, 12, kTabStop},
    {C::kPushButton, primitive::IDC_WRITE_ALL, "書き込み", 19, 277, 35, 12, kTabStop},
    // Column headings over the grid's two halves.
    {C::kStatic, IDC_STATIC, "ｱﾄﾞﾚｽ", 79, 11, 24, 8, 0},
    {C::kStatic, IDC_STATIC, "ﾃﾞｰﾀ", 103, 11, 24, 8, 0},
    {C::kStatic, IDC_STATIC, "ｱﾄﾞﾚｽ", 174, 11, 24, 8, 0},
    {C::kStatic, IDC_STATIC, "ﾃﾞｰﾀ", 198, 11, 24, 8, 0},
};

// Where the boxes and buttons of a grid column stand.
struct GridColumn {
    short address, data, write, read;
};
constexpr GridColumn kGridColumns[] = {
    {79, 103, 129, 147},
    {174, 198, 224, 242},
};
constexpr int kRowsPerColumn = 16;
constexpr short kFirstRowY = 22;
constexpr short kRowPitch = 17;

constexpr unsigned kGridBox = kBorder | kAlignRight | kAutoHScroll | kUpperCase | kTabStop;

// The fixed controls, then address box, data box, "W" and "R" of each
// row, row by row, so that Tab walks along a row and then down.
constexpr std::array<ControlTemplate, kPrimitiveControlCount> MakePrimitive() {
    std::array<ControlTemplate, kPrimitiveControlCount> out{};
    size_t n = 0;
    for (const ControlTemplate& c : kPrimitiveFixed) {
        out[n++] = c;
    }
    for (int k = 0; k < primitive::kRows; ++k) {
        const GridColumn& col = kGridColumns[k / kRowsPerColumn];
        const short y = static_cast<short>(kFirstRowY + kRowPitch * (k % kRowsPerColumn));
        out[n++] = {C::kEdit, primitive::IDC_ADDRESS_FIRST + k, nullptr, col.address, y, 21, 12,
                    kGridBox};
        out[n++] = {C::kEdit, primitive::IDC_DATA_FIRST + k, nullptr, col.data, y, 21, 12,
                    kGridBox};
        out[n++] = {C::kPushButton, primitive::IDC_WRITE_FIRST + k, "W", col.write, y, 16, 12,
                    kTabStop};
        out[n++] = {C::kPushButton, primitive::IDC_READ_FIRST + k, "R", col.read, y, 16, 12,
                    kTabStop};
    }
    return out;
}

}  // namespace

constexpr std::array<ControlTemplate, kPrimitiveControlCount> kPrimitiveControls = MakePrimitive();

}  // namespace res
