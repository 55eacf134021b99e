#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "comm/result.h"

class CCamera;

// One way to a camera as a tool is told it: a COM port by number, a serial
// device by its path, or a Camera Link serial library.
struct CameraLink {
    enum class Kind { kCom, kDevice, kLibrary };
    Kind kind = Kind::kCom;
    int comPort = 1;   // kCom: 1..10
    std::string path;  // kDevice, kLibrary
    int baud = 9600;   // not used by a library, whose board sets the speed
};

// The file a link names, so that the same port named twice, as COM3 and as
// its device, or through a symbolic link, is seen to be one place.
std::string PlaceOf(const CameraLink& link);

// How a tool names the link to a person: "COM3", or the device's or the
// library's path as given.
std::string LabelOf(const CameraLink& link);

// Opens camera over link.
CResult<> OpenCameraLink(CCamera& camera, const CameraLink& link);

// "stopped: the deadline of 2.5 s passed before the command finished".
std::string DeadlineStopText(std::chrono::milliseconds deadline);
