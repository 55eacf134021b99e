#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace sim {

// A pseudo-terminal whose far side sends one byte over and over, as fast as
// the terminal takes it, and throws away whatever it is sent: a port where
// something chatters that is no camera (a device that streams ACKs, a line
// full of noise).
//
//   sim::ByteStreamPort acks(0x06);
//   ... open acks.SlavePath() through the program ...
//
// The destructor stops the stream and closes the terminal.
class ByteStreamPort {
public:
    explicit ByteStreamPort(uint8_t value);
    ~ByteStreamPort();
    ByteStreamPort(const ByteStreamPort&) = delete;
    ByteStreamPort& operator=(const ByteStreamPort&) = delete;

    // False when the terminal could not be set up; Error() says why.
    bool IsOpen() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    const std::string& SlavePath() const { return m_slavePath; }

private:
    void Serve();
    void Close();

    uint8_t m_value;
    std::string m_error;
    std::string m_slavePath;
    int m_master = -1;
    // Held open so the terminal stays raw while no program has it open.
    int m_slave = -1;
    int m_wake = -1;  // eventfd that ends the stream
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace sim
