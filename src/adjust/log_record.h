#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "adjust/adjust_log.h"
#include "camera/adjust_model.h"
#include "adjust/adjustment_step.h"
#include "adjust/serial_number.h"

// The adjustment log's record of one camera, put together from what the
// window read back after the serial number went in. What the camera holds
// counts, not what was typed; a value that could not be read stays empty
// rather than passing for the camera's.
class CLogRecord {
public:
    struct Readings {
        std::string model;                  // the name bytes as the image holds them
        CSerialNumber::Settings written{};  // what the camera took
        // The four serial-number settings read back, when all four were.
        std::optional<CSerialNumber::Settings> serialRead;
        bool eightDigit = true;
        // The settings of LoggedSettings, in its order.
        std::vector<std::optional<int>> settings;
        std::optional<AdjustmentState::Gains> pixelGains;
        std::tm time{};  // local time of the line
    };

    // The settings a line carries, in its column order: the standard
    // sensitivities (two where the model has a second sensor half), then
    // the sub-voltage. The pixel gains follow them.
    static std::vector<int> LoggedSettings(const AdjustModel& model);

    static CAdjustLog::Record Assemble(const Readings& readings);
};
