/*
 * Builds an adjustment log record. LoggedSettings fixes a model's setting columns, and Assemble
 * copies the read-back values into a record with the date, model, serial number and gains.
 */
#include "adjust/log_record.h"

#include "camera/setting_table.h"

std::vector<int> CLogRecord::LoggedSettings(const AdjustModel& model) {
    std::vector<int> settings = {kSetAdjustGainLeft};
    if (model.gainRight) {
        settings.push_back(kSetAdjustGainRight);
    }
    settings.push_back(kSetVsub);
    return settings;
}

CAdjustLog::Record CLogRecord::Assemble(const Readings& readings) {
    CAdjustLog::Record record;
    // std::tm counts years from 1900 and months from 0.
    record.year = readings.time.tm_year + 1900;
    record.month = readings.time.tm_mon + 1;
    record.day = readings.time.tm_mday;
    record.hour = readings.time.tm_hour;
    record.minute = readings.time.tm_min;
    record.model = readings.model;
    // Not read back, the number is the one the camera took.
    record.serial =
        CSerialNumber::Unpack(readings.serialRead.value_or(readings.written), readings.eightDigit);
    record.values = readings.settings;
    // Missing gains still add kChannels empty entries, so every record has the same number of
    // columns.
    for (int k = 0; k < AdjustmentState::kChannels; ++k) {
        record.values.push_back(readings.pixelGains ? std::optional<int>((*readings.pixelGains)[k])
                                                    : std::nullopt);
    }
    return record;
}
