/*
 * Implements the Camera Link serial entry points on top of an in-process simulated camera.
 * clSerialInit reads its settings from the environment, checks them with CameraCore::CheckConfig
 * and registers a heap-owned SimPort whose address becomes the opaque reference. The other calls
 * look that reference up in g_ports and answer kClErrInvalidReference once it is unknown or
 * closed. A write feeds bytes to the core, collects what it delivers and wakes waiting readers. A
 * read collects, drains the received queue into the caller's buffer and sleeps until the core's
 * next event or the deadline.
 */
#include "sim/cl_serial_sim.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/camera_core.h"

#define CLSERSIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Result codes of the Camera Link serial interface.
constexpr int32_t kClOk = 0;
// Only a read gives these two; the build without one leaves them unused.
[[maybe_unused]] constexpr int32_t kClErrTimeout = -10004;
constexpr int32_t kClErrInvalidIndex = -10005;
constexpr int32_t kClErrInvalidReference = -10006;
constexpr int32_t kClErrFailed = -10099;  // our own: unusable configuration

// How a read misreports its count (WXLM_SIM_READ_COUNT).
enum class ReadCount { kTrue, kHollow, kOver };
[[maybe_unused]] constexpr uint32_t kOverBy = 16;

// One open reference. mutex guards core and received, and wrote is notified after every write so a
// sleeping read collects again.
struct SimPort {
    explicit SimPort(const sim::CameraConfig& config) : core(config) {}

    sim::CameraCore core;
    bool shortReads = false;
    bool staleCount = false;
    ReadCount readCount = ReadCount::kTrue;
    std::mutex mutex;
    std::condition_variable wrote;
    std::deque<uint8_t> received;  // delivered by the camera, not yet read
};

// Guards only the vector; the contents of each port are guarded by that port's own mutex.
std::mutex g_portsMutex;
std::vector<std::unique_ptr<SimPort>> g_ports;  // open references, newest last

// Linear search by address, with the lock held only for the search; null for a reference never
// handed out or already closed.
SimPort* FindPort(void* serialRef) {
    std::lock_guard lock(g_portsMutex);
    for (const auto& port : g_ports) {
        if (port.get() == serialRef) {
            return port.get();
        }
    }
    return nullptr;
}

// Moves what the camera has delivered by now into the port's buffer.
void Collect(SimPort* port) {
    // Every caller holds port->mutex here, because core and received are shared between reads,
    // writes and flushes.
    std::vector<uint8_t> out;
    port->core.Advance(sim::SimClock::now(), &out);
    port->received.insert(port->received.end(), out.begin(), out.end());
}

// Unset or empty means kTrue; any value other than exactly "hollow" or "over" fails.
bool ReadEnvCount(ReadCount* value) {
    const char* env = std::getenv("WXLM_SIM_READ_COUNT");
    const std::string text = env != nullptr ? env : "";
    if (text.empty()) {
        *value = ReadCount::kTrue;
    } else if (text == "hollow") {
        *value = ReadCount::kHollow;
    } else if (text == "over") {
        *value = ReadCount::kOver;
    } else {
        std::fprintf(stderr, "clsersim: WXLM_SIM_READ_COUNT=%s is neither hollow nor over\n",
                     text.c_str());
        return false;
    }
    return true;
}

// Unset or empty yields fallback. Otherwise the whole text must be a decimal int: "9600" gives
// 9600, while "96x", " 9600" and "+5" fail.
bool ReadEnvInt(const char* name, int fallback, int* value) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        *value = fallback;
        return true;
    }
    const char* end = text + std::char_traits<char>::length(text);
    const auto [stop, ec] = std::from_chars(text, end, *value);
    if (ec != std::errc() || stop != end) {
        std::fprintf(stderr, "clsersim: %s=%s is not a whole number\n", name, text);
        return false;
    }
    return true;
}

}  // namespace

CLSERSIM_EXPORT int32_t clSerialInit(uint32_t serialIndex, void** serialRef) {
    if (serialRef == nullptr) {
        return kClErrInvalidReference;
    }
    *serialRef = nullptr;
    if (serialIndex != 0) {
        return kClErrInvalidIndex;
    }
    sim::CameraConfig config;
    int initResult = 0;
    int shortReads = 0;
    int staleCount = 0;
    ReadCount readCount = ReadCount::kTrue;
    // Short-circuits at the first bad setting; the helper has already printed why.
    if (!ReadEnvCount(&readCount) || !ReadEnvInt("WXLM_SIM_MODEL", config.model, &config.model) ||
        !ReadEnvInt("WXLM_SIM_BAUD", config.baud, &config.baud) ||
        !ReadEnvInt("WXLM_SIM_INIT_RESULT", 0, &initResult) ||
        !ReadEnvInt("WXLM_SIM_SHORT_READS", 0, &shortReads) ||
        !ReadEnvInt("WXLM_SIM_STALE_COUNT", 0, &staleCount)) {
        return kClErrFailed;
    }
    if (const char* faults = std::getenv("WXLM_SIM_FAULTS")) {
        config.faults = faults;
    }
    std::string error;
    if (!sim::CameraCore::CheckConfig(config, &error)) {
        std::fprintf(stderr, "clsersim: %s\n", error.c_str());
        return kClErrFailed;
    }
    // Checked after the configuration, so a bad configuration still reports kClErrFailed.
    if (initResult < 0) {
        return initResult;  // a board that failed to open hands out no port
    }
    auto port = std::make_unique<SimPort>(config);
    // Only exactly 1 turns these on; 2 or -1 leave them off.
    port->shortReads = shortReads == 1;
    port->staleCount = staleCount == 1;
    port->readCount = readCount;
    *serialRef = port.get();
    std::lock_guard lock(g_portsMutex);
    g_ports.push_back(std::move(port));
    // A positive value is returned with a working port.
    return initResult;
}

#ifndef CLSERSIM_WITHOUT_READ
CLSERSIM_EXPORT int32_t clSerialRead(void* serialRef, int8_t* buffer, uint32_t* bufferSize,
                                     uint32_t serialTimeoutMs) {
    SimPort* port = FindPort(serialRef);
    if (port == nullptr || buffer == nullptr || bufferSize == nullptr) {
        if (bufferSize != nullptr) {
            *bufferSize = 0;
        }
        return kClErrInvalidReference;
    }
    // With wanted 0, the first pass finds got == wanted and returns kClOk with 0.
    const uint32_t wanted = *bufferSize;
    if (port->readCount == ReadCount::kHollow) {
        // Returns before taking the port lock, without waiting or collecting.
        return kClOk;  // the count stays as asked; the buffer is not touched
    }
    uint32_t got = 0;
    // Computed before the port lock is taken, so time spent waiting for the lock counts against
    // the timeout.
    const sim::SimTime deadline = sim::SimClock::now() + std::chrono::milliseconds(serialTimeoutMs);
    std::unique_lock lock(port->mutex);
    for (;;) {
        Collect(port);
        while (got < wanted && !port->received.empty()) {
            buffer[got++] = static_cast<int8_t>(port->received.front());
            port->received.pop_front();
        }
        if (got == wanted) {
            break;
        }
        const sim::SimTime now = sim::SimClock::now();
        // With shortReads set, one pass is made and whatever was waiting is returned.
        if (port->shortReads || now >= deadline) {
            break;
        }
        // Sleep until the camera's next byte is due or the time is up.
        sim::SimTime wake = deadline;
        // With no event ahead, it sleeps until the deadline or a write's notify. A spurious
        // wake-up only causes another pass.
        if (const auto next = port->core.NextEvent(); next && *next < wake) {
            wake = *next;
        }
        port->wrote.wait_until(lock, wake);
    }
    // This applies even when the read came up short: asked 10, got 4, it reports 20 and kClOk.
    if (port->readCount == ReadCount::kOver) {
        *bufferSize = got + kOverBy;
        return kClOk;
    }
    if (got == wanted) {
        *bufferSize = got;
        return kClOk;
    }
    // With staleCount set, *bufferSize keeps the count that was asked for.
    if (!port->staleCount) {
        *bufferSize = got;
    }
    return kClErrTimeout;
}
#endif

// serialTimeoutMs is not used; a known reference always gets kClOk.
CLSERSIM_EXPORT int32_t clSerialWrite(void* serialRef, int8_t* buffer, uint32_t* bufferSize,
                                      uint32_t serialTimeoutMs) {
    SimPort* port = FindPort(serialRef);
    if (port == nullptr || buffer == nullptr || bufferSize == nullptr) {
        if (bufferSize != nullptr) {
            *bufferSize = 0;
        }
        return kClErrInvalidReference;
    }
    std::lock_guard lock(port->mutex);
    port->core.Receive(reinterpret_cast<const uint8_t*>(buffer), *bufferSize, sim::SimClock::now());
    // Collected at once so replies that are already due sit in received before readers wake.
    Collect(port);
    port->wrote.notify_all();
    return kClOk;
}

// An unknown reference is a no-op; erasing destroys the SimPort.
CLSERSIM_EXPORT void clSerialClose(void* serialRef) {
    std::lock_guard lock(g_portsMutex);
    std::erase_if(g_ports, [serialRef](const auto& port) { return port.get() == serialRef; });
}

CLSERSIM_EXPORT int32_t clFlushPort(void* serialRef) {
    SimPort* port = FindPort(serialRef);
    if (port == nullptr) {
        return kClErrInvalidReference;
    }
    std::lock_guard lock(port->mutex);
    // Collects first, so bytes already due are discarded along with those queued.
    Collect(port);
    port->received.clear();
    return kClOk;
}

CLSERSIM_EXPORT void* clsersimCore(void) {
    std::lock_guard lock(g_portsMutex);
    // Points into a port owned by g_ports and is valid only until that port is closed.
    return g_ports.empty() ? nullptr : &g_ports.back()->core;
}
