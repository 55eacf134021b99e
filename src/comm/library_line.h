#pragma once

#include <memory>

#include "comm/cl_serial_library.h"
#include "comm/line.h"

// The line over a frame grabber's Camera Link serial library. It owns the
// library as this connection loaded it and the board's reference.
class CLibraryLine final : public CLine {
public:
    explicit CLibraryLine(std::unique_ptr<CClSerialLibrary> library);
    ~CLibraryLine() override;

    bool IsOpen() const override { return m_library->SerialRef() != nullptr; }
    Moved Write(const uint8_t* buffer, int length, std::chrono::milliseconds perByte,
                const Context& context) override;
    Moved Read(uint8_t* buffer, int length, std::chrono::milliseconds perByte,
               const platform::Deadline* limit, const Context& context) override;
    CResult<> Purge(bool receive, bool transmit) override;
    void DiscardReceived() override;
    bool HeardBefore(const platform::Deadline& quiet, const Context& context) override;
    void Close() override;
    void Abandon() override;

private:
    std::unique_ptr<CClSerialLibrary> m_library;
};
