/*
 * Converts the detect area between register values and the values the window shows, gives each
 * row's slider range and default, and splits a row's value into its two byte writes.
 */
#include "adjust/detect_area.h"

namespace {

// What the shown START of a row is counted from; the sizes have none.
int OffsetOf(const AdjustModel& model, int row) {
    switch (row) {
        case reg::kStartX:
            return model.xOffset;
        case reg::kStartY:
            return model.yOffset;
        default:
            return 0;
    }
}

bool IsSize(int row) {
    return row == reg::kWidth || row == reg::kHeight;
}

// A size register counts two pixels.
constexpr int kPixelsPerUnit = 2;

}  // namespace

int CDetectArea::Shown(const AdjustModel& model, int row, int registerValue) {
    // With an xOffset of 8, a START X register of 100 shows as 92; a WIDTH register of 30 shows as
    // 60 pixels.
    return IsSize(row) ? kPixelsPerUnit * registerValue : registerValue - OffsetOf(model, row);
}

int CDetectArea::RegisterValue(const AdjustModel& model, int row, int shown) {
    // The division truncates, so an odd shown size such as 61 stores 30 and shows back as 60.
    return IsSize(row) ? shown / kPixelsPerUnit : shown + OffsetOf(model, row);
}

CDetectArea::Values CDetectArea::Shown(const AdjustModel& model, const Values& registers) {
    Values shown{};
    for (int row = 0; row < reg::kDetectAreaRows; ++row) {
        shown[row] = Shown(model, row, registers[row]);
    }
    return shown;
}

CDetectArea::Range CDetectArea::SliderRange(const AdjustModel& model, int row) {
    switch (row) {
        case reg::kStartX:
            return {model.xOffset, model.xOffset + model.startXSpan};
        case reg::kWidth:
            return {1, model.widthMax};
        case reg::kStartY:
            return {model.yOffset, model.yOffset + model.startYSpan};
        // HEIGHT and any row number beyond the four land here.
        default:
            return {1, model.heightMax};
    }
}

CDetectArea::Values CDetectArea::Default(const AdjustModel& model) {
    return {model.defaultStartX, kDefaultSize, model.defaultStartY, kDefaultSize};
}

std::array<RegisterWrite, 2> CDetectArea::Writes(int row, int registerValue) {
    // Only the low 16 bits of the value are written.
    return {RegisterWrite{reg::DetectArea(row).high, (registerValue >> 8) & 0xFF},
            RegisterWrite{reg::DetectArea(row).low, registerValue & 0xFF}};
}
