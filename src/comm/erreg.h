#pragma once

#include <cstdint>
#include <string>

// The codes of the error register. Each has one fixed message (see
// CErreg::FormatErrorMessage); a failing call records its code and returns
// it in its CResult. Codes 7 and 27 are never recorded but keep their
// messages.
enum ErrorCode : int {
    kErrNone = 0,            // no failure yet
    kErrSoftware = 1,        // never stored; the message for a code we do not know
    kErrPortNumber = 2,      // a port number above 10
    kErrPortNotOpen = 3,     // write, read or purge with no serial port open
    kErrCannotOpen = 4,      // the port or the serial library cannot be opened
    kErrTimeout = 5,         // a read timed out with no line error
    kErrByteCount = 6,       // a write or read of no bytes or fewer
    kErrOverlap = 7,         // not recorded
    kErrPurge = 8,           // purging an open port failed
    kErrBreak = 9,           // line status: break
    kErrFrame = 10,          // line status: framing error
    kErrIo = 11,             // line status: I/O error, a device that went away
    kErrMode = 12,           // line status: unsupported mode
    kErrOverrun = 13,        // line status: character overrun
    kErrRxOver = 14,         // line status: input buffer overflow
    kErrParity = 15,         // line status: parity error
    kErrTxFull = 16,         // line status: output buffer full
    kErrNotSelected = 17,    // line status: device not selected
    kErrDeviceTimeout = 18,  // line status: device time-out
    kErrOutOfPaper = 19,     // line status: out of paper
    kErrUnexpected = 20,     // a byte other than ACK where ACK was awaited
    kErrReplySize = 21,      // a reply frame or reply data of the wrong length
    kErrNoStx = 22,          // a reply frame that does not start with STX
    kErrNoEtx = 23,          // a reply frame without ETX in its eighth byte
    kErrNotHex = 24,         // non-hexadecimal checksum or data characters
    kErrChecksum = 25,       // a reply whose checksum does not match
    kErrMessageSize = 26,    // a command message longer than 22 characters
    kErrReplyTooLong = 27,   // not recorded
};

constexpr int kErrorCodeCount = 28;

// The error register of the transport and the protocol: the last code a
// call on the line recorded, with its detail, for the tools that still word
// their failure from it. A caller learns of a failure from the CResult it
// gets, which passes the lowest layer's code on unchanged.
class CErreg {
public:
    // Stores code unless it is kErrSoftware, which names no failure of its
    // own; returns the negative of the stored code (0 when nothing has
    // failed yet). A new code drops the detail of the one before.
    int SetError(ErrorCode code);
    // The same, with the system's own words for the failure (why a library
    // would not load, why a device would not open), which the code's fixed
    // text cannot carry.
    int SetError(ErrorCode code, std::string detail);
    ErrorCode GetError() const { return static_cast<ErrorCode>(m_errorCode); }
    // Empty when the failure has none. It travels beside the message, never
    // inside it: the message's text is fixed, and the detail goes where the
    // one showing the message has room for more (a box's details, the line
    // after the message).
    const std::string& GetErrorDetail() const { return m_detail; }

    // "ERROR - " and the text of the stored code, exactly.
    void GetErrorMessage(std::string& text) const;
    // Any number outside the codes gets kErrSoftware's text.
    static void FormatErrorMessage(int code, std::string& text);

private:
    int32_t m_errorCode = kErrNone;
    std::string m_detail;
};
