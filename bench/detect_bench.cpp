// What a search for cameras costs per port: a port where nothing answers
// and one that streams ACKs (the search promises about a second at most,
// whatever the port sends), and a camera found at the last speed tried.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "bench_clock.h"
#include "camera/camera.h"
#include "camera_detector.h"
#include "sim/byte_stream_port.h"
#include "sim/pty_camera.h"

namespace {

// Built from the detector's whole speed table, so a port that never answers is tried at every
// speed before the search gives up, and the found case first pays for each speed listed ahead of
// 38400.
const std::vector<int> kEverySpeed(std::begin(CCameraDetector::kBauds),
                                   std::end(CCameraDetector::kBauds));

enum Case : int64_t { kSilentPort, kCameraAt38400, kSilentLibrary, kAckStream };

void BM_DetectOnePort(benchmark::State& state) {
    const int64_t which = state.range(0);
    sim::CameraConfig config;
    // Only the found case gets a simulated camera that answers, and only at 38400 with
    // speedMustMatch set; the other three cases get one that stays silent.
    config.faults = which == kCameraAt38400 ? "" : "silent";
    config.baud = which == kCameraAt38400 ? 38400 : 0;
    config.speedMustMatch = true;
    sim::PtyCamera cam(config);
    const sim::ByteStreamPort acks(0x06);
    // The ACK case points port 1 at the byte-stream port instead of the simulated camera, so the
    // search sees bytes arriving that are never a reply; the library reads its faults from
    // WXLM_SIM_FAULTS, which is unset again at the end so later benches start clean.
    setenv("WXLM_COM1", (which == kAckStream ? acks.SlavePath() : cam.SlavePath()).c_str(), 1);
    setenv("WXLM_SIM_FAULTS", "silent", 1);
    CCamera camera;
    CCameraDetector detector(camera, kEverySpeed);
    const auto expected = which == kCameraAt38400 ? CCameraDetector::Attempt::Outcome::kFound
                                                  : CCameraDetector::Attempt::Outcome::kSilent;
    // The worst run, not the mean, since the search's promise is a bound on every attempt.
    double worst = 0;
    for (auto _ : state) {
        const double start = bench::WallSeconds();
        const CCameraDetector::Attempt attempt =
            which == kSilentLibrary ? detector.TryLibrary(WXLM_SIM_LIBRARY) : detector.TryPort(1);
        worst = std::max(worst, bench::WallSeconds() - start);
        // A different outcome means the case was not set up as named, so its timing would measure
        // something else.
        if (attempt.outcome != expected) {
            state.SkipWithError("the port did not answer as set up");
            break;
        }
    }
    state.counters["worst_s"] = worst;
    // Indexed by the case value, so this order must follow the Case enum.
    const char* names[] = {"silent serial port, 3 speeds", "camera at 38400, found 3rd",
                           "silent serial library", "port streaming ACKs, 3 speeds"};
    std::printf("detect, %-28s: worst %.3f s\n", names[which], worst);
    unsetenv("WXLM_SIM_FAULTS");
}
BENCHMARK(BM_DetectOnePort)
    ->Arg(kSilentPort)
    ->Arg(kCameraAt38400)
    ->Arg(kSilentLibrary)
    ->Arg(kAckStream)
    ->ArgName("case")
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
