#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/camera_config.h"
#include "sim/fault_plan.h"
#include "sim/register_file.h"

namespace sim {

using SimClock = std::chrono::steady_clock;
using SimTime = SimClock::time_point;

// One byte on the line, stamped with the moment it finished arriving at the
// camera (received) or at the program (sent).
struct WireByte {
    SimTime at;
    bool fromCamera;
    uint8_t value;
};

// A frame the camera took in: the text between STX and ETX, and whether its
// two checksum digits were right.
struct ReceivedFrame {
    SimTime at;
    std::string message;
    bool checksumGood;
};

// The simulated camera: the device side of the serial protocol over a set of
// registers. It does no I/O and keeps no clock of its own: a front end hands
// it the bytes the program wrote (Receive) and collects the bytes due to the
// program (Advance), passing the current time to both. With line emulation
// on, a byte counts only once it has finished arriving, and answers leave
// one byte-time apart, all against absolute times, so a front end that wakes
// late loses nothing.
//
// Every member may be called from any thread.
class CameraCore {
public:
    static constexpr uint8_t ENQ = 0x05;
    static constexpr uint8_t ACK = 0x06;
    static constexpr uint8_t NAK = 0x15;
    static constexpr uint8_t STX = 0x02;
    static constexpr uint8_t ETX = 0x03;

    // Checks a configuration; false with a message in *error when the model,
    // the line speed, the fault text or an information text is unusable.
    static bool CheckConfig(const CameraConfig& config, std::string* error);

    // An invalid configuration (see CheckConfig) still gives a working
    // camera: the unusable parts fall back to their defaults.
    explicit CameraCore(const CameraConfig& config = {});
    CameraCore(const CameraCore&) = delete;
    CameraCore& operator=(const CameraCore&) = delete;

    int Model() const { return m_model; }
    int Baud() const { return m_baud; }

    // Replaces the faults in force, counters included; "" clears them.
    bool SetFaults(std::string_view text, std::string* error);

    // ---- Line side, for front ends ----

    // Bytes the program wrote at `now`.
    void Receive(const uint8_t* data, size_t size, SimTime now);
    // Acts on every byte that has arrived by `now` and appends the bytes due
    // to the program by then to *out.
    void Advance(SimTime now, std::vector<uint8_t>* out);
    // When Advance next has something to do; nothing while all is quiet.
    std::optional<SimTime> NextEvent() const;
    // Takes the link down: nothing more is taken in or sent.
    void DropLink();
    // True once the link is down and everything sent before has been
    // delivered; a front end then closes its side.
    bool LinkDropped() const;

    // ---- For tests ----

    // Raw register bytes by memory (0 working, 1 stored), command code (the
    // write or the read code) and register. Unknown memories or codes read
    // as zeros and are not stored. SetRaw stores into that memory only.
    RegisterBytes GetRaw(int memory, uint8_t code, uint8_t address) const;
    void SetRaw(int memory, uint8_t code, uint8_t address, const RegisterBytes& bytes);
    // The same bytes as six upper-case hex digits, as a reply carries them.
    std::string GetHex(int memory, uint8_t code, uint8_t address) const;

    // Everything received and sent, in time order.
    std::vector<WireByte> WireLog() const;
    std::vector<ReceivedFrame> Frames() const;
    void ClearRecord();

private:
    enum class State { kIdle, kText, kSum1, kSum2, kAwaitReplyAck };
    struct Timed {
        SimTime at;
        uint8_t value;
    };

    void Process(uint8_t byte, SimTime t);
    void CompleteFrame(SimTime t);
    bool Acknowledge(SimTime t);
    void Execute(const uint8_t* bytes, SimTime t);
    void ExecuteWrite(int memory, uint8_t code, uint8_t address, const RegisterBytes& data);
    RegisterBytes ExecuteRead(int memory, uint8_t code, uint8_t address);
    void SendReply(SimTime t);
    void CountExecuted();
    void GoDown();
    void Emit(uint8_t byte, SimTime t);
    uint8_t NextJunk();
    bool FactoryAccessOpen() const;
    void Measure();
    RegisterBytes MeasuredByte(uint8_t address) const;
    int WorkingByte(uint8_t code, uint8_t address) const;

    mutable std::mutex m_mutex;
    const int m_model;
    const int m_baud;
    const SimClock::duration m_byteTime;
    const int m_whiteBalanceBusyReads;
    const std::array<double, 4> m_scene;

    RegisterFile m_registers;
    FaultPlan m_faults;
    int m_executedFrames = 0;
    bool m_dropped = false;
    size_t m_junkIndex = 0;

    // Receiving.
    std::deque<Timed> m_input;
    SimTime m_lastArrival{};
    State m_state = State::kIdle;
    std::string m_text;
    uint8_t m_sumDigits[2] = {0, 0};

    // The reply of the last read, kept for repetition after NAK.
    uint8_t m_reply[10] = {};
    SimTime m_replyDeadline{};

    // Sending.
    std::deque<Timed> m_output;
    SimTime m_lastDelivery{};

    int m_whiteBalanceReadsLeft = 0;
    uint64_t m_sums[4] = {0, 0, 0, 0};  // last measurement, R GR GB B

    std::vector<WireByte> m_wire;
    std::vector<ReceivedFrame> m_frames;
};

}  // namespace sim
