// wxlm-cli watch as a monitor runs it: a process that stays, against the
// simulated camera, stopped by a signal or by the first change.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <regex>
#include <thread>

#include "camera/settings_file.h"
#include "cli_fixture.h"

namespace {

using clitest::Cli;
using clitest::Slurp;

class Watch : public Cli {
protected:
    void Start(std::vector<std::string> args) {
        m_watch = clitest::StartCli(std::move(args), ChildStream::File(File("watch.out")),
                                    ChildStream::File(File("watch.err")));
        ASSERT_TRUE(m_watch.Started()) << m_watch.Error();
    }

    std::string Out() { return Slurp(File("watch.out")); }
    std::string Err() { return Slurp(File("watch.err")); }

    // Waits until done() holds or the process ends; a generous bound keeps
    // a broken build from hanging the suite.
    bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 6000; ++i) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    int Stop(int signal) {
        m_watch.Signal(signal);
        return Exit();
    }

    int Exit() {
        const ChildEnd end = m_watch.Wait();
        return end.ended ? end.code : -1;
    }

    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++n;
        }
        return n;
    }

    // Killed, if still running, when the test ends.
    ChildProcess m_watch;
};

constexpr size_t kReadAll = 76;
const std::regex kChangeLine(
    R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d\t20\tGAMMA ON/OFF\t0\t1\n)");

// Another tool's set goes through between two reads: the port is held only
// while watch reads. The change is printed once, with its time.
TEST_F(Watch, PrintsEachChangeOnceAndLetsOtherToolsUseThePort) {
    sim::PtyCamera cam(sim::CameraConfig{});
    Start({"--port", cam.SlavePath(), "watch", "--interval", "0.2"});
    ASSERT_TRUE(WaitFor([&] { return cam.Core().Frames().size() >= kReadAll; }));
    EXPECT_EQ(Out(), "");
    bool set = false;
    for (int attempt = 0; attempt < 50 && !set; ++attempt) {
        set = Run({"--port", cam.SlavePath(), "set", "GAMMA ON/OFF", "1"}).status == 0;
    }
    ASSERT_TRUE(set);
    ASSERT_TRUE(WaitFor([&] { return !Out().empty(); }));
    // Two more reads, which find nothing new.
    const size_t frames = cam.Core().Frames().size();
    ASSERT_TRUE(WaitFor([&] { return cam.Core().Frames().size() >= frames + 2 * kReadAll; }));
    EXPECT_EQ(Stop(SIGINT), 0);
    EXPECT_TRUE(std::regex_match(Out(), kChangeLine)) << Out();
    EXPECT_EQ(Err(), "");
}

// Against a file, the first read reports every difference; --exit-on-change
// ends there with 1, for monitoring scripts.
TEST_F(Watch, AgainstAFileTheFirstDifferenceEndsWithOne) {
    sim::PtyCamera cam(sim::CameraConfig{});
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "read-all", "-o", File("golden.wx")}).status, 0);
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "set", "GAMMA LEVEL", "77"}).status, 0);
    Start({"--port", cam.SlavePath(), "watch", "--against", File("golden.wx"), "--json",
           "--exit-on-change"});
    EXPECT_EQ(Exit(), 1);
    const std::regex line(
        R"(\{"format": 1, "time": "[^"]+", "index": 21, "name": "GAMMA LEVEL", "file": 128, "value": 77\}\n)");
    EXPECT_TRUE(std::regex_match(Out(), line)) << Out();
}

TEST_F(Watch, NothingChangedKeepsWatchingUntilInterrupted) {
    sim::PtyCamera cam(sim::CameraConfig{});
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "read-all", "-o", File("golden.wx")}).status, 0);
    Start({"--port", cam.SlavePath(), "watch", "--against", File("golden.wx"), "--interval", "0.1",
           "--exit-on-change"});
    ASSERT_TRUE(WaitFor([&] { return cam.Core().Frames().size() >= 2 * kReadAll; }));
    EXPECT_EQ(Stop(SIGTERM), 0);
    EXPECT_EQ(Out(), "");
}

// A reader that went away is noticed between two reads, also while nothing
// changes and so nothing is written: the watch ends with 2, as when a
// change cannot be written.
TEST_F(Watch, AReaderThatWentAwayEndsTheWatchWithinAnInterval) {
    sim::PtyCamera cam(sim::CameraConfig{});
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "read-all", "-o", File("same.wx")}).status, 0);
    int fds[2];
    // Neither end may leak into the watch, or it would read its own output.
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    m_watch = clitest::StartCli(
        {"--port", cam.SlavePath(), "watch", "--interval", "0.1", "--against", File("same.wx")},
        ChildStream::Descriptor(fds[1]), ChildStream::File(File("watch.err")));
    ASSERT_TRUE(m_watch.Started()) << m_watch.Error();
    close(fds[1]);
    ASSERT_TRUE(WaitFor([&] { return cam.Core().Frames().size() >= kReadAll; }));
    close(fds[0]);
    // The bound is generous: only a watch that never looks would reach it.
    const bool ended = WaitFor([&] { return m_watch.Ended(); });
    ASSERT_TRUE(ended) << "still watching for a reader that went away";
    const ChildEnd end = m_watch.Wait();
    ASSERT_EQ(end.signal, 0);
    EXPECT_EQ(end.code, 2);
    EXPECT_NE(Err().find("cannot write standard output: Broken pipe"), std::string::npos) << Err();
}

// A signal during a read stops it at the next exchange, with 0.
TEST_F(Watch, AnInterruptDuringAReadEndsItWithZero) {
    sim::CameraConfig slow;
    slow.baud = 9600;
    sim::PtyCamera cam(slow);
    Start({"--port", cam.SlavePath(), "watch"});
    ASSERT_TRUE(WaitFor([&] { return cam.Core().Frames().size() >= 3; }));
    EXPECT_EQ(Stop(SIGINT), 0);
    EXPECT_LT(cam.Core().Frames().size(), kReadAll);
}

// A camera that stops answering is said once; when it answers again that
// is said, and what changed meanwhile is printed.
TEST_F(Watch, ACameraThatStopsAnsweringIsReportedOnceAndWatchedAgain) {
    sim::PtyCamera cam(sim::CameraConfig{});
    Start({"--port", cam.SlavePath(), "watch", "--interval", "0.1"});
    ASSERT_TRUE(WaitFor([&] { return cam.Core().Frames().size() >= kReadAll; }));
    ASSERT_TRUE(cam.Core().SetFaults("silent", nullptr));
    ASSERT_TRUE(WaitFor([&] { return !Err().empty(); }));
    // Long enough for another read to fail too, which is not said again.
    std::this_thread::sleep_for(std::chrono::milliseconds(4500));
    cam.Core().SetRaw(1, 0x01, 0x23, {0x01, 0x00, 0x00});
    ASSERT_TRUE(cam.Core().SetFaults("", nullptr));
    ASSERT_TRUE(WaitFor([&] { return !Out().empty(); }));
    EXPECT_EQ(Stop(SIGINT), 0);
    EXPECT_TRUE(std::regex_match(Out(), kChangeLine)) << Out();
    const std::string err = Err();
    EXPECT_EQ(Count(err, "wxlm-cli: the camera was not read:\n"), 1u) << err;
    EXPECT_EQ(Count(err, "wxlm-cli: ERROR - Communication time out detected.\n"), 1u) << err;
    EXPECT_EQ(Count(err, "wxlm-cli: Check the connection.\n"), 1u) << err;
    EXPECT_EQ(Count(err, "wxlm-cli: the camera answers again\n"), 1u) << err;
}

TEST_F(Watch, AFileThatCannotBeReadEndsBeforeTheCameraIsTouched) {
    sim::PtyCamera cam(sim::CameraConfig{});
    const clitest::Result r =
        Run({"--port", cam.SlavePath(), "watch", "--against", File("missing.wx")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("wxlm-cli: cannot read"), std::string::npos) << r.err;
    EXPECT_TRUE(cam.Core().Frames().empty());
}

}  // namespace
