#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "comm/comm.h"
#include "comm/command_message.h"
#include "comm/wire_format.h"
#include "platform/deadline.h"

// The camera's message protocol: a command message (hexadecimal text) goes out
// in a checksummed frame after an ENQ/ACK handshake; a read command is
// answered by a 10-byte reply frame that we acknowledge. The frames
// themselves are CWireFormat's business.
class CProtocol : public CComm {
public:
    static constexpr int kReplyData = CWireFormat::kReplyData;

    CResult<> OpenPort(int port, int baud);
    // A serial device by its path, at 8 data bits, no parity, one stop bit.
    CResult<> OpenDevicePort(const std::string& path, int baud);

    // Frames a message of up to 22 characters and delivers it: ENQ/ACK
    // handshake, then the frame until the camera acknowledges it.
    CResult<> DeliverMessage(std::string_view message);

    // Delivers the command message (see CCommandMessage) with the value.
    CResult<> SendCommand(RegisterMemory memory, uint8_t command, uint8_t address, int minimum,
                          int maximum, int value);

    // Sends message and waits for the reply frame: its six data characters.
    CResult<std::string> Transact(std::string_view message);

    // The register's value from a read command's reply.
    CResult<uint32_t> ReadValue(RegisterMemory memory, uint8_t command, uint8_t address,
                                int minimum, int maximum);

    // An overall limit on a run of exchanges, for scripts that must end in
    // time whatever the camera does. Once it has passed, the next step that
    // would start on the line (an ENQ, a frame, a wait for a reply or for
    // the byte after a stray one) fails with the time-out code instead, and
    // StoppedAtLimit() turns true. The step under way is finished, so no
    // frame is cut off half-way. None by default.
    void SetOverallLimit(std::optional<platform::Deadline> limit);
    bool StoppedAtLimit() const { return m_stoppedAtLimit; }

    // For asking a port whether a camera is there at all, as a search for
    // cameras does: one attempt at each stage and one send, a short wait
    // for the acknowledgement of the enquiry, and a budget for each message
    // as a whole (its delivery and its reply) that no byte stream can
    // stretch. So a port where nothing answers costs a fraction of a second
    // instead of four, and a port that chatters (a stream of ACKs, noise)
    // no more, where the hunt for a reply among stray bytes would take 16 s.
    // A camera answers a read in about a tenth of that budget at 9600 baud.
    // Off by default.
    void SetProbing(bool probing) { m_probing = probing; }
    static constexpr std::chrono::milliseconds kProbeEnqAck{250};
    static constexpr std::chrono::milliseconds kProbeBudget{300};

private:
    // Up to this many sends of one message in Transact, this many attempts at
    // each stage of DeliverMessage and this many bad replies per send.
    static constexpr int kAttempts = 4;

    enum class ReplyWait { kGot, kNextSend };

    int Attempts() const { return m_probing ? 1 : kAttempts; }
    CResult<> Opened(CResult<> opened);

    // A message's budget starts when DeliverMessage or Transact is called,
    // while probing; otherwise there is none.
    void StartBudget();
    // The budget as a limit for a read, or null.
    const platform::Deadline* Budget() const { return m_budget ? &*m_budget : nullptr; }
    // last is the failure the message met last, which a step that falls
    // short without a code of its own (a serial library's short read) fails
    // with; each step that fails leaves its own there.
    CResult<> Deliver(std::string_view message, CFailure& last);

    // True, with the time-out code as last, once the overall limit or the
    // message's budget has passed, or a stop was requested.
    bool PastLimit(CFailure& last);
    CResult<> WaitAck(std::chrono::milliseconds time, CFailure& last);
    // Fails with the first check the frame fails.
    CResult<> CheckReply(std::span<const uint8_t> frame);
    ReplyWait WaitForStx(CFailure& last);

    std::optional<platform::Deadline> m_limit;
    std::optional<platform::Deadline> m_budget;
    bool m_stoppedAtLimit = false;
    bool m_probing = false;
};
