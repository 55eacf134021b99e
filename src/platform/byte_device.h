#pragma once

#include <cstdint>
#include <string>

#include "platform/deadline.h"
#include "platform/result.h"
#include "platform/stop_request.h"

namespace platform {

// A device that carries the camera's serial bytes as a stream: a serial port
// on this machine, or one a server offers over the network. The transport
// moves bytes through this and never needs to know which it has; opening and
// setting up the line are the concrete device's own business.
//
// Nothing blocks underneath: waits sleep in poll() until bytes, a failure,
// the deadline or a stop request, so a silent line never spins the CPU.
class ByteDevice {
public:
    enum class Wait {
        kReady,     // bytes are waiting, or the call was interrupted
        kTimedOut,  // the deadline passed
        kFailed,    // the device hung up or failed; kCeIoe is pending
        kStopped,   // a stop was requested
    };

    // Why a read or a write moved nothing.
    enum class Fault {
        kFailed,   // the device failed or hung up; kCeIoe is pending
        kStopped,  // a stop was requested before the first byte went out
    };
    // The count of bytes moved, or why none were.
    using Moved = CResultOf<int, Fault>;

    ByteDevice() = default;
    virtual ~ByteDevice() = default;
    ByteDevice(const ByteDevice&) = delete;
    ByteDevice& operator=(const ByteDevice&) = delete;

    virtual void Close() = 0;
    // Lets go of the device without a word to it: for a process that
    // inherited it from the one that opened it (a fork), whose line it
    // still is.
    virtual void Abandon() = 0;
    virtual bool IsOpen() const = 0;

    // Discards what waits in the receive and/or transmit queue.
    virtual bool Purge(bool receive, bool transmit) = 0;

    // Writes up to length bytes, waiting until the deadline at most. Gives
    // the count written (short when the deadline passed), or kFailed when
    // the device failed or hung up. A stop ends only a write that has to
    // wait before its first byte (kStopped): once a byte is out the rest
    // follows, so no frame goes out in part.
    virtual Moved Write(const uint8_t* data, int length, const Deadline& deadline,
                        const StopRequest* stop) = 0;

    // Takes whatever bytes are waiting, up to length, without waiting.
    // Gives the count (0 when nothing waits) or kFailed when the device
    // failed. A line that hung up may also read as 0; WaitReadable tells
    // the two apart.
    virtual Moved ReadAvailable(uint8_t* data, int length) = 0;

    // Waits until bytes are waiting, the device failed or hung up, the
    // deadline passed or a stop is requested.
    virtual Wait WaitReadable(const Deadline& deadline, const StopRequest* stop) = 0;

    // Reads and clears the line-error flags (CommErrorFlag) gathered since
    // the last call.
    virtual uint32_t TakeErrorFlags() = 0;

    // Why the device stopped carrying bytes, in plain words, where the
    // error flags cannot say it ("the server closed the connection");
    // empty while it works or when there is nothing to add.
    virtual std::string LineError() const { return {}; }
};

}  // namespace platform
