// Ctrl+C and SIGTERM end every command at once, on a line that streams
// bytes, a silent one and one that went away, over a serial device and a
// Camera Link library: the command ends by the signal (watch with 0), says
// so, and prints nothing of what it did not finish.
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "sim/byte_stream_port.h"

namespace {

using clitest::Cli;
using clitest::Slurp;

// Unstopped, each command here waits out the protocol's time-outs, 4 s to
// a minute and more; stopped, it ends within a fraction of a second. Only a
// wait that misses the signal breaks this bound.
constexpr double kEndsWithin = 3.0;

enum class Line { kAckStream, kNoise, kSilent, kGone };

struct Case {
    const char* name;
    Line line;
    bool library;
    std::vector<std::string> command;
    int signal;
};

class Interrupt : public Cli, public ::testing::WithParamInterface<Case> {};

TEST_P(Interrupt, EndsTheCommandAtOnce) {
    const Case& c = GetParam();
    std::unique_ptr<sim::ByteStreamPort> acks;
    std::unique_ptr<sim::PtyCamera> cam;
    std::vector<std::string> args;
    std::vector<std::string> env;
    if (c.line == Line::kAckStream) {
        acks = std::make_unique<sim::ByteStreamPort>(0x06);
        ASSERT_TRUE(acks->IsOpen()) << acks->Error();
        args = {"--port", acks->SlavePath()};
    } else {
        const char* faults = c.line == Line::kNoise    ? "noise=1000000"
                             : c.line == Line::kSilent ? "silent"
                                                       : "hang-up=0";
        if (c.library) {
            env = {"WXLM_SIM_MODEL=730", "WXLM_SIM_BAUD=9600",
                   std::string("WXLM_SIM_FAULTS=") + faults};
            args = {"--library", WXLM_SIM_LIBRARY};
        } else {
            sim::CameraConfig config;
            config.baud = 9600;
            config.faults = faults;
            cam = std::make_unique<sim::PtyCamera>(config);
            args = {"--port", cam->SlavePath()};
        }
    }
    // The trace shows when the command is at work on the line, however
    // slowly it started (under valgrind, on a busy machine).
    args.push_back("--trace");
    args.insert(args.end(), c.command.begin(), c.command.end());
    ChildProcess cli = clitest::StartCli(args, ChildStream::File(File("out")),
                                         ChildStream::File(File("err")), {}, env);
    ASSERT_TRUE(cli.Started()) << cli.Error();
    for (int i = 0; i < 2000 && Slurp(File("err")).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double sent = clitest::Now();
    cli.Signal(c.signal);
    const ChildEnd end = cli.Wait();
    const double took = clitest::Now() - sent;
    EXPECT_LT(took, kEndsWithin);
    const std::string err = Slurp(File("err"));
    if (c.command.front() == "watch") {
        ASSERT_TRUE(end.ended && end.signal == 0) << err;
        EXPECT_EQ(end.code, 0) << err;
    } else {
        ASSERT_TRUE(end.ended && end.signal != 0) << "exit code " << end.code << "\n" << err;
        EXPECT_EQ(end.signal, c.signal);
        const std::string said = std::string("wxlm-cli: stopped by ") +
                                 (c.signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                 " before the command finished\n";
        EXPECT_NE(err.find(said), std::string::npos) << err;
        EXPECT_EQ(err.find("ERROR - "), std::string::npos) << "the camera is not blamed: " << err;
        EXPECT_EQ(Slurp(File("out")), "");
    }
}

const std::vector<std::string> kGet = {"get", "20"};
const std::vector<std::string> kReadAll = {"read-all"};
const std::vector<std::string> kWatch = {"watch", "--interval", "0.2"};

INSTANTIATE_TEST_SUITE_P(
    Lines, Interrupt,
    ::testing::Values(Case{"GetOnAckStreamSigint", Line::kAckStream, false, kGet, SIGINT},
                      Case{"ReadAllOnAckStreamSigterm", Line::kAckStream, false, kReadAll, SIGTERM},
                      Case{"WatchOnAckStream", Line::kAckStream, false, kWatch, SIGINT},
                      Case{"DetectOnAckStream", Line::kAckStream, false, {"detect"}, SIGINT},
                      Case{"GetOnNoise", Line::kNoise, false, kGet, SIGINT},
                      Case{"ReadAllOnLibraryNoise", Line::kNoise, true, kReadAll, SIGINT},
                      Case{"WatchOnLibraryNoise", Line::kNoise, true, kWatch, SIGTERM},
                      Case{"SetOnSilentPort", Line::kSilent, false, {"set", "20", "1"}, SIGINT},
                      Case{"WatchOnSilentPort", Line::kSilent, false, kWatch, SIGINT},
                      Case{"TransactOnSilentLibrary",
                           Line::kSilent,
                           true,
                           {"transact", "01FF8104000000"},
                           SIGTERM},
                      Case{"ReadAllOnALibraryGone", Line::kGone, true, kReadAll, SIGINT}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
