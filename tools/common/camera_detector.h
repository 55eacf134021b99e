#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "comm/result.h"

class CCamera;

// Looks for a camera on one port or serial library at a time, without ever
// writing to one: at each line speed it reads the model name with the
// protocol's read command, as the camera object reads any setting, but with
// the protocol probing (one attempt, a short wait for the acknowledgement,
// a small budget for each read as a whole), so a port costs a fraction of a
// second a speed whether nothing answers or something sends a stream of
// bytes that are no reply.
class CCameraDetector {
public:
    struct Attempt {
        enum class Outcome {
            kFound,       // a camera answered; baud and model say where and what
            kSilent,      // opened, but nothing answered as a camera
            kCannotOpen,  // the port or library would not open; problem says why
        };
        Outcome outcome = Outcome::kSilent;
        // The speed it answered at; 0 on a library and on a raw TCP port,
        // where the speed is the board's or the server's.
        int baud = 0;
        std::string model;    // its model name as UTF-8, "?" when it could not be read whole
        std::string problem;  // why it would not open, or why the name was not read
    };

    // The speeds to try, in order.
    static constexpr int kBauds[] = {9600, 19200, 38400};

    // camera is used for every attempt; its probing is turned on here and
    // off again when the detector goes.
    CCameraDetector(CCamera& camera, std::vector<int> bauds);
    ~CCameraDetector();
    CCameraDetector(const CCameraDetector&) = delete;
    CCameraDetector& operator=(const CCameraDetector&) = delete;

    // COM port comPort at each speed until a camera answers.
    Attempt TryPort(int comPort);
    // The same for a serial device named by its path, or a port served
    // over the network; a raw TCP port is tried once, at the server's
    // speed.
    Attempt TryDevice(const std::string& path);
    // A Camera Link serial library, at the speed its board is set to.
    Attempt TryLibrary(const std::string& file);

    const std::vector<int>& Bauds() const { return m_bauds; }

    // Whether the speed we set on the device at path is the line's: not
    // over raw TCP.
    static bool SpeedIsOurs(const std::string& path);

private:
    // Opens the port at one speed: 0 or the negative code.
    using Opener = std::function<CResult<>(int baud)>;
    Attempt TrySpeeds(const Opener& open, const std::vector<int>& bauds);
    // After the port or library is open: false when nothing answered the
    // first read; otherwise the attempt is found, with the name or "?".
    bool ReadModelName(Attempt& attempt);
    // The failure's message, and its detail on the line after.
    static std::string Problem(const CFailure& failure);

    // Between two connections to one network port.
    static constexpr std::chrono::milliseconds kNextConnection{200};

    CCamera& m_camera;
    std::vector<int> m_bauds;
};
