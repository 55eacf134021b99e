#pragma once

#include <cmath>
#include <cstdint>

// The longest a camera exchange may take, from the protocol's own time-outs
// and retries: the figure against which the fuzz targets and the fault soak
// hold every exchange, whatever the camera does.
//
// Every wait of the program is a Deadline of its own, scaled for tests and
// rounded up to whole milliseconds (never below 1), so the bound adds the
// waits up one by one the same way, plus a margin per wait for the
// scheduler on a busy machine.
namespace bound {

// Protocol milliseconds, as the protocol's table of time-outs gives them.
inline constexpr uint32_t kWritePerByteMs = 1000;
inline constexpr uint32_t kEnqAckMs = 1000;
inline constexpr uint32_t kFrameAckMs = 3000;
inline constexpr uint32_t kReplyHuntMs = 16000;  // stray bytes before STX, in all
inline constexpr uint32_t kReplyRestMs = 9000;   // the nine bytes after STX
inline constexpr int kAttempts = 4;              // per stage, per send, sends

struct Clock {
    double scale = 1.0;     // the test time scale in force
    double marginMs = 5.0;  // added to every wait
};

// One wait as the program times it, in real milliseconds.
inline double Wait(const Clock& clock, uint32_t protocolMs) {
    if (protocolMs == 0) {
        return 0;
    }
    const double scaled = clock.scale == 1.0 ? protocolMs : std::ceil(protocolMs * clock.scale);
    return (scaled < 1 ? 1 : scaled) + clock.marginMs;
}

// DeliverMessage of a message of `length` characters: four ENQ attempts and
// four frame attempts, each a write and a wait for the acknowledgement.
inline double DeliverMs(const Clock& clock, int length) {
    const double enq = Wait(clock, kWritePerByteMs) + Wait(clock, kEnqAckMs);
    const double frame = Wait(clock, (length + 4) * kWritePerByteMs) + Wait(clock, kFrameAckMs);
    return kAttempts * enq + kAttempts * frame;
}

// Transact: four sends, each a delivery and up to four replies waited for,
// read and answered with NAK or ACK.
inline double TransactMs(const Clock& clock, int length) {
    const double reply =
        Wait(clock, kReplyHuntMs) + Wait(clock, kReplyRestMs) + Wait(clock, kWritePerByteMs);
    return kAttempts * (DeliverMs(clock, length) + kAttempts * reply);
}

}  // namespace bound
