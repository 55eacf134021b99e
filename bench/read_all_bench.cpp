// How close a full read comes to what the serial line allows, and what it
// costs the program, on each way to the camera: a serial device (the
// simulated camera on a pseudo-terminal), a Camera Link serial library that
// waits for the bytes asked for, and one that returns at once with whatever
// has arrived.
//
// Wall time is held against the wire limit (see wire_ratio.h). Targets:
// wall time within 1.02 x the wire limit on every path (1.05 x on the
// pseudo-terminal, whose camera runs on a thread of its own), and the
// program's own CPU time (its thread) under 5 % of wall. On the library
// paths that thread also runs the simulated camera, which the library calls
// into.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "camera/camera.h"
#include "camera/camera_model.h"
#include "session/camera_session.h"
#include "sim/pty_camera.h"
#include "wire_ratio.h"

#ifndef WXLM_SIM_LIBRARY
#error "WXLM_SIM_LIBRARY names the simulated serial library"
#endif

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

enum Path : int64_t { kPty, kLibraryWaits, kLibraryReturnsEarly };

// How the program reaches the camera: the camera object on the caller's
// thread, as the command-line tool does, or the desktop program's session,
// whose exchanges run on the line's own thread while the caller waits.
enum Through : int64_t { kCamera, kSession };

const char* PathName(int64_t path) {
    switch (path) {
        case kPty:
            return "serial device";
        case kLibraryWaits:
            return "library, waits";
        default:
            return "library, returns early";
    }
}

// The program's side of one simulated camera, opened on the chosen path.
struct Connection {
    std::unique_ptr<sim::PtyCamera> pty;
    std::unique_ptr<CCamera> camera;
    std::unique_ptr<CCameraSession> session;

    bool Open(int64_t path, int baud, int64_t through) {
        if (through == kSession) {
            session = std::make_unique<CCameraSession>(kModelLM730);
        } else {
            camera = std::make_unique<CCamera>(kModelLM730);
        }
        if (path == kPty) {
            sim::CameraConfig config;
            config.baud = baud;
            pty = std::make_unique<sim::PtyCamera>(config);
            setenv("WXLM_COM1", pty->SlavePath().c_str(), 1);
            return session ? session->ConnectPort(1, baud) == 0 : camera->OpenPort(1, baud).Ok();
        }
        // The library reads its camera's settings when the port opens.
        setenv("WXLM_SIM_BAUD", std::to_string(baud).c_str(), 1);
        setenv("WXLM_SIM_SHORT_READS", path == kLibraryReturnsEarly ? "1" : "0", 1);
        setenv("WXLM_SIM_FAULTS", "", 1);
        const bool opened = session ? session->ConnectLibrary(WXLM_SIM_LIBRARY) == 0
                                    : camera->OpenLibrary(WXLM_SIM_LIBRARY).Ok();
        return opened && (session ? session->IsLibraryOpen() : camera->IsLibraryOpen());
    }
    void Trace(CComm::TraceSink sink) {
        if (session) {
            session->SetTraceSink(std::move(sink));
        } else {
            camera->SetTraceSink(std::move(sink));
        }
    }
    bool ReadAll() { return session ? session->UploadAll() == 1 : camera->ReadAll().Ok(); }
    void Close() {
        if (session) {
            session->Close();
        } else {
            camera->Close();
        }
    }
};

long g_lineBytes = 0;

void BM_ReadAllAtLineSpeed(benchmark::State& state) {
    const int64_t path = state.range(0);
    const int baud = static_cast<int>(state.range(1));
    const int64_t through = state.range(2);
    Connection link;
    if (!link.Open(path, baud, through)) {
        state.SkipWithError("cannot open the simulated camera");
        return;
    }
    link.Trace([](CComm::TraceDirection, const uint8_t*, int count) { g_lineBytes += count; });

    WireRatio ratio;
    double cpu = 0;
    for (auto _ : state) {
        g_lineBytes = 0;
        // The session's exchanges run on a thread of their own: its CPU is
        // the process's.
        const auto cpuNow = through == kSession ? ProcessCpuSeconds : ThreadCpuSeconds;
        const double w0 = WireRatio::WallSeconds(), c0 = cpuNow();
        if (!link.ReadAll()) {
            state.SkipWithError("read-all failed");
            break;
        }
        ratio.AddRun(WireRatio::WallSeconds() - w0, g_lineBytes, baud);
        cpu += cpuNow() - c0;
    }
    link.Trace(nullptr);
    link.Close();
    if (ratio.Empty()) {
        return;
    }
    ratio.Report(state);
    state.counters["cpu_pct_of_wall"] = 100.0 * cpu / ratio.Wall();
    std::printf(
        "read-all, %-22s at %5d baud, %-7s: wall %.3f s, wire limit %.3f s, x%.4f (best x%.4f), "
        "program CPU %.2f %% of wall\n",
        PathName(path), baud, through == kSession ? "session" : "camera", ratio.MeanWall(state),
        ratio.MeanLimit(state), ratio.Ratio(), ratio.Best(), 100.0 * cpu / ratio.Wall());
}
BENCHMARK(BM_ReadAllAtLineSpeed)
    ->ArgsProduct({{kPty, kLibraryWaits, kLibraryReturnsEarly},
                   {9600, 19200, 38400},
                   {kCamera, kSession}})
    ->ArgNames({"path", "baud", "through"})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ExchangesWithoutLineDelay(benchmark::State& state) {
    sim::PtyCamera cam(sim::CameraConfig{});
    setenv("WXLM_COM1", cam.SlavePath().c_str(), 1);
    CCamera camera;
    if (!camera.OpenPort(1, 38400)) {
        state.SkipWithError("cannot open the simulated camera");
        return;
    }
    for (auto _ : state) {
        if (!camera.Transact("01FF8104000000")) {
            state.SkipWithError("exchange failed");
            break;
        }
        // The record grows with every byte; keep it from dominating memory.
        if (state.iterations() % 1024 == 0) {
            cam.Core().ClearRecord();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExchangesWithoutLineDelay)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
