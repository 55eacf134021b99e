#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "comm/erreg.h"
#include "comm/result.h"
#include "platform/deadline.h"
#include "platform/stop_request.h"
#include "platform/time_base.h"

// One way of reaching the camera's serial control channel: a byte stream
// (a serial port here, one served over the network) or a frame grabber's
// Camera Link serial library. The connection (CComm) owns the one it has
// opened and keeps the rules every line shares: error codes, tracing,
// settling a line after a message cut short. A line only moves bytes, in
// its own way of timing them.
class CLine {
public:
    enum class TraceDirection { kSent, kReceived };
    using TraceSink = std::function<void(TraceDirection, const uint8_t*, int)>;

    // What a transfer needs of the connection it runs for.
    struct Context {
        const platform::TimeBase& time;
        const platform::StopRequest* stop;
        // Every byte moved, as it moves.
        const TraceSink& trace;

        bool StopRequested() const { return stop != nullptr && stop->Requested(); }
    };

    // What a transfer did.
    struct Moved {
        explicit Moved(int count = 0, ErrorCode error = kErrNone, bool stopped = false,
                       std::string detail = {})
            : count(count), error(error), stopped(stopped), detail(std::move(detail)) {}

        int count = 0;  // bytes moved
        // Why it fell short, if it did: the transfer then fails with this
        // code. A serial library's short read has none to tell.
        ErrorCode error = kErrNone;
        // A stop request ended it. After bytes of a message went out the
        // camera may still answer, so the line must be settled.
        bool stopped = false;
        // What the code alone cannot say, for the code's detail.
        std::string detail;
    };

    CLine() = default;
    virtual ~CLine() = default;
    CLine(const CLine&) = delete;
    CLine& operator=(const CLine&) = delete;

    // Whether bytes can move at all: a library whose board did not open
    // has no line, though it is loaded.
    virtual bool IsOpen() const = 0;

    // A serial port gets length x perByte for the whole transfer, a serial
    // library perByte per call, as the boards' libraries take it. A stop
    // request ends a write only while none of its bytes has gone out, so no
    // frame is ever sent in part.
    virtual Moved Write(const uint8_t* buffer, int length, std::chrono::milliseconds perByte,
                        const Context& context) = 0;
    // A wait that spans several reads passes its own deadline as limit; the
    // read then ends by that deadline at the latest.
    virtual Moved Read(uint8_t* buffer, int length, std::chrono::milliseconds perByte,
                       const platform::Deadline* limit, const Context& context) = 0;
    // Fails with the code a purge records.
    virtual CResult<> Purge(bool receive, bool transmit) = 0;

    // For settling: drops what has arrived, and tells whether a byte comes
    // before quiet ends.
    virtual void DiscardReceived() = 0;
    virtual bool HeardBefore(const platform::Deadline& quiet, const Context& context) = 0;

    // Leaves the line as the next program to open it wants to find it.
    virtual void Close() = 0;
    // Lets go without a byte on the line or a call to the board's library,
    // for a process that inherited the line from the one that opened it.
    virtual void Abandon() = 0;
};
