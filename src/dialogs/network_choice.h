#pragma once

#include <string>

// A serial port that ser2net (or a terminal server like it) serves over the
// network, as the connection dialog takes it: the host and TCP port the
// operator typed and how the server speaks. Checks what was typed and gives
// the name the session opens ("rfc2217://HOST:PORT" or "tcp://HOST:PORT").
// No widgets, so the rules are tested without a dialog.
class CNetworkChoice {
public:
    enum class Kind {
        // Telnet's COM port control: the program sets the speed and framing.
        kRfc2217,
        // Bytes as they are: the server's own speed and framing hold.
        kRawTcp,
    };

    // Which field a refusal is about, so the dialog can put the cursor there.
    enum class Field { kNone, kHost, kPort };

    std::string host;
    std::string port;  // as typed, so that what is no number can be told
    Kind kind = Kind::kRfc2217;

    // The name the session opens, an IPv6 address in brackets; empty when
    // the fields name no port, with problem saying why in the operator's
    // words and field naming where.
    std::string DeviceName(std::string& problem, Field& field) const;

    // The host without the blanks around it or the brackets an IPv6 address
    // may have been typed with; the port as a number, 0 when it is none.
    std::string Host() const;
    int PortNumber() const;

    // The scheme's spelling of kind, as the preferences keep it, and back;
    // anything unknown is RFC 2217.
    static const char* KindName(Kind kind);
    static Kind KindNamed(const std::string& name);
};
