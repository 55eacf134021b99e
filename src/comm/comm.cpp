#include "comm/comm.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "comm/cl_serial_library.h"
#include "platform/clock.h"
#include "platform/com_port_map.h"

namespace {

CComm::TraceSink& Trace() {
    static CComm::TraceSink sink;
    return sink;
}

CComm::NoticeSink& Notice() {
    static CComm::NoticeSink sink;
    return sink;
}

void TraceBytes(CComm::TraceDirection direction, const uint8_t* data, int count) {
    if (count > 0 && Trace()) {
        Trace()(direction, data, count);
    }
}

// Some boards' libraries return at once with whatever has arrived instead of
// waiting for the count asked for. Between two such answers we pause for as
// long as the bytes still missing take at the fastest line speed the cameras
// use (38400 baud: 10 bits, 260 us a byte), so at any speed a byte is picked
// up within about a byte's time of its arrival, and at 9600 baud no more
// than about one call is made per byte. A camera that stays quiet longer
// than the longest frame takes at the slowest speed (27 bytes at 9600 baud,
// 28 ms) is not answering at once, and is asked every 2 ms from then on.
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr microseconds kFastestByte{10 * 1000000 / 38400};
constexpr microseconds kPromptAnswer{30000};
constexpr microseconds kQuietPause{2000};

microseconds LibraryPause(uint32_t missing, microseconds quiet) {
    if (quiet >= kPromptAnswer) {
        return kQuietPause;
    }
    const auto bytes = std::min<microseconds::rep>(missing, kQuietPause / kFastestByte);
    return bytes * kFastestByte;
}

// The per-call or per-byte time of the transfer functions, in the
// protocol's milliseconds.
milliseconds PerByte(int ms) {
    return milliseconds(ms > 0 ? ms : 0);
}

// A serial library's read or write blocks inside the library for the time
// it is given, where no stop request reaches it; so the time is handed over
// in slices. A slice is short enough that a stop is seen within 0.1 s, and
// long enough for the bytes asked for at the slowest line speed (9600 baud,
// 10 bits a byte) with time to spare, so that a library that keeps nothing
// of a read that times out does not lose a reply that was arriving when a
// slice ended.
constexpr milliseconds kSliceSpare{50};
constexpr microseconds kSlowestByte{10 * 1000000 / 9600};

uint32_t LibrarySlice(const platform::Deadline& deadline, uint32_t bytes) {
    const milliseconds slice = kSliceSpare + std::chrono::ceil<milliseconds>(kSlowestByte * bytes);
    return static_cast<uint32_t>(std::min(slice, deadline.Remaining()).count());
}

}  // namespace

CComm::~CComm() {
    Close();
}

void CComm::SetTraceSink(TraceSink sink) {
    Trace() = std::move(sink);
}

void CComm::SetNoticeSink(NoticeSink sink) {
    Notice() = std::move(sink);
}

void CComm::Traced(TraceDirection direction, const uint8_t* data, int count) const {
    TraceBytes(direction, data, count);
    if (count > 0 && m_ownTrace) {
        m_ownTrace(direction, data, count);
    }
}

bool CComm::IsLibraryOpen() {
    return CClSerialLibrary::Instance().SerialRef() != nullptr;
}

int CComm::Open(int port, int baud, uint8_t byteSize, uint8_t stopBits, uint8_t parity) {
    Close();
    if (static_cast<unsigned>(port) > static_cast<unsigned>(kMaxPort)) {
        return SetError(kErrPortNumber);
    }
    return OpenPath(platform::ComPortMap::DevicePath(port), port, baud, byteSize, stopBits, parity);
}

int CComm::OpenDevice(const std::string& path, int baud, uint8_t byteSize, uint8_t stopBits,
                      uint8_t parity) {
    Close();
    return OpenPath(path, 0, baud, byteSize, stopBits, parity);
}

int CComm::OpenPath(const std::string& path, int port, int baud, uint8_t byteSize, uint8_t stopBits,
                    uint8_t parity) {
    m_portNumber = port;
    m_baudRate = baud;
    if (!m_device.Open(path)) {
        // The message stays the code's; the device and why it would not
        // open go with it as its detail.
        return SetError(kErrCannotOpen, m_device.OpenError());
    }
    // Queue sizes and the port-properties record have no meaning for a
    // termios device; the line settings are what counts.
    platform::SerialDevice::LineSettings line;
    line.baud = baud;
    line.byteSize = byteSize;
    line.stopBits = stopBits;
    line.parity = parity;
    if (m_device.Configure(line)) {
        return 0;
    }
    // The port stays open, as it does when a driver refuses its settings.
    return SetError(MapCommError(m_device.TakeErrorFlags()));
}

int CComm::OpenLibrary(const std::string& fileName) {
    CClSerialLibrary& library = CClSerialLibrary::Instance();
    std::string reason;
    if (!library.Load(fileName, reason)) {
        return SetError(kErrCannotOpen, reason);
    }
    const int32_t state = library.Init();
    if (state < 0 && Notice()) {
        Notice()(NoticeKind::kError, "Board Open Error", "Error");
    } else if (state > 0 && Notice()) {
        Notice()(NoticeKind::kWarning, "Board Open Warning", "Warning");
    }
    return 0;
}

int CComm::Close() {
    // The next program to open the port finds it quiet.
    if (m_unsettled) {
        Settle();
    }
    m_exchanging = false;
    if (m_device.IsOpen()) {
        m_device.Purge(true, true);
        m_device.Close();
    }
    CClSerialLibrary::Instance().CloseRef();
    return 0;
}

void CComm::Abandon() {
    m_unsettled = false;
    m_exchanging = false;
    m_device.Abandon();
    CClSerialLibrary::Instance().ForgetRef();
}

int CComm::Purge(uint32_t flags) {
    const bool receive = (flags & (kPurgeRxClear | kPurgeRxAbort)) != 0;
    const bool transmit = (flags & (kPurgeTxClear | kPurgeTxAbort)) != 0;
    if (receive) {
        // A message starts here: what the one before left on the line goes.
        if (m_unsettled) {
            Settle();
        }
        m_exchanging = false;
    }
    if (!m_device.IsOpen()) {
        // A board's library keeps what the camera sent until someone reads
        // it: a reply nobody waited for (a read command only delivered, a
        // reply repeated too late) would otherwise answer the next message's
        // handshake. The code stays that of a port not opened, as a library
        // port has no serial port behind it.
        if (receive) {
            CClSerialLibrary::Instance().Flush();
        }
        return SetError(kErrPortNotOpen);
    }
    if (!m_device.Purge(receive, transmit)) {
        return SetError(kErrPurge);
    }
    return 0;
}

void CComm::Settle() {
    m_unsettled = false;
    CClSerialLibrary& library = CClSerialLibrary::Instance();
    const bool onLibrary = !m_device.IsOpen() && library.SerialRef() != nullptr;
    if (!m_device.IsOpen() && !onLibrary) {
        return;
    }
    // Line time, not a protocol time-out: never scaled.
    const platform::Deadline most = platform::Deadline::Unscaled(kSettleMost, Time());
    for (;;) {
        if (onLibrary) {
            library.Flush();
        } else {
            m_device.Purge(true, false);
        }
        const platform::Deadline quiet =
            platform::Deadline::Unscaled(kSettleQuiet, Time()).Sooner(most);
        if (most.Expired() || !HeardBefore(quiet)) {
            return;
        }
    }
}

bool CComm::HeardBefore(const platform::Deadline& quiet) {
    if (m_device.IsOpen()) {
        return m_device.WaitReadable(quiet) == platform::SerialDevice::Wait::kReady;
    }
    CClSerialLibrary& library = CClSerialLibrary::Instance();
    while (!quiet.Expired()) {
        uint8_t byte = 0;
        const std::optional<uint32_t> got = library.Read(&byte, 1, LibrarySlice(quiet, 1));
        if (!got) {
            return false;
        }
        if (*got > 0) {
            Traced(TraceDirection::kReceived, &byte, 1);
            return true;
        }
        // A library that returns at once with nothing is asked again a
        // little later, not at full speed.
        platform::SleepUs(
            static_cast<uint32_t>(std::min<microseconds>(kQuietPause, quiet.Remaining()).count()));
    }
    return false;
}

int CComm::Write(const uint8_t* buffer, int length, int msPerByte) {
    if (CClSerialLibrary::Instance().SerialRef() != nullptr) {
        return WriteLibrary(buffer, length, msPerByte);
    }
    if (length <= 0) {
        return SetError(kErrByteCount);
    }
    if (!m_device.IsOpen()) {
        return SetError(kErrPortNotOpen);
    }
    const platform::Deadline deadline(length * PerByte(msPerByte), Time());
    const int written = m_device.Write(buffer, length, deadline, m_stop);
    if (written == platform::SerialDevice::kWriteStopped) {
        CutShort();
        SetError(kErrTimeout);
        return 0;
    }
    if (written > 0) {
        m_exchanging = true;
    }
    if (written < 0) {
        // A failed write reports its line status but still returns a count.
        m_device.Purge(false, true);
        SetError(MapCommError(m_device.TakeErrorFlags()));
        return 0;
    }
    Traced(TraceDirection::kSent, buffer, written);
    if (written < length) {
        // The line did not take the bytes in time. The caller sees a short
        // count; the code says why, so a failure never passes on as 0.
        const uint32_t flags = m_device.TakeErrorFlags();
        SetError(flags != 0 ? MapCommError(flags) : kErrIo);
    }
    return written;
}

int CComm::WriteLibrary(const uint8_t* buffer, int length, int msPerByte) {
    CClSerialLibrary& library = CClSerialLibrary::Instance();
    const uint32_t count = length > 0 ? static_cast<uint32_t>(length) : 0;
    const platform::Deadline deadline(PerByte(msPerByte), Time());
    uint32_t written = 0;
    for (;;) {
        const uint32_t slice = LibrarySlice(deadline, count - written);
        const auto called = platform::TimeBase::Clock::now();
        const uint32_t n = library.Write(buffer + written, count - written, slice);
        Traced(TraceDirection::kSent, buffer + written, static_cast<int>(n));
        written += n;
        m_exchanging = m_exchanging || n > 0;
        // A library that came back short at once failed; only one that
        // waited out its slice is given the next one. Before the first
        // byte a stop ends the wait; after it the frame is finished.
        const bool waited = platform::TimeBase::Clock::now() - called >= milliseconds(slice) / 2;
        if (written >= count || !waited || deadline.Expired()) {
            break;
        }
        if (written == 0 && StopRequested()) {
            CutShort();
            SetError(kErrTimeout);
            return 0;
        }
    }
    if (written < count) {
        // A library has no line status to tell; what it did not take
        // is an I/O failure all the same.
        SetError(kErrIo);
    }
    return static_cast<int>(written);
}

int CComm::Read(uint8_t* buffer, int length, int msPerByte, const platform::Deadline* limit) {
    if (CClSerialLibrary::Instance().SerialRef() != nullptr) {
        const platform::Deadline own(PerByte(msPerByte), Time());
        // A short count is the library's only sign of a failure. Nothing is
        // recorded for it: every message on this path starts with a purge
        // that records code 3, so a failed exchange reports that code and
        // never passes as a success. Only a library that reports more than
        // it was asked for records a code of its own.
        return ReadLibrary(buffer, length, limit != nullptr ? own.Sooner(*limit) : own);
    }
    if (length <= 0) {
        return SetError(kErrByteCount);
    }
    if (!m_device.IsOpen()) {
        return SetError(kErrPortNotOpen);
    }
    const platform::Deadline own(length * PerByte(msPerByte), Time());
    const platform::Deadline deadline = limit != nullptr ? own.Sooner(*limit) : own;
    int received = 0;
    bool hungUp = false;
    for (;;) {
        const int n = m_device.ReadAvailable(buffer + received, length - received);
        if (n > 0) {
            Traced(TraceDirection::kReceived, buffer + received, n);
            received += n;
            if (received == length) {
                return length;
            }
            continue;
        }
        // A device that failed or hung up will bring nothing more: what it
        // still held has just been read, and waiting out the deadline would
        // only burn the time (a hung-up device wakes every wait at once).
        if (n < 0 || hungUp || deadline.Expired()) {
            break;
        }
        const platform::SerialDevice::Wait wait = m_device.WaitReadable(deadline, m_stop);
        if (wait == platform::SerialDevice::Wait::kStopped) {
            return FailStopped();
        }
        hungUp = wait == platform::SerialDevice::Wait::kFailed;
    }
    return FailWithLineStatus();
}

int CComm::FailStopped() {
    CutShort();
    // Half a reply is of no use to anyone.
    if (m_device.IsOpen()) {
        m_device.Purge(true, false);
    }
    return SetError(kErrTimeout);
}

void CComm::CutShort() {
    m_unsettled = m_unsettled || m_exchanging;
}

int CComm::Pause(int ms) {
    const std::chrono::milliseconds time(ms > 0 ? ms : 0);
    if (m_stop == nullptr) {
        platform::SleepMs(static_cast<uint32_t>(time.count()));
        return 0;
    }
    return m_stop->WaitFor(time) ? kStopped : 0;
}

int CComm::FailWithLineStatus() {
    // Whatever arrived is dropped with the rest of the queue.
    m_device.Purge(true, false);
    const uint32_t flags = m_device.TakeErrorFlags();
    return SetError(flags != 0 ? MapCommError(flags) : kErrTimeout);
}

int CComm::ReadLibrary(uint8_t* buffer, int length, const platform::Deadline& deadline) {
    CClSerialLibrary& library = CClSerialLibrary::Instance();
    const uint32_t wanted = length > 0 ? static_cast<uint32_t>(length) : 0;
    uint32_t received = 0;
    microseconds quiet{0};  // paused since the last byte came
    // The library is given the time that is left, a slice at a time; a
    // library that returns early with fewer bytes is asked again for the
    // rest until the deadline has passed on our own clock.
    for (;;) {
        const std::optional<uint32_t> got = library.Read(buffer + received, wanted - received,
                                                         LibrarySlice(deadline, wanted - received));
        if (!got) {
            // More than it was asked for: nothing this call says can be
            // used, and the line is not to be trusted for the rest of the
            // transfer either. The short count fails the exchange, and this
            // code says why.
            SetError(kErrIo);
            break;
        }
        const uint32_t n = *got;
        Traced(TraceDirection::kReceived, buffer + received, static_cast<int>(n));
        received += n;
        if (received >= wanted || deadline.Expired()) {
            break;
        }
        if (StopRequested()) {
            FailStopped();
            break;
        }
        if (n > 0) {
            quiet = microseconds(0);
        }
        const microseconds pause =
            std::min<microseconds>(LibraryPause(wanted - received, quiet), deadline.Remaining());
        if (m_stop != nullptr) {
            m_stop->WaitFor(pause);
        } else {
            platform::SleepUs(static_cast<uint32_t>(pause.count()));
        }
        quiet += pause;
    }
    return static_cast<int>(received);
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
