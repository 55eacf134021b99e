// How long a stop takes, from the request to the end of the call, on the
// lines where a call waits longest: one that streams bytes that are no
// reply (ACKs on a serial device; a camera that sends only junk on a serial
// library), a silent one and one that has gone away; through the camera
// object as the command-line tool and the Python module use it, and through
// the desktop program's session, whose waits run on the line's thread.
// Also how long closing then takes: it lets the line fall quiet first.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "camera/camera.h"
#include "platform/stop_request.h"
#include "session/camera_session.h"
#include "sim/byte_stream_port.h"
#include "sim/pty_camera.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the call runs before the stop is asked for: well into its
// wait, long before any of its time-outs.
constexpr milliseconds kRunsFor{300};

enum Line : int64_t { kStream, kSilent, kGone };
enum Path : int64_t { kDevice, kLibrary };
enum Through : int64_t { kCamera, kSession };

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The far side of the line, set up for one run.
struct FarSide {
    std::unique_ptr<sim::ByteStreamPort> acks;
    std::unique_ptr<sim::PtyCamera> camera;
    std::string device;

    FarSide(Line line, Path path) {
        const char* faults = line == kStream   ? "noise=1000000"
                             : line == kSilent ? "silent"
                                               : "hang-up=0";
        if (path == kLibrary) {
            setenv("WXLM_SIM_MODEL", "730", 1);
            setenv("WXLM_SIM_BAUD", "9600", 1);
            setenv("WXLM_SIM_FAULTS", faults, 1);
        } else if (line == kStream) {
            acks = std::make_unique<sim::ByteStreamPort>(0x06);
            device = acks->SlavePath();
        } else {
            sim::CameraConfig config;
            config.baud = 9600;
            config.faults = faults;
            camera = std::make_unique<sim::PtyCamera>(config);
            device = camera->SlavePath();
        }
    }
};

// The desktop program's window thread, as far as a stop goes: it waits,
// and the person presses Stop once the call has run for a while.
class Person : public CCameraSession::Waiter {
public:
    explicit Person(CCameraSession& session) : m_session(session) {}
    void Wait() override {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool woken =
            m_woken.wait_until(lock, m_started + kRunsFor, [this] { return m_pending; });
        if (!woken && !asked) {
            asked = Clock::now();
            lock.unlock();
            m_session.RequestStop();
            return;
        }
        m_pending = false;
    }
    void Wake() override {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = true;
        }
        m_woken.notify_one();
    }
    void Start() {
        m_started = Clock::now();
        asked.reset();
    }

    std::optional<Clock::time_point> asked;

private:
    CCameraSession& m_session;
    Clock::time_point m_started;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_pending = false;
};

struct Result {
    // From the request to the end of the call; 0 for a call that ended
    // before it (a serial device that hung up ends every wait at once).
    double stopMs = 0;
    double closeMs = 0;  // closing afterwards
};

Result ThroughCamera(Path path, const FarSide& far) {
    CCamera camera;
    platform::StopRequest stop;
    camera.SetStopRequest(&stop);
    if (path == kLibrary) {
        static_cast<void>(camera.OpenLibrary(WXLM_SIM_LIBRARY));
    } else {
        static_cast<void>(camera.OpenDevicePort(far.device, 9600));
    }
    Clock::time_point asked;
    std::thread person([&] {
        std::this_thread::sleep_for(kRunsFor);
        asked = Clock::now();
        stop.Request();
    });
    static_cast<void>(camera.Transact("01FF8104000000"));
    const Clock::time_point ended = Clock::now();
    person.join();
    const Clock::time_point closing = Clock::now();
    camera.Close();
    return {std::max(0.0, Ms(ended - asked)), Ms(Clock::now() - closing)};
}

Result ThroughSession(Path path, const FarSide& far) {
    CCameraSession session;
    Person person(session);
    session.SetWaiter(&person);
    if (path == kLibrary) {
        session.ConnectLibrary(WXLM_SIM_LIBRARY);
    } else {
        setenv("WXLM_COM1", far.device.c_str(), 1);
        session.ConnectPort(1, 9600);
    }
    person.Start();
    session.UploadSetting(4);
    const Clock::time_point ended = Clock::now();
    session.Close();
    const double closeMs = Ms(Clock::now() - ended);
    session.SetWaiter(nullptr);
    return {person.asked ? std::max(0.0, Ms(ended - *person.asked)) : 0.0, closeMs};
}

void BM_StopLatency(benchmark::State& state) {
    const auto line = static_cast<Line>(state.range(0));
    const auto path = static_cast<Path>(state.range(1));
    const auto through = static_cast<Through>(state.range(2));
    double worstStop = 0;
    double worstClose = 0;
    for (auto _ : state) {
        const FarSide far(line, path);
        const Result r = through == kSession ? ThroughSession(path, far) : ThroughCamera(path, far);
        worstStop = std::max(worstStop, r.stopMs);
        worstClose = std::max(worstClose, r.closeMs);
    }
    unsetenv("WXLM_SIM_FAULTS");
    state.counters["stop_ms"] = worstStop;
    state.counters["close_ms"] = worstClose;
    const char* lines[] = {"streaming", "silent", "gone"};
    std::printf("stop, %-9s line, %-7s via %-7s: worst %6.1f ms to end, %6.1f ms to close\n",
                lines[line], path == kLibrary ? "library" : "device",
                through == kSession ? "session" : "camera", worstStop, worstClose);
}
BENCHMARK(BM_StopLatency)
    ->ArgsProduct({{kStream, kSilent, kGone}, {kDevice, kLibrary}, {kCamera, kSession}})
    ->ArgNames({"line", "path", "through"})
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
