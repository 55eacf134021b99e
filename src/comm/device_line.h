#pragma once

#include <memory>

#include "comm/line.h"
#include "platform/byte_device.h"

// The line over a byte stream: a serial port, or a port served over the
// network. The device is open when the line is made, and the line owns it.
class CDeviceLine final : public CLine {
public:
    explicit CDeviceLine(std::unique_ptr<platform::ByteDevice> device);
    ~CDeviceLine() override;

    bool IsOpen() const override { return m_device->IsOpen(); }
    Moved Write(const uint8_t* buffer, int length, std::chrono::milliseconds perByte,
                const Context& context) override;
    Moved Read(uint8_t* buffer, int length, std::chrono::milliseconds perByte,
               const platform::Deadline* limit, const Context& context) override;
    CResult<> Purge(bool receive, bool transmit) override;
    void DiscardReceived() override;
    bool HeardBefore(const platform::Deadline& quiet, const Context& context) override;
    void Close() override;
    void Abandon() override;

    platform::ByteDevice& Device() { return *m_device; }

private:
    // Whatever arrived is dropped with the rest of the queue; the code is
    // the line status's, or the time-out's when the line had none.
    Moved FailWithLineStatus();

    std::unique_ptr<platform::ByteDevice> m_device;
};
