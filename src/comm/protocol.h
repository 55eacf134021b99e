#pragma once

#include <cstdint>
#include <string_view>

#include "comm/comm.h"

// The camera's message protocol: a command message (hexadecimal text) goes out
// in a checksummed frame after an ENQ/ACK handshake; a read command is
// answered by a 10-byte reply frame that we acknowledge.
class CProtocol : public CComm {
public:
    static constexpr uint8_t ENQ = 0x05;
    static constexpr uint8_t ACK = 0x06;
    static constexpr uint8_t NAK = 0x15;
    static constexpr uint8_t STX = 0x02;
    static constexpr uint8_t ETX = 0x03;

    static constexpr int kMaxMessage = 22;   // characters of a command message
    static constexpr int kReplyLength = 10;  // bytes of a reply frame
    static constexpr int kReplyData = 6;     // data characters in a reply
    static constexpr int kCommandLength = 14;

    // Up to this many sends of one message in Transact, this many attempts at
    // each stage of DeliverMessage and this many bad replies per send.
    static constexpr int kAttempts = 4;

    int OpenPort(int port, int baud);

    static uint8_t Checksum(const uint8_t* bytes, int count);
    static int HexToInt(const char* text, int digits);
    static int AdjustByteOrder(uint8_t command, int minimum, int maximum, int value);

    int WaitAck(int ms);
    int DeliverMessage(std::string_view message);

    // out must hold kCommandLength + 1 characters.
    static char* FormatCommand(char* out, uint8_t memory, uint8_t fixed, uint8_t command,
                               uint8_t address, int minimum, int maximum, int value);
    int SendCommand(uint8_t memory, uint8_t fixed, uint8_t command, uint8_t address, int minimum,
                    int maximum, int value);

    int CheckReply(const uint8_t* frame, int length);

    // Sends message and waits for the reply frame. reply receives the six
    // data characters and a terminator (7 characters in all); it may be the
    // message's own buffer. Returns 6 or a negative code.
    int Transact(std::string_view message, char* reply);

    int ReadValue(uint8_t memory, uint8_t fixed, uint8_t command, uint8_t address, int minimum,
                  int maximum, uint32_t* value);

private:
    enum class ReplyWait { kGot, kNextSend };
    ReplyWait WaitForStx();
};
