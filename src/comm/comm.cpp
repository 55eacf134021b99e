#include "comm/comm.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "comm/cl_serial_library.h"
#include "comm/device_line.h"
#include "comm/library_line.h"
#include "platform/clock.h"
#include "platform/com_port_map.h"
#include "platform/network_port.h"
#include "platform/serial_device.h"

namespace {

// A time given to a transfer or a pause: none below zero.
std::chrono::milliseconds NotNegative(std::chrono::milliseconds time) {
    return std::max(time, std::chrono::milliseconds(0));
}

}  // namespace

CComm::~CComm() {
    Close();
}

CResult<> CComm::Open(int port, int baud, uint8_t byteSize, uint8_t stopBits, uint8_t parity) {
    Close();
    if (static_cast<unsigned>(port) > static_cast<unsigned>(kMaxPort)) {
        return CFailure::Error(kErrPortNumber);
    }
    return OpenPath(platform::ComPortMap::DevicePath(port), port, baud, byteSize, stopBits, parity);
}

CResult<> CComm::OpenDevice(const std::string& path, int baud, uint8_t byteSize, uint8_t stopBits,
                            uint8_t parity) {
    Close();
    return OpenPath(path, 0, baud, byteSize, stopBits, parity);
}

CResult<> CComm::OpenPath(const std::string& path, int port, int baud, uint8_t byteSize,
                          uint8_t stopBits, uint8_t parity) {
    m_portNumber = port;
    m_baudRate = baud;
    m_openBusy = false;
    if (platform::NetworkPort::IsNetworkName(path)) {
        return OpenNetwork(path, baud, byteSize, stopBits, parity);
    }
    auto device = std::make_unique<platform::SerialDevice>();
    if (auto opened = device->Open(path); !opened) {
        m_openBusy = opened.Error().kind == platform::OpenFailure::Kind::kBusy;
        // The message stays the code's; the device and why it would not
        // open go with it as its detail.
        return CFailure::Error(kErrCannotOpen, opened.Error().text);
    }
    // Queue sizes and the port-properties record have no meaning for a
    // termios device; the line settings are what counts.
    const platform::SerialDevice::LineSettings line{baud, byteSize, stopBits, parity};
    const bool configured = device->Configure(line);
    const uint32_t flags = configured ? 0 : device->TakeErrorFlags();
    m_line = std::make_unique<CDeviceLine>(std::move(device));
    m_onLibrary = false;
    if (configured) {
        return {};
    }
    // The port stays open, as it does when a driver refuses its settings.
    return CFailure::Error(MapCommError(flags));
}

CResult<> CComm::OpenNetwork(const std::string& name, int baud, uint8_t byteSize, uint8_t stopBits,
                             uint8_t parity) {
    const auto address = platform::NetworkPort::Parse(name);
    if (!address) {
        return CFailure::Error(kErrCannotOpen, address.Error());
    }
    // Connecting is part of the work a limit bounds; the port keeps its own
    // shorter bound for a host that never answers.
    const platform::Deadline most = platform::Deadline::Unscaled(kConnectMost, Time());
    auto port = std::make_unique<platform::NetworkPort>();
    const auto opened =
        port->Open(address.Value(), m_connectLimit ? most.Sooner(*m_connectLimit) : most, m_stop);
    if (!opened) {
        // A stop while connecting ends like a stop inside an exchange.
        return CFailure::Error(opened.Error().kind == platform::OpenFailure::Kind::kStopped
                                   ? kErrTimeout
                                   : kErrCannotOpen,
                               opened.Error().text);
    }
    const platform::SerialDevice::LineSettings line{baud, byteSize, stopBits, parity};
    const bool configured = port->Configure(line);
    const std::string why = configured ? std::string() : port->LineError();
    m_line = std::make_unique<CDeviceLine>(std::move(port));
    m_onLibrary = false;
    if (configured) {
        return {};
    }
    // As a serial port whose driver refuses its settings, the connection
    // stays open: the server said no, or said nothing in time.
    return CFailure::Error(kErrCannotOpen, why.empty()
                                               ? "the server did not take the line settings "
                                                 "(speed, data bits, parity, stop bits)"
                                               : why);
}

CResult<> CComm::OpenLibrary(const std::string& fileName) {
    auto library = std::make_unique<CClSerialLibrary>();
    if (auto loaded = library->Load(fileName); !loaded) {
        // The line that was open stays open.
        return CFailure::Error(kErrCannotOpen, loaded.Error());
    }
    const int32_t state = library->Init();
    if (state < 0 && m_notice) {
        m_notice(NoticeKind::kError, "Board Open Error", "Error");
    } else if (state > 0 && m_notice) {
        m_notice(NoticeKind::kWarning, "Board Open Warning", "Warning");
    }
    if (m_line != nullptr) {
        m_line->Close();
    }
    m_line = std::make_unique<CLibraryLine>(std::move(library));
    m_onLibrary = true;
    return {};
}

void CComm::Close() {
    // The next program to open the port finds it quiet.
    if (m_unsettled) {
        Settle();
    }
    m_exchanging = false;
    if (m_line != nullptr) {
        m_line->Close();
        m_line.reset();
    }
}

void CComm::Abandon() {
    m_unsettled = false;
    m_exchanging = false;
    if (m_line != nullptr) {
        m_line->Abandon();
        m_line.reset();
    }
}

CResult<> CComm::Purge(uint32_t flags) {
    const bool receive = (flags & (kPurgeRxClear | kPurgeRxAbort)) != 0;
    const bool transmit = (flags & (kPurgeTxClear | kPurgeTxAbort)) != 0;
    if (receive) {
        // A message starts here: what the one before left on the line goes.
        if (m_unsettled) {
            Settle();
        }
        m_exchanging = false;
    }
    if (!HasLine()) {
        return CFailure::Error(kErrPortNotOpen);
    }
    return m_line->Purge(receive, transmit);
}

void CComm::Settle() {
    m_unsettled = false;
    if (!HasLine()) {
        return;
    }
    // Line time, not a protocol time-out: never scaled.
    const platform::Deadline most = platform::Deadline::Unscaled(kSettleMost, Time());
    for (;;) {
        m_line->DiscardReceived();
        const platform::Deadline quiet =
            platform::Deadline::Unscaled(kSettleQuiet, Time()).Sooner(most);
        if (most.Expired() || !m_line->HeardBefore(quiet, LineContext())) {
            return;
        }
    }
}

CResult<int> CComm::Write(const uint8_t* buffer, int length, std::chrono::milliseconds perByte) {
    if (!HasLine()) {
        return CFailure::Error(length <= 0 ? kErrByteCount : kErrPortNotOpen);
    }
    const CLine::Moved moved = m_line->Write(buffer, length, NotNegative(perByte), LineContext());
    if (moved.count > 0) {
        m_exchanging = true;
    }
    return Finish(moved);
}

CResult<int> CComm::Read(uint8_t* buffer, int length, std::chrono::milliseconds perByte,
                         const platform::Deadline* limit) {
    if (!HasLine()) {
        return CFailure::Error(length <= 0 ? kErrByteCount : kErrPortNotOpen);
    }
    return Finish(m_line->Read(buffer, length, NotNegative(perByte), limit, LineContext()));
}

CResult<int> CComm::Finish(const CLine::Moved& moved) {
    if (moved.stopped) {
        CutShort();
    }
    if (moved.error != kErrNone) {
        return CFailure::Error(moved.error, moved.detail);
    }
    return moved.count;
}

void CComm::CutShort() {
    m_unsettled = m_unsettled || m_exchanging;
}

CResult<> CComm::Pause(std::chrono::milliseconds time) {
    const std::chrono::milliseconds wait = NotNegative(time);
    if (m_stop == nullptr) {
        platform::SleepMs(static_cast<uint32_t>(wait.count()));
        return {};
    }
    if (m_stop->WaitFor(wait)) {
        return CFailure::Stopped();
    }
    return {};
}

ErrorCode CComm::MapCommError(uint32_t flags) {
    struct Entry {
        uint32_t flag;
        ErrorCode code;
    };
    // The first flag found in this order decides.
    static constexpr Entry kMap[] = {
        {platform::kCeMode, kErrMode},       {platform::kCeBreak, kErrBreak},
        {platform::kCeFrame, kErrFrame},     {platform::kCeIoe, kErrIo},
        {platform::kCeOverrun, kErrOverrun}, {platform::kCeRxOver, kErrRxOver},
        {platform::kCeRxParity, kErrParity}, {platform::kCeTxFull, kErrTxFull},
        {platform::kCeDns, kErrNotSelected}, {platform::kCePto, kErrDeviceTimeout},
        {platform::kCeOop, kErrOutOfPaper},
    };
    for (const Entry& e : kMap) {
        if ((flags & e.flag) != 0) {
            return e.code;
        }
    }
    return kErrTimeout;
}
