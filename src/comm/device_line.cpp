#include "comm/device_line.h"

#include <utility>

#include "comm/comm.h"

CDeviceLine::CDeviceLine(std::unique_ptr<platform::ByteDevice> device)
    : m_device(std::move(device)) {}

CDeviceLine::~CDeviceLine() {
    if (m_device->IsOpen()) {
        Close();
    }
}

CLine::Moved CDeviceLine::Write(const uint8_t* buffer, int length,
                                std::chrono::milliseconds perByte, const Context& context) {
    if (length <= 0) {
        return Moved{0, kErrByteCount};
    }
    const platform::Deadline deadline(length * perByte, context.time);
    const platform::ByteDevice::Moved wrote =
        m_device->Write(buffer, length, deadline, context.stop);
    if (!wrote) {
        if (wrote.Error() == platform::ByteDevice::Fault::kStopped) {
            return Moved{0, kErrTimeout, true};
        }
        // A failed write fails with its line status.
        m_device->Purge(false, true);
        return Moved{0, CComm::MapCommError(m_device->TakeErrorFlags()), false,
                     m_device->LineError()};
    }
    const int written = wrote.Value();
    if (context.trace && written > 0) {
        context.trace(TraceDirection::kSent, buffer, written);
    }
    if (written < length) {
        // The line did not take the bytes in time; the code says why, so a
        // failure never passes on as a count.
        const uint32_t flags = m_device->TakeErrorFlags();
        return Moved{written, flags != 0 ? CComm::MapCommError(flags) : kErrIo};
    }
    return Moved{written};
}

CLine::Moved CDeviceLine::Read(uint8_t* buffer, int length, std::chrono::milliseconds perByte,
                               const platform::Deadline* limit, const Context& context) {
    if (length <= 0) {
        return Moved{0, kErrByteCount};
    }
    const platform::Deadline own(length * perByte, context.time);
    const platform::Deadline deadline = limit != nullptr ? own.Sooner(*limit) : own;
    int received = 0;
    bool hungUp = false;
    for (;;) {
        const platform::ByteDevice::Moved got =
            m_device->ReadAvailable(buffer + received, length - received);
        const int n = got.ValueOr(0);
        if (n > 0) {
            if (context.trace) {
                context.trace(TraceDirection::kReceived, buffer + received, n);
            }
            received += n;
            if (received == length) {
                return Moved{length};
            }
            continue;
        }
        // A device that failed or hung up will bring nothing more: what it
        // still held has just been read, and waiting out the deadline would
        // only burn the time (a hung-up device wakes every wait at once).
        if (!got || hungUp || deadline.Expired()) {
            break;
        }
        const platform::ByteDevice::Wait wait = m_device->WaitReadable(deadline, context.stop);
        if (wait == platform::ByteDevice::Wait::kStopped) {
            // Half a reply is of no use to anyone.
            m_device->Purge(true, false);
            return Moved{0, kErrTimeout, true};
        }
        hungUp = wait == platform::ByteDevice::Wait::kFailed;
    }
    return FailWithLineStatus();
}

CLine::Moved CDeviceLine::FailWithLineStatus() {
    m_device->Purge(true, false);
    const uint32_t flags = m_device->TakeErrorFlags();
    return Moved{0, flags != 0 ? CComm::MapCommError(flags) : kErrTimeout, false,
                 m_device->LineError()};
}

CResult<> CDeviceLine::Purge(bool receive, bool transmit) {
    if (!m_device->Purge(receive, transmit)) {
        return CFailure::Error(kErrPurge);
    }
    return {};
}

void CDeviceLine::DiscardReceived() {
    m_device->Purge(true, false);
}

bool CDeviceLine::HeardBefore(const platform::Deadline& quiet, const Context& /*context*/) {
    return m_device->WaitReadable(quiet, nullptr) == platform::ByteDevice::Wait::kReady;
}

void CDeviceLine::Close() {
    m_device->Purge(true, true);
    m_device->Close();
}

void CDeviceLine::Abandon() {
    m_device->Abandon();
}
