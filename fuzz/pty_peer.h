#pragma once

#include <string>
#include <thread>

#include "reply_script.h"

// A ReplyScript's camera behind a pseudo-terminal, for the COM path: a
// thread answers each unit the program completes and closes the terminal
// when a step hangs up. One peer serves one input.
class PtyPeer {
public:
    explicit PtyPeer(ReplyScript& script);
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool IsOpen() const { return m_master >= 0; }
    // The device the program opens.
    const std::string& Path() const { return m_path; }

private:
    void Serve();
    void Send(const uint8_t* data, size_t size);

    ReplyScript& m_script;
    std::string m_path;
    int m_master = -1;
    int m_slave = -1;  // keeps the terminal raw until the program has it
    int m_wake = -1;
    std::thread m_thread;
};
