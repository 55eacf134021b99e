#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include <memory>
#include <optional>

#include "comm/line.h"
#include "comm/result.h"
#include "platform/deadline.h"
#include "platform/stop_request.h"
#include "platform/time_base.h"

// Moves bytes between the program and the camera's serial control channel,
// over a serial port (COM1..COM10, mapped to device files) or over a frame
// grabber's Camera Link serial library: the line it opened last (see
// CLine), which it owns until it closes.
class CComm {
public:
    // Purge flags, in their classic values.
    static constexpr uint32_t kPurgeTxAbort = 0x0001;
    static constexpr uint32_t kPurgeRxAbort = 0x0002;
    static constexpr uint32_t kPurgeTxClear = 0x0004;
    static constexpr uint32_t kPurgeRxClear = 0x0008;

    static constexpr int kMaxPort = 10;

    using TraceDirection = CLine::TraceDirection;
    using TraceSink = CLine::TraceSink;
    // Board notices ("Board Open Error" and its warning) are the operator's
    // business; the transport hands them to whoever shows them.
    enum class NoticeKind { kError, kWarning };
    using NoticeSink = std::function<void(NoticeKind, const char* text, const char* caption)>;

    CComm() = default;
    ~CComm();
    CComm(const CComm&) = delete;
    CComm& operator=(const CComm&) = delete;

    // Stop bits and parity in the device-control-block encodings (0 = one stop
    // bit, 0 = no parity).
    CResult<> Open(int port, int baud, uint8_t byteSize, uint8_t stopBits, uint8_t parity);
    // The same for a serial device named by its path rather than a COM
    // number, as tools that are told a device take it; the port number is
    // then 0.
    CResult<> OpenDevice(const std::string& path, int baud, uint8_t byteSize, uint8_t stopBits,
                         uint8_t parity);
    CResult<> OpenLibrary(const std::string& fileName);
    void Close();
    // Lets go of the line without a byte on it or a call to the board's
    // library, for a process that inherited the connection from the one
    // that opened it (a fork): the line is still that one's.
    void Abandon();
    CResult<> Purge(uint32_t flags);
    // The count of bytes moved. A serial port gets length x perByte for the
    // whole transfer, a serial library perByte per call, as the boards'
    // libraries take it; a negative time counts as none. A transfer cut
    // short fails with the code that says why, except a serial library's
    // short read, which has none to tell: it gives its short count (see
    // CLibraryLine::Read).
    //
    // A stop request ends a write only while none of its bytes has gone
    // out, so no frame is ever sent in part; it ends a read at once. Either
    // then fails with the time-out code, and StopRequested() tells why.
    CResult<int> Write(const uint8_t* buffer, int length, std::chrono::milliseconds perByte);
    // A wait that spans several reads passes its own deadline as limit; the
    // read then ends by that deadline at the latest.
    CResult<int> Read(uint8_t* buffer, int length, std::chrono::milliseconds perByte,
                      const platform::Deadline* limit = nullptr);
    // Waits time (real time, never scaled) without touching the line, as
    // the camera needs between some steps; fails only as stopped, when a
    // stop request cut it short. A negative time counts as none.
    CResult<> Pause(std::chrono::milliseconds time);
    static ErrorCode MapCommError(uint32_t flags);

    int GetPortNumber() const { return m_portNumber; }
    int GetBaudRate() const { return m_baudRate; }
    bool IsComOpen() const { return m_line != nullptr && !m_onLibrary && m_line->IsOpen(); }
    // The last open of a device failed because another program holds it.
    bool PortHeldByOther() const { return m_openBusy; }
    bool IsLibraryOpen() const { return m_line != nullptr && m_onLibrary && m_line->IsOpen(); }

    // Every byte this connection moves, on the thread the transfer runs
    // on; empty for none.
    void SetTraceSink(TraceSink sink) { m_trace = std::move(sink); }
    // Who hears what a board says as its library opens; empty for none.
    void SetNoticeSink(NoticeSink sink) { m_notice = std::move(sink); }

    // Where this connection's waits read the time and how long its
    // time-outs last (tests shorten them); the real clock until set. The
    // time base must outlive the connection.
    void SetTimeBase(const platform::TimeBase& time) { m_time = &time; }
    const platform::TimeBase& Time() const { return *m_time; }

    // Every wait of this connection watches stop beside its deadline and
    // ends within a few milliseconds of a request (a Camera Link library's
    // read within one short slice of its time). Whoever owns the request
    // clears it before the work it may stop, and keeps it alive as long as
    // the connection; null for none.
    void SetStopRequest(const platform::StopRequest* stop) { m_stop = stop; }

    // The sooner end of connecting to a network port, beside its own 3 s:
    // a script's limit on its whole work; none for none.
    void SetConnectLimit(std::optional<platform::Deadline> limit) { m_connectLimit = limit; }
    bool StopRequested() const { return m_stop != nullptr && m_stop->Requested(); }

protected:
    // A stop ended a message after some of it went out: the camera may
    // still be answering it. The next message (or closing) settles the
    // line first: see Settle().
    void CutShort();

private:
    // After a message cut short, the camera may still send what it owed
    // it, an acknowledgement or a reply, and a purge at the start of the
    // next message would not catch what comes after it; a stray ACK would
    // then answer the next handshake. So what arrives is discarded until
    // the line has been quiet for kSettleQuiet (a reply at 9600 baud takes
    // about 10 ms), for kSettleMost at most: a line that streams bytes
    // never falls quiet. A stop still ends within 0.1 s.
    static constexpr std::chrono::milliseconds kSettleQuiet{50};
    static constexpr std::chrono::milliseconds kSettleMost{100};
    void Settle();

    CResult<> OpenPath(const std::string& path, int port, int baud, uint8_t byteSize,
                       uint8_t stopBits, uint8_t parity);
    // A port a server offers over the network (see platform::NetworkPort).
    CResult<> OpenNetwork(const std::string& name, int baud, uint8_t byteSize, uint8_t stopBits,
                          uint8_t parity);
    // A host that does not answer a connection within this is not there.
    static constexpr std::chrono::seconds kConnectMost{3};
    // Takes the line the transfer ended on and gives what the caller
    // returns: the count, or the failure the line's code says.
    CResult<int> Finish(const CLine::Moved& moved);
    CLine::Context LineContext() const { return CLine::Context{*m_time, m_stop, m_trace}; }
    bool HasLine() const { return m_line != nullptr && m_line->IsOpen(); }

    int32_t m_portNumber = 0;
    int32_t m_baudRate = 0;
    std::unique_ptr<CLine> m_line;
    bool m_onLibrary = false;
    bool m_openBusy = false;
    const platform::TimeBase* m_time = &platform::TimeBase::Real();
    const platform::StopRequest* m_stop = nullptr;
    std::optional<platform::Deadline> m_connectLimit;
    TraceSink m_trace;
    NoticeSink m_notice;
    // Bytes of the message under way have gone out since its purge.
    bool m_exchanging = false;
    // A stop cut a message short; the line is settled before the next.
    bool m_unsettled = false;
};
