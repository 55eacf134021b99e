// A read of all settings through ser2net on loopback, against the time its
// bytes take on the wire: the network adds a round trip a message on
// loopback, which is to stay a small part of the line's own time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "camera/camera.h"
#include "camera/camera_model.h"
#include "ser2net_server.h"
#include "sim/pty_camera.h"
#include "wire_ratio.h"

namespace {

enum Kind : int64_t { kRfc2217, kRawTcp };

void BM_ReadAllOverNetwork(benchmark::State& state) {
    const int64_t kind = state.range(0);
    const int baud = static_cast<int>(state.range(1));
    sim::CameraConfig config;
    config.baud = baud;
    config.speedMustMatch = true;
    sim::PtyCamera cam(config);
    Ser2netServer server(cam.SlavePath(), std::to_string(baud) + "n81");
    if (!server.Start()) {
        state.SkipWithError(("ser2net: " + server.Error()).c_str());
        return;
    }
    const std::string port = kind == kRfc2217 ? server.Rfc2217Name() : server.RawName();
    CCamera camera(kModelLM730);
    long lineBytes = 0;
    camera.SetTraceSink(
        [&lineBytes](CComm::TraceDirection, const uint8_t*, int count) { lineBytes += count; });
    if (!camera.OpenDevicePort(port, baud)) {
        state.SkipWithError(("cannot open " + port).c_str());
        return;
    }
    WireRatio ratio;
    for (auto _ : state) {
        lineBytes = 0;
        cam.Core().ClearRecord();
        const double w0 = WireRatio::WallSeconds();
        if (!camera.ReadAll()) {
            state.SkipWithError("read-all failed");
            break;
        }
        ratio.AddRun(WireRatio::WallSeconds() - w0, lineBytes, baud);
    }
    camera.Close();
    if (ratio.Empty()) {
        return;
    }
    ratio.Report(state);
    std::printf(
        "read-all over ser2net, %-8s at %5d baud: wall %.3f s, wire limit %.3f s, x%.4f "
        "(best x%.4f)\n",
        kind == kRfc2217 ? "RFC 2217" : "raw TCP", baud, ratio.MeanWall(state),
        ratio.MeanLimit(state), ratio.Ratio(), ratio.Best());
}
BENCHMARK(BM_ReadAllOverNetwork)
    ->ArgsProduct({{kRfc2217, kRawTcp}, {9600, 38400}})
    ->ArgNames({"kind", "baud"})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
