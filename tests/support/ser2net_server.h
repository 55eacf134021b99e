#pragma once

// ser2net serving one serial device (a real one, or the pseudo-terminal of
// a simulated camera) on two loopback ports of its own: one in raw TCP, one
// in Telnet with the COM-PORT-OPTION (RFC 2217). ser2net runs as a child of
// the test, in the foreground, with its configuration and its output in a
// scratch folder that goes with the object.
//
//     Ser2netServer server(slavePath);
//     ASSERT_TRUE(server.Start()) << server.Error();
//     port.Open(NetworkPort::Parse(server.Rfc2217Name()).Value(), ...);
//
// The ports are chosen free when the object is made and kept across
// Restart(), so a client can reconnect to the same name.
//
// What ser2net does that a test should know:
// - It opens the device only while a client is connected, and sets it to
//   speed (then to what the client asks over RFC 2217) each time.
// - One client at a time per port: a second one is sent the text
//   "Port already in use\r\n" and closed.
// - A client that leaves frees its port at once; the next one on the same
//   port is taken without delay. The two ports are separate connections to
//   the same device, though: a client on the other port right after one
//   left (within some tens of milliseconds) gets a session whose bytes
//   never reach the device. Use one of the two ports per server.
// - Its wait to gather the device's bytes (chardelay) is switched off here,
//   so replies reach the client as soon as the device gives them.

#include <cstdint>
#include <string>

#include "child_process.h"

class Ser2netServer {
public:
    // devicePath: what ser2net opens when a client connects; speed its
    // first line settings in ser2net's spelling ("9600n81").
    explicit Ser2netServer(std::string devicePath, std::string speed = "9600n81");
    // Stops ser2net if it still runs.
    ~Ser2netServer();
    Ser2netServer(const Ser2netServer&) = delete;
    Ser2netServer& operator=(const Ser2netServer&) = delete;

    // Whether ser2net is installed where scripts/install-deps puts it.
    static bool Installed();

    // Writes the configuration, starts ser2net and waits (5 s at most)
    // until both ports listen. False with Error() saying why, ser2net's own
    // output included, when it does not come up.
    bool Start();
    // Ends ser2net (SIGTERM, then waits for it); every client's connection
    // ends with it. Nothing when it is not running.
    void Stop();
    bool Restart() {
        Stop();
        return Start();
    }
    bool Running() const { return m_process.Pid() > 0; }
    const std::string& Error() const { return m_error; }

    uint16_t RawPort() const { return m_rawPort; }
    uint16_t Rfc2217Port() const { return m_rfcPort; }
    // The names the program takes: "tcp://127.0.0.1:PORT" and
    // "rfc2217://127.0.0.1:PORT".
    std::string RawName() const;
    std::string Rfc2217Name() const;
    // What ser2net printed so far.
    std::string Output() const;

private:
    std::string m_device;
    std::string m_speed;
    std::string m_dir;
    uint16_t m_rawPort = 0;
    uint16_t m_rfcPort = 0;
    ChildProcess m_process;
    std::string m_error;
};
