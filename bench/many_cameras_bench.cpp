// Writing a golden set into several cameras at once, as wxlm-cli does it
// with --port given once a camera: each camera on its own line and thread,
// so four cameras should take hardly longer than one. The simulated cameras
// run at 9600 baud on pseudo-terminals, each on its own thread.
//
// Target: four cameras within 1.2 x the time of one ("ratio" of the /4 run
// against the /1 run).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "child_process.h"
#include "sim/pty_camera.h"

#ifndef WXLM_CLI_PATH
#error "WXLM_CLI_PATH names the command-line tool"
#endif

namespace {

// Runs wxlm-cli with its output thrown away; its exit status, or -1.
int RunCli(std::vector<std::string> args) {
    args.insert(args.begin(), WXLM_CLI_PATH);
    ChildSetup setup;
    setup.out = ChildStream::File("/dev/null");
    ChildProcess cli(std::move(args), setup);
    const ChildEnd end = cli.Wait();
    return end.ended ? end.code : -1;
}

double g_oneCamera = 0;  // seconds of the run with one camera

void BM_WriteAllIntoCameras(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<sim::PtyCamera>> cameras;
    sim::CameraConfig config;
    config.baud = 9600;
    std::vector<std::string> args;
    for (size_t i = 0; i < count; ++i) {
        cameras.push_back(std::make_unique<sim::PtyCamera>(config));
        args.insert(args.end(), {"--port", cameras.back()->SlavePath()});
    }
    args.insert(args.end(), {"--baud", "9600"});
    char folder[] = "/tmp/wxlm-many-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    // The golden set is a camera's own, as on a production line.
    const std::string golden = std::string(folder) + "/golden.wx";
    if (RunCli({"--port", cameras.front()->SlavePath(), "--baud", "9600", "read-all", "-o",
                golden}) != 0) {
        state.SkipWithError("no golden set");
        return;
    }
    args.insert(args.end(), {"write-all", golden});
    double seconds = 0;
    for (auto _ : state) {
        const double start = bench::WallSeconds();
        if (RunCli(args) != 0) {
            state.SkipWithError("write-all failed");
            break;
        }
        seconds = bench::WallSeconds() - start;
        state.SetIterationTime(seconds);
    }
    if (count == 1) {
        g_oneCamera = seconds;
    } else if (g_oneCamera > 0) {
        state.counters["ratio"] = seconds / g_oneCamera;
    }
    std::remove(golden.c_str());
    rmdir(folder);
}

BENCHMARK(BM_WriteAllIntoCameras)
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
