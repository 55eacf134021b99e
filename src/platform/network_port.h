#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_device.h"
#include "platform/deadline.h"
#include "platform/open_failure.h"
#include "platform/result.h"
#include "platform/serial_device.h"
#include "platform/stop_request.h"

namespace platform {

// A serial port served over the network, as a terminal server or ser2net
// serves one: either raw TCP, where the bytes on the socket are the bytes on
// the line, or Telnet with the COM-PORT-OPTION (RFC 2217), which also
// carries the line settings, purges and line-error notifications.
//
// Its calls mirror SerialDevice's, so the transport drives either one the
// same way. Everything is non-blocking underneath; every wait goes through
// poll() beside the stop request's descriptor.
class NetworkPort final : public ByteDevice {
public:
    enum class Kind { kRfc2217, kRawTcp };

    struct Address {
        Kind kind = Kind::kRawTcp;
        std::string host;  // without the brackets of an IPv6 address
        uint16_t port = 0;
        // "HOST:PORT", an IPv6 host in brackets: for messages.
        std::string Text() const;
    };

    // Whether text names a network port rather than a device:
    // "rfc2217://", "tcp://" or "socket://" in any case.
    static bool IsNetworkName(std::string_view text);
    // "rfc2217://HOST:PORT", "tcp://HOST:PORT" or "socket://HOST:PORT" (the
    // last two both raw TCP), an IPv6 host in brackets. Fails with why not
    // in plain words when text is not one.
    static CResultOf<Address, std::string> Parse(std::string_view text);

    NetworkPort() = default;
    ~NetworkPort() override;

    // Connects within the sooner of deadline and three seconds. False when
    // it cannot; OpenError() then says why naming the address, and
    // OpenStopped() whether a stop request ended it. The host's name is
    // looked up before the wait starts, by the system's resolver, whose own
    // limits apply to that part.
    CResultOf<void, OpenFailure> Open(const Address& address, const Deadline& deadline,
                                      const StopRequest* stop = nullptr);
    void Close() override;
    // Lets go of the connection without a word to the server: for a
    // process that inherited it through a fork.
    void Abandon() override;
    bool IsOpen() const override { return m_fd >= 0; }

    // Over RFC 2217 asks the server for the line settings, no flow control
    // and DTR and RTS on, and waits briefly for its answers: false when it
    // refuses one or does not answer. Raw TCP has nothing to set.
    bool Configure(const SerialDevice::LineSettings& settings);

    // Drops what waits here unread, and over RFC 2217 asks the server to
    // purge its queues too (without waiting for its answer).
    bool Purge(bool receive, bool transmit) override;

    // As SerialDevice::Write; the count is of data bytes, whatever Telnet
    // adds on the wire.
    int Write(const uint8_t* data, int length, const Deadline& deadline,
              const StopRequest* stop = nullptr) override;

    // As SerialDevice::ReadAvailable: the line's bytes only, Telnet's
    // commands taken out and answered. -1 once the connection failed or
    // the server closed it.
    int ReadAvailable(uint8_t* data, int length) override;

    // As SerialDevice::WaitReadable. Telnet negotiation alone is not data,
    // so it does not end the wait.
    Wait WaitReadable(const Deadline& deadline, const StopRequest* stop = nullptr) override;

    // Line-error flags since the last call: what the server notified of
    // the line, and kCeIoe once the connection failed.
    uint32_t TakeErrorFlags() override;

    // Why the connection ended, in plain words; empty while it holds.
    std::string LineError() const override { return m_lineError; }

private:
    // RFC 1143's states of one side of one option (without its queue: we
    // never change our mind while a request is out).
    enum class OptionState : uint8_t { kNo, kYes, kWantNo, kWantYes };
    enum class RxState : uint8_t { kData, kCr, kIac, kOption, kSub, kSubIac };

    struct Answer {
        uint8_t code;
        std::vector<uint8_t> value;
    };

    void Reset();
    bool Telnet() const { return m_kind == Kind::kRfc2217; }
    // Reads what the socket holds without waiting; false once it failed.
    bool Pump();
    void Fail(const std::string& why);
    // Waits for the socket (readable, or writable while output is queued)
    // until the deadline or a stop; drains it. kReady when the socket had
    // something, whatever it was.
    Wait Service(const Deadline& deadline, const StopRequest* stop);
    void Decode(const uint8_t* bytes, int count);
    void OnCommand(uint8_t verb, uint8_t option);
    void OnSubnegotiation();
    // Queues bytes for the server and sends what the socket takes now.
    void SendControl(std::initializer_list<uint8_t> bytes);
    void SendComPort(uint8_t code, const std::vector<uint8_t>& value);
    // Sends queued output without waiting; false when the socket failed.
    bool Flush();
    // Sends data from sent on, without waiting, until all size bytes are
    // out or the socket takes no more; sent says how far it got. False,
    // with the line failed, when the connection is gone.
    bool SendFrom(const uint8_t* data, size_t size, size_t& sent);
    bool BinaryIn() const { return m_him[0] != OptionState::kNo; }
    bool BinaryOut() const { return m_us[0] != OptionState::kNo; }
    bool WaitForComPort(const Deadline& deadline);

    int m_fd = -1;
    Kind m_kind = Kind::kRawTcp;
    bool m_failed = false;
    std::string m_lineError;
    uint32_t m_pendingFlags = 0;

    // Line bytes taken off the socket and not yet read.
    std::vector<uint8_t> m_in;
    // Bytes for the socket that it has not taken yet: Telnet answers, and
    // the second half of an escaped byte cut off by a deadline.
    std::vector<uint8_t> m_out;

    RxState m_rx = RxState::kData;
    uint8_t m_verb = 0;
    std::vector<uint8_t> m_sub;
    std::array<OptionState, 256> m_us{};
    std::array<OptionState, 256> m_him{};
    std::vector<Answer> m_answers;
};

}  // namespace platform
