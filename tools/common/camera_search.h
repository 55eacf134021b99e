#pragma once

#include <functional>
#include <string>
#include <vector>

#include "camera_detector.h"
#include "camera_link.h"

class CCamera;

// The search for cameras that wxlm-cli detect and the Python module's
// detect() make: the ports named (by COM number or device), or else every
// COM1..COM10 whose device exists, then each library named.
class CCameraSearch {
public:
    struct Result {
        std::string label;  // "COM3", a device as named, or "library"
        std::string where;  // the device or the library file
        CCameraDetector::Attempt attempt;
    };
    using Found = std::function<void(const Result&)>;

    // links: what was named; baud in them is not used, every speed of bauds
    // is tried in turn on a port.
    CCameraSearch(std::vector<CameraLink> links, std::vector<int> bauds);

    // Tries each place and tells found about it as soon as it is done. False
    // when the camera's overall limit (StoppedAtLimit()) or its stop request
    // (StopRequested()) ended the search.
    bool Run(CCamera& camera, const Found& found) const;

private:
    std::vector<CameraLink> m_links;
    std::vector<int> m_bauds;
};
