/*
 * Implements SimLink twice, and Make picks one. PtyLink runs a simulated camera behind a
 * pseudo-terminal that the program opens as COM1. LibraryLink hands the simulator its
 * configuration through the environment, then has the program load the simulated library and
 * fetches the core inside it. The helpers list the frames a core received, locate the built
 * library and reach the loaded library's core.
 */
#include "sim_link.h"

#include <dlfcn.h>

#include <cstdlib>

#include "sim/pty_camera.h"

namespace {

class PtyLink : public SimLink {
public:
    explicit PtyLink(const sim::CameraConfig& config) : m_camera(config) {}
    CResult<> Open(CCamera& camera) override {
        // Set just before OpenPort so that port 1 names this camera's slave pseudo-terminal; any
        // earlier value is overwritten.
        setenv("WXLM_COM1", m_camera.SlavePath().c_str(), 1);
        return camera.OpenPort(1, 9600);
    }
    sim::CameraCore& Core() override { return m_camera.Core(); }
    void DropLink() override { m_camera.DropLink(); }

private:
    sim::PtyCamera m_camera;
};

class LibraryLink : public SimLink {
public:
    explicit LibraryLink(const sim::CameraConfig& config) {
        // Written in the constructor, ahead of Open, because until the library is loaded the
        // environment is the only thing this object can hand it.
        setenv("WXLM_SIM_MODEL", std::to_string(config.model).c_str(), 1);
        setenv("WXLM_SIM_BAUD", std::to_string(config.baud).c_str(), 1);
        setenv("WXLM_SIM_FAULTS", config.faults.c_str(), 1);
    }
    CResult<> Open(CCamera& camera) override {
        CResult<> result = camera.OpenLibrary(SimLibraryPath());
        // The library is loaded by now; ask it for the camera behind the port.
        m_core = LibraryCore();
        return result;
    }
    // Valid only after Open has found the loaded library's core.
    sim::CameraCore& Core() override { return *m_core; }
    void DropLink() override { m_core->DropLink(); }

private:
    sim::CameraCore* m_core = nullptr;
};

}  // namespace

const char* LinkName(LinkKind kind) {
    return kind == LinkKind::kPty ? "Pty" : "Library";
}

std::unique_ptr<SimLink> SimLink::Make(LinkKind kind, const sim::CameraConfig& config) {
    if (kind == LinkKind::kPty) {
        return std::make_unique<PtyLink>(config);
    }
    return std::make_unique<LibraryLink>(config);
}

std::vector<std::string> Messages(const sim::CameraCore& core) {
    std::vector<std::string> out;
    for (const sim::ReceivedFrame& f : core.Frames()) {
        out.push_back(f.message);
    }
    return out;
}

std::string SimLibraryPath(const char* name) {
    return std::string(WXLM_SIM_LIBRARY_DIR) + "/" + name;
}

const platform::TimeBase& TestTime() {
    // Built once on first use and shared by every caller.
    static const platform::TimeBase time(kTestTimeoutScale);
    return time;
}

sim::CameraCore* LibraryCore() {
    // RTLD_NOLOAD only finds a library that is already loaded and never loads one, so the result
    // is null unless the program has it open.
    void* handle = dlopen(SimLibraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return nullptr;
    }
    auto coreOf = reinterpret_cast<void* (*)()>(dlsym(handle, "clsersimCore"));
    auto* core = coreOf != nullptr ? static_cast<sim::CameraCore*>(coreOf()) : nullptr;
    // Drops only the reference this dlopen added; the program's own handle keeps the library, and
    // the core, alive.
    dlclose(handle);
    return core;
}
