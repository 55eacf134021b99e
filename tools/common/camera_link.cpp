/*
 * Turns a CameraLink into the file it names, a label for people, or an open connection on a
 * camera, and formats the message for a passed deadline. PlaceOf resolves a COM number to its
 * device path and follows symbolic links, so two spellings of one port compare equal.
 */
#include "camera_link.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "camera/camera.h"
#include "platform/com_port_map.h"

std::string PlaceOf(const CameraLink& link) {
    std::string path = link.kind == CameraLink::Kind::kCom
                           ? platform::ComPortMap::DevicePath(link.comPort)
                           : link.path;
    char resolved[PATH_MAX];
    // realpath fails when the file does not exist. The path is then kept as given, so an absent
    // device still has a place.
    if (realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

std::string LabelOf(const CameraLink& link) {
    return link.kind == CameraLink::Kind::kCom ? "COM" + std::to_string(link.comPort) : link.path;
}

CResult<> OpenCameraLink(CCamera& camera, const CameraLink& link) {
    switch (link.kind) {
        case CameraLink::Kind::kDevice:
            return camera.OpenDevicePort(link.path, link.baud);
        case CameraLink::Kind::kLibrary:
            return camera.OpenLibrary(link.path);
        case CameraLink::Kind::kCom:
            // The COM case leaves the switch, so the function ends in a return on every path.
            break;
    }
    return camera.OpenPort(link.comPort, link.baud);
}

std::string DeadlineStopText(std::chrono::milliseconds deadline) {
    const auto ms = static_cast<unsigned long long>(deadline.count());
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%llu.%03llu", ms / 1000, ms % 1000);
    std::string text = seconds;
    // "30.000" reads "30", "2.500" "2.5".
    text.erase(text.find_last_not_of('0') + 1);
    // Only zeros are erased, so the dot always survives the trim. For 0 ms, "0.000" becomes "0."
    // and then "0".
    if (text.back() == '.') {
        text.pop_back();
    }
    return "stopped: the deadline of " + text + " s passed before the command finished";
}
