#pragma once

// A simulated camera on either of the program's two paths: a pseudo-terminal
// opened as COM1, or libclsersim.so loaded as a Camera Link serial library.
// Tests written against SimLink run unchanged over both.

#include <memory>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "platform/time_base.h"
#include "sim/camera_config.h"
#include "sim/camera_core.h"

enum class LinkKind { kPty, kLibrary };

const char* LinkName(LinkKind kind);

class SimLink {
public:
    virtual ~SimLink() = default;
    // Opens the program's side; returns what OpenPort / OpenLibrary returned.
    virtual CResult<> Open(CCamera& camera) = 0;
    virtual sim::CameraCore& Core() = 0;
    virtual void DropLink() = 0;

    static std::unique_ptr<SimLink> Make(LinkKind kind, const sim::CameraConfig& config);
};

// The text of every frame the camera received, in order.
std::vector<std::string> Messages(const sim::CameraCore& core);

// The camera behind the simulated Camera Link library while the program
// has it open; null otherwise.
sim::CameraCore* LibraryCore();

// Where the build put the simulated serial libraries.
std::string SimLibraryPath(const char* name = "libclsersim.so");

// Protocol time-outs in tests are this fraction of the real ones: long enough
// for a busy machine to answer, short enough that a silent camera is cheap.
constexpr double kTestTimeoutScale = 0.2;
// The time base that carries that scale; hand it to every connection a test
// opens (SetTimeBase).
const platform::TimeBase& TestTime();
