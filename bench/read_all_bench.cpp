// How close a full read comes to what the serial line allows, and what it
// costs the program.
//
// Wire limit: every byte on the line in both directions, 10 bits each, at
// the line speed; the camera answers at once, so nothing can be faster.
// Targets: wall time within 1.05 x the wire limit, and the program's own CPU
// time (its thread; the simulated camera runs on another) under 5 % of wall.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "camera/camera.h"
#include "camera/model_code.h"
#include "sim/pty_camera.h"

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double WallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void BM_ReadAllAtLineSpeed(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    SetModelCode(kModelLM730);
    sim::CameraConfig config;
    config.baud = baud;
    sim::PtyCamera cam(config);
    setenv("WXLM_COM1", cam.SlavePath().c_str(), 1);
    CCamera camera;
    if (camera.OpenPort(1, baud) != 0) {
        state.SkipWithError("cannot open the simulated camera");
        return;
    }
    static long lineBytes = 0;
    CComm::SetTraceSink(
        [](CComm::TraceDirection, const uint8_t*, int count) { lineBytes += count; });

    double wall = 0, cpu = 0, limit = 0;
    for (auto _ : state) {
        lineBytes = 0;
        const double w0 = WallSeconds(), c0 = ThreadCpuSeconds();
        if (camera.ReadAll() != 1) {
            state.SkipWithError("read-all failed");
            break;
        }
        wall += WallSeconds() - w0;
        cpu += ThreadCpuSeconds() - c0;
        limit += lineBytes * 10.0 / baud;
    }
    CComm::SetTraceSink(nullptr);
    state.counters["wire_limit_s"] = limit / static_cast<double>(state.iterations());
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
    state.counters["wall_vs_wire"] = wall / limit;
    state.counters["cpu_pct_of_wall"] = 100.0 * cpu / wall;
    std::printf(
        "read-all at %5d baud: wall %.3f s, wire limit %.3f s (x%.4f), program CPU %.2f %% of "
        "wall\n",
        baud, wall / state.iterations(), limit / state.iterations(), wall / limit,
        100.0 * cpu / wall);
}
BENCHMARK(BM_ReadAllAtLineSpeed)
    ->Arg(9600)
    ->Arg(19200)
    ->Arg(38400)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ExchangesWithoutLineDelay(benchmark::State& state) {
    sim::PtyCamera cam(sim::CameraConfig{});
    setenv("WXLM_COM1", cam.SlavePath().c_str(), 1);
    CCamera camera;
    if (camera.OpenPort(1, 38400) != 0) {
        state.SkipWithError("cannot open the simulated camera");
        return;
    }
    std::string reply;
    for (auto _ : state) {
        if (camera.Transact("01FF8104000000", reply) != 6) {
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
