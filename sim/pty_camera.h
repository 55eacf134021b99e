#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/camera_config.h"
#include "sim/camera_core.h"

namespace sim {

// A simulated camera behind a pseudo-terminal, for the COM path.
//
//   sim::PtyCamera cam(config);                  // starts serving at once
//   setenv("WXLM_COM1", cam.SlavePath().c_str(), 1);
//   ... open COM1 through the program, talk to the camera ...
//   cam.Core().Frames();                         // what the camera received
//
// The camera runs on its own thread, which sleeps in poll() between bytes.
// Both sides of the terminal are raw, so every byte passes unchanged. The
// destructor stops the thread and closes the terminal.
class PtyCamera {
public:
    explicit PtyCamera(const CameraConfig& config = {});
    ~PtyCamera();
    PtyCamera(const PtyCamera&) = delete;
    PtyCamera& operator=(const PtyCamera&) = delete;

    // False when the configuration is unusable or the terminal could not be
    // opened; Error() then says why and nothing is served.
    bool IsOpen() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    // The device path a program opens, as "/dev/pts/7".
    const std::string& SlavePath() const { return m_slavePath; }

    CameraCore& Core() { return *m_core; }

    // Pulls the cable: the camera's side of the terminal is closed, so the
    // program sees a hang-up. Returns once it is closed. Cannot be undone.
    void DropLink();

private:
    // The camera's thread: one round of output, drop handling and waiting
    // at a time.
    void Serve();
    // Hands the terminal whatever the camera has due.
    void SendDue();
    // Closes the link once a drop is due; true while it waits for the
    // program to read the last answer.
    bool CloseIfDropped();
    // Sleeps until bytes come in, the terminal takes more, the camera's next
    // event or a wake-up; takes in what arrived. False when polling failed.
    bool WaitAndReceive(bool drainRetry);
    void CloseLink();
    void Wake();
    // False when the program's side is set to another speed than the
    // camera's and the camera is to notice.
    bool SpeedMatches() const;

    std::unique_ptr<CameraCore> m_core;
    const bool m_speedMustMatch;
    std::string m_error;
    std::string m_slavePath;
    int m_master = -1;
    // Held open so the terminal stays raw and the master never reports a
    // hang-up while no program has the device open.
    int m_slave = -1;
    int m_wake = -1;  // eventfd that interrupts the poll
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_dropRequested{false};
    std::mutex m_closedMutex;
    std::condition_variable m_closedChanged;
    bool m_linkClosed = false;
    // The serve thread's own: bytes due to the program that the terminal has
    // not taken yet, and when a dropping link began to drain.
    std::vector<uint8_t> m_pending;
    SimTime m_drainStart = SimTime::max();
    std::thread m_thread;
};

}  // namespace sim
