#include "comm/protocol.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/deadline.h"

namespace {

constexpr int kEnqAckMs = 1000;
constexpr int kFrameAckMs = 3000;
constexpr int kWriteMsPerByte = 1000;
constexpr int kReplyFirstByteMs = 4000;
constexpr int kReplyRestMsPerByte = 1000;
constexpr int kReplyHuntMs = 4 * kReplyFirstByteMs;

bool IsHexDigit(uint8_t c) {
    return std::isxdigit(c) != 0;
}

}  // namespace

int CProtocol::OpenPort(int port, int baud) {
    return Open(port, baud, 8, 0, 0);
}

uint8_t CProtocol::Checksum(const uint8_t* bytes, int count) {
    unsigned sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += bytes[i];
    }
    return static_cast<uint8_t>(255u - (sum & 0xFFu));
}

int CProtocol::HexToInt(const char* text, int digits) {
    // No validation: callers check the characters first.
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int digit = std::isdigit(c) ? c - '0' : std::toupper(c) - 55;
        value = value * 16 + digit;
    }
    return value;
}

int CProtocol::AdjustByteOrder(uint8_t command, int minimum, int maximum, int value) {
    // Only the 01/81 commands carry their value most significant byte first,
    // left-aligned in as many bytes as the register's range needs.
    if (command != 0x01 && command != 0x81) {
        return value;
    }
    const unsigned lo = static_cast<unsigned>(minimum);
    const unsigned hi = static_cast<unsigned>(maximum);
    const unsigned v = static_cast<unsigned>(value);
    if (((lo | hi) & 0x00FF0000u) != 0) {
        return static_cast<int>((v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu));
    }
    if (((lo | hi) & 0x0000FF00u) != 0) {
        return static_cast<int>(((v & 0xFFu) << 8) | ((v >> 8) & 0xFFu));
    }
    return value;
}

int CProtocol::WaitAck(int ms) {
    uint8_t byte = 0;
    if (Read(&byte, 1, ms) == 1) {
        return byte == ACK ? 0 : SetError(kErrUnexpected);
    }
    return SetError(kErrKeep);
}

int CProtocol::DeliverMessage(std::string_view message) {
    if (message.size() > static_cast<size_t>(kMaxMessage)) {
        return SetError(kErrMessageSize);
    }
    // A stale reply or half a frame from an earlier exchange must not be taken
    // for this one's answer. On the library path there is no queue to purge.
    Purge(kPurgeTxClear | kPurgeRxClear);

    uint8_t frame[kMaxMessage + 4];
    const int length = static_cast<int>(message.size()) + 4;
    frame[0] = STX;
    std::memcpy(frame + 1, message.data(), message.size());
    frame[message.size() + 1] = ETX;
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X",
                  Checksum(frame, static_cast<int>(message.size()) + 2));
    frame[message.size() + 2] = static_cast<uint8_t>(digits[0]);
    frame[message.size() + 3] = static_cast<uint8_t>(digits[1]);

    bool ready = false;
    for (int attempt = 0; attempt < kAttempts && !ready; ++attempt) {
        const uint8_t enq = ENQ;
        ready = Write(&enq, 1, kWriteMsPerByte) == 1 && WaitAck(kEnqAckMs) == 0;
    }
    if (!ready) {
        return SetError(kErrKeep);
    }
    // The handshake is not repeated between frame attempts.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (Write(frame, length, kWriteMsPerByte) == length && WaitAck(kFrameAckMs) == 0) {
            return 0;
        }
    }
    return SetError(kErrKeep);
}

char* CProtocol::FormatCommand(char* out, uint8_t memory, uint8_t fixed, uint8_t command,
                               uint8_t address, int minimum, int maximum, int value) {
    std::snprintf(out, 9, "%02X%02X%02X%02X", memory, fixed, command, address);
    int v = AdjustByteOrder(command, minimum, maximum, value);
    for (int i = 0; i < 3; ++i) {
        std::snprintf(out + 8 + 2 * i, 3, "%02X", static_cast<unsigned>(v) & 0xFFu);
        v /= 256;
    }
    return out;
}

int CProtocol::SendCommand(uint8_t memory, uint8_t fixed, uint8_t command, uint8_t address,
                           int minimum, int maximum, int value) {
    char message[kCommandLength + 1];
    FormatCommand(message, memory, fixed, command, address, minimum, maximum, value);
    return DeliverMessage(message);
}

int CProtocol::CheckReply(const uint8_t* frame, int length) {
    if (length != kReplyLength) {
        return SetError(kErrReplySize);
    }
    if (frame[0] != STX) {
        return SetError(kErrNoStx);
    }
    if (frame[7] != ETX) {
        return SetError(kErrNoEtx);
    }
    if (!IsHexDigit(frame[8]) || !IsHexDigit(frame[9])) {
        return SetError(kErrNotHex);
    }
    const int sent = HexToInt(reinterpret_cast<const char*>(frame + 8), 2) & 0xFF;
    if (Checksum(frame, 8) != sent) {
        return SetError(kErrChecksum);
    }
    return 0;
}

// Waits for the STX that starts a reply, discarding anything else.
//
// Each read waits up to 4 s for one byte, as the camera may take that long to
// start a reply, and a stray byte is discarded before the next read. Two
// bounds keep a bad line from holding the program for ever: a read that
// fails in any way (time-out, a line error on a serial port, a short count
// from a serial library) ends the wait for this send, and stray bytes are
// discarded for at most 16 s in all. So one wait takes at most 16 s, one
// send at most 4 x (16 s + 9 s) after its delivery, and Transact ends after
// at most four sends.
CProtocol::ReplyWait CProtocol::WaitForStx() {
    const platform::Deadline hunt(kReplyHuntMs);
    for (;;) {
        if (hunt.Expired()) {
            SetError(kErrTimeout);
            return ReplyWait::kNextSend;
        }
        uint8_t byte = 0;
        if (Read(&byte, 1, kReplyFirstByteMs, &hunt) != 1) {
            return ReplyWait::kNextSend;
        }
        if (byte == STX) {
            return ReplyWait::kGot;
        }
    }
}

int CProtocol::Transact(std::string_view message, char* reply) {
    // reply may share the message's buffer, so keep our own copy.
    const std::string text(message);
    for (int send = 0; send < kAttempts; ++send) {
        if (DeliverMessage(text) < 0) {
            return SetError(kErrKeep);
        }
        int badReplies = 0;
        while (badReplies < kAttempts) {
            if (WaitForStx() == ReplyWait::kNextSend) {
                break;
            }
            uint8_t frame[kReplyLength];
            frame[0] = STX;
            if (Read(frame + 1, kReplyLength - 1, kReplyRestMsPerByte) != kReplyLength - 1) {
                break;
            }
            if (CheckReply(frame, kReplyLength) < 0) {
                const uint8_t nak = NAK;
                Write(&nak, 1, kWriteMsPerByte);
                ++badReplies;
                continue;
            }
            const uint8_t ack = ACK;
            if (Write(&ack, 1, kWriteMsPerByte) != 1) {
                ++badReplies;
                continue;
            }
            std::memcpy(reply, frame + 1, kReplyData);
            reply[kReplyData] = '\0';
            return kReplyData;
        }
    }
    return SetError(kErrKeep);
}

int CProtocol::ReadValue(uint8_t memory, uint8_t fixed, uint8_t command, uint8_t address,
                         int minimum, int maximum, uint32_t* value) {
    *value = 0;
    char buffer[kCommandLength + 1];
    FormatCommand(buffer, memory, fixed, command, address, minimum, maximum, 0);
    const int result = Transact(buffer, buffer);
    if (result < 0) {
        return SetError(kErrKeep);
    }
    if (result != kReplyData) {
        return SetError(kErrReplySize);
    }
    for (int i = 0; i < kReplyData; ++i) {
        if (!IsHexDigit(static_cast<uint8_t>(buffer[i]))) {
            return SetError(kErrNotHex);
        }
    }
    // The first pair is the least significant byte.
    const int raw =
        HexToInt(buffer, 2) + HexToInt(buffer + 2, 2) * 256 + HexToInt(buffer + 4, 2) * 65536;
    *value = static_cast<uint32_t>(AdjustByteOrder(command, minimum, maximum, raw));
    return 0;
}
