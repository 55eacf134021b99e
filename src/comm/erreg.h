#pragma once

#include <string>

// The codes a call on the line fails with. Each has one fixed message (see
// FormatErrorMessage); a failing call returns its code in its CResult.
// Codes 7 and 27 are never returned but keep their messages.
enum ErrorCode : int {
    kErrNone = 0,            // no failure
    kErrSoftware = 1,        // never returned; the message for a code we do not know
    kErrPortNumber = 2,      // a port number above 10
    kErrPortNotOpen = 3,     // write, read or purge with no serial port open
    kErrCannotOpen = 4,      // the port or the serial library cannot be opened
    kErrTimeout = 5,         // a read timed out with no line error
    kErrByteCount = 6,       // a write or read of no bytes or fewer
    kErrOverlap = 7,         // never returned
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
    kErrReplyTooLong = 27,   // never returned
};

constexpr int kErrorCodeCount = 28;

// "ERROR - " and the text of code, exactly. Any number outside the codes
// gets kErrSoftware's text.
void FormatErrorMessage(int code, std::string& text);
