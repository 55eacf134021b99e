#include "camera_detector.h"

#include <optional>
#include <utility>

#include "adjust/camera_information.h"
#include "camera/camera.h"
#include "platform/network_port.h"

CCameraDetector::CCameraDetector(CCamera& camera, std::vector<int> bauds)
    : m_camera(camera), m_bauds(std::move(bauds)) {
    m_camera.SetProbing(true);
}

CCameraDetector::~CCameraDetector() {
    m_camera.SetProbing(false);
}

std::string CCameraDetector::Problem(const CFailure& failure) {
    // A stop, which has no code of its own, is worded as the time-out a
    // stop cuts an exchange short with; a stopped search reports nothing
    // of the place it was at anyway.
    std::string text;
    FormatErrorMessage(failure.Kind() == ResultKind::kStopped ? kErrTimeout : failure.Code(), text);
    if (!failure.Detail().empty()) {
        text += '\n';
        text += failure.Detail();
    }
    return text;
}

bool CCameraDetector::ReadModelName(Attempt& attempt) {
    constexpr int kFirst = CCameraInformation::kModelFirst;
    if (!m_camera.ReadSetting(kFirst)) {
        return false;
    }
    // Something answered the first read as a camera does; from here on a
    // failure is the camera's, and it is reported as found.
    attempt.outcome = Attempt::Outcome::kFound;
    for (int i = 1; i < CCameraInformation::kNameSettings; ++i) {
        if (const CResult<int> read = m_camera.ReadSetting(kFirst + i); !read) {
            attempt.model.assign(1, '?');
            attempt.problem = Problem(read.Error());
            return true;
        }
    }
    attempt.model = CCameraInformation::ToUtf8(CCameraInformation::Name(m_camera.Image(), kFirst));
    return true;
}

CCameraDetector::Attempt CCameraDetector::TryPort(int comPort) {
    return TrySpeeds([this, comPort](int baud) { return m_camera.OpenPort(comPort, baud); },
                     m_bauds);
}

CCameraDetector::Attempt CCameraDetector::TryDevice(const std::string& path) {
    if (!platform::NetworkPort::IsNetworkName(path)) {
        return TrySpeeds([this, &path](int baud) { return m_camera.OpenDevicePort(path, baud); },
                         m_bauds);
    }
    // Each speed is a connection of its own, and a server lets go of its
    // device a moment after a connection ends (ser2net within about 0.1 s):
    // bytes of a connection that comes sooner may never reach the camera.
    // So the next speed waits for that; a stop ends the wait.
    bool first = true;
    const Opener open = [this, &path, &first](int baud) {
        if (!first) {
            if (CResult<> paused = m_camera.Pause(kNextConnection); !paused) {
                return paused;
            }
        }
        first = false;
        return m_camera.OpenDevicePort(path, baud);
    };
    if (!SpeedIsOurs(path)) {
        // Over raw TCP the line runs at the server's speed, whatever we ask:
        // one try says all, and the speed found is not ours to tell.
        Attempt attempt = TrySpeeds(open, {m_bauds.front()});
        attempt.baud = 0;
        return attempt;
    }
    return TrySpeeds(open, m_bauds);
}

bool CCameraDetector::SpeedIsOurs(const std::string& path) {
    if (!platform::NetworkPort::IsNetworkName(path)) {
        return true;
    }
    const auto address = platform::NetworkPort::Parse(path);
    return !address || address.Value().kind != platform::NetworkPort::Kind::kRawTcp;
}

CCameraDetector::Attempt CCameraDetector::TrySpeeds(const Opener& open,
                                                    const std::vector<int>& bauds) {
    Attempt attempt;
    for (int baud : bauds) {
        const CResult<> opened = open(baud);
        if (!opened && !m_camera.IsComOpen()) {
            // No speed will open it.
            attempt.outcome = Attempt::Outcome::kCannotOpen;
            attempt.problem = Problem(opened.Error());
            return attempt;
        }
        // A driver that refuses a speed leaves the port open; nothing can
        // answer at it.
        const bool found = opened && ReadModelName(attempt);
        m_camera.Close();
        if (found) {
            attempt.baud = baud;
            return attempt;
        }
    }
    return attempt;
}

CCameraDetector::Attempt CCameraDetector::TryLibrary(const std::string& file) {
    Attempt attempt;
    if (const CResult<> opened = m_camera.OpenLibrary(file); !opened) {
        attempt.outcome = Attempt::Outcome::kCannotOpen;
        attempt.problem = Problem(opened.Error());
        return attempt;
    }
    ReadModelName(attempt);
    m_camera.Close();
    return attempt;
}
