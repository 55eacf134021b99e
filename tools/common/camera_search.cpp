/*
 * Runs one detector over a list of places with each place kept once. The named ports and devices
 * come first; when nothing at all was named, each COM number whose device file exists is tried
 * instead. The named libraries follow. Each result reaches the found callback as soon as its
 * attempt ends. A single CCameraDetector spans the whole run, so the camera stays in probing mode
 * from the first port to the last library.
 */
#include "camera_search.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <utility>

#include "camera/camera.h"
#include "platform/com_port_map.h"

namespace {

// Each place once, where it was first named: a second probe of a port
// would list its camera twice, and a library is loaded once anyway.
std::vector<CameraLink> OncePerPlace(std::vector<CameraLink> links) {
    // The key pairs the library flag with the resolved path. COM3 and its device path collapse
    // into the first one named, while a library and a device that resolve to the same file are
    // both kept.
    std::set<std::pair<bool, std::string>> seen;
    std::vector<CameraLink> once;
    for (CameraLink& link : links) {
        const bool library = link.kind == CameraLink::Kind::kLibrary;
        if (seen.emplace(library, PlaceOf(link)).second) {
            once.push_back(std::move(link));
        }
    }
    return once;
}

}  // namespace

CCameraSearch::CCameraSearch(std::vector<CameraLink> links, std::vector<int> bauds)
    : m_links(OncePerPlace(std::move(links))), m_bauds(std::move(bauds)) {}

bool CCameraSearch::Run(CCamera& camera, const Found& found) const {
    std::vector<CameraLink> ports;
    for (const CameraLink& link : m_links) {
        if (link.kind != CameraLink::Kind::kLibrary) {
            ports.push_back(link);
        }
    }
    // Only libraries named: no port is looked at.
    if (ports.empty() && m_links.empty()) {
        // This scan runs only when nothing was named. stat checks that the device file exists
        // without opening it, so absent COM numbers cost no attempt.
        for (int port = 1; port <= CComm::kMaxPort; ++port) {
            struct stat info {};
            if (stat(platform::ComPortMap::DevicePath(port).c_str(), &info) == 0) {
                // The baud of 0 is not used; the detector tries every speed of m_bauds in turn.
                ports.push_back({CameraLink::Kind::kCom, port, "", 0});
            }
        }
    }
    CCameraDetector detector(camera, m_bauds);
    for (const CameraLink& port : ports) {
        Result result;
        if (port.kind == CameraLink::Kind::kCom) {
            result.label = LabelOf(port);
            result.where = platform::ComPortMap::DevicePath(port.comPort);
            result.attempt = detector.TryPort(port.comPort);
        } else {
            result.label = port.path;
            result.where = port.path;
            result.attempt = detector.TryDevice(port.path);
        }
        // The stop is checked before found is called, so the place that was cut short is never
        // reported, and false tells the caller that the search did not finish.
        if (camera.StoppedAtLimit() || camera.StopRequested()) {
            return false;
        }
        found(result);
    }
    for (const CameraLink& link : m_links) {
        if (link.kind == CameraLink::Kind::kLibrary) {
            Result result{"library", link.path, detector.TryLibrary(link.path)};
            if (camera.StoppedAtLimit() || camera.StopRequested()) {
                return false;
            }
            found(result);
        }
    }
    return true;
}
