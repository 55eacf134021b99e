#pragma once

#include <cstdint>
#include <string>

#include "platform/byte_device.h"
#include "platform/deadline.h"
#include "platform/open_failure.h"
#include "platform/result.h"
#include "platform/stop_request.h"

namespace platform {

// Line-error flags in the bit values the camera protocol layer maps to its
// error codes (the classic comm-error flag values).
enum CommErrorFlag : uint32_t {
    kCeRxOver = 0x0001,
    kCeOverrun = 0x0002,
    kCeRxParity = 0x0004,
    kCeFrame = 0x0008,
    kCeBreak = 0x0010,
    kCeTxFull = 0x0100,
    kCePto = 0x0200,
    kCeIoe = 0x0400,
    kCeDns = 0x0800,
    kCeOop = 0x1000,
    kCeMode = 0x8000,
};

// One serial device opened through termios. Everything is non-blocking
// underneath; waits go through poll() so a silent line never spins the CPU,
// and a line that hung up ends every wait at once instead of making poll()
// return at once for ever.
class SerialDevice final : public ByteDevice {
public:
    // Stop bits and parity take the classic device-control-block encodings:
    // stop bits 0 = one, 1 = one and a half, 2 = two; parity 0 = none, 1 = odd,
    // 2 = even, 3 = mark, 4 = space.
    struct LineSettings {
        int baud = 9600;
        int byteSize = 8;
        int stopBits = 0;
        int parity = 0;
    };

    SerialDevice() = default;
    ~SerialDevice() override;

    // Opens the device for exclusive use while we hold it: a lock on the
    // device keeps out every program that takes one (ours, as root too),
    // and the terminal's exclusive-use flag every other program of a
    // normal user; only root can still open it without a lock. When it
    // cannot be opened, the failure says why in a sentence naming the
    // device (missing, no permission and the group that grants it, in use
    // by another program), and is kBusy when only another program's hold
    // on the device is in the way, so that waiting for it may help.
    CResultOf<void, OpenFailure> Open(const std::string& path);
    void Close() override;
    // Lets go of the device without a word to it or its driver: for a
    // process that inherited it from the one that opened it (a fork),
    // whose line it still is. The lock and the exclusive-use flag belong to
    // the open device both processes share, so they stay that one's.
    void Abandon() override;
    bool IsOpen() const override { return m_fd >= 0; }

    // Applies the line settings in raw mode with DTR and RTS held on and no
    // flow control. False when the driver refuses the settings.
    bool Configure(const LineSettings& settings);

    // Discards what waits in the receive and/or transmit queue.
    bool Purge(bool receive, bool transmit) override;

    // Writes up to length bytes, waiting until the deadline at most. Returns
    // the count written (short when the deadline passed), or -1 when the
    // device failed or hung up. A stop ends only a write that has to wait
    // before its first byte (kWriteStopped): once a byte is out the rest
    // follows, so no frame goes out in part.
    int Write(const uint8_t* data, int length, const Deadline& deadline,
              const StopRequest* stop = nullptr) override;

    // Takes whatever bytes are waiting, up to length, without waiting. Returns
    // the count (0 when nothing waits) or -1 when the device failed. A line
    // that hung up may also read as 0; WaitReadable tells the two apart.
    int ReadAvailable(uint8_t* data, int length) override;

    // Waits until bytes are waiting, the device failed or hung up, the
    // deadline passed or a stop is requested.
    Wait WaitReadable(const Deadline& deadline, const StopRequest* stop = nullptr) override;

    // Reads and clears the line-error flags gathered since the last call:
    // the driver's error counters where it keeps them, and kCeIoe after a
    // failed read or write (a device that went away).
    uint32_t TakeErrorFlags() override;

private:
    struct Counters {
        uint32_t frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    };
    bool ReadCounters(Counters& out) const;

    // Why path would not open.
    static OpenFailure Refuse(const std::string& path, int error, bool notTerminal, bool locked);

    int m_fd = -1;
    uint32_t m_pendingFlags = 0;
    bool m_haveCounters = false;
    Counters m_counters;
};

}  // namespace platform
