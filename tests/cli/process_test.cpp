// wxlm-cli started as scripts start it when things around it go wrong: a
// reader that goes away in the middle of a write to the camera, standard
// output or error closed, an output that cannot be written. The camera's
// work is never cut off half-way, nothing but the protocol reaches the
// camera line, and the exit status never says that all went well.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "sim/pty_camera.h"

using clitest::Cli;
using clitest::Result;
using clitest::Slurp;

namespace {

// How the program ended: its exit status, or the signal that killed it.
struct Ending {
    int status = -1;
    int signal = 0;
};

// Runs wxlm-cli with standard output and error as given: a descriptor to
// hand over, or -1 for one that starts closed. whileRunning runs in this
// process once the program has started. SIGPIPE is the program's default,
// whatever this process does with it.
Ending Spawn(std::vector<std::string> args, int out, int err,
             const std::function<void()>& whileRunning = {}) {
    Ending ending;
    const auto stream = [](int fd) {
        return fd < 0 ? ChildStream::Closed() : ChildStream::Descriptor(fd);
    };
    ChildProcess cli = clitest::StartCli(std::move(args), stream(out), stream(err));
    if (cli.Started()) {
        if (whileRunning) {
            whileRunning();
        }
        const ChildEnd end = cli.Wait();
        ending.status = end.code;
        ending.signal = end.signal;
    }
    return ending;
}

// Every byte the program sent down the camera line belongs to the protocol:
// control bytes and frames of hexadecimal digits. The text of a listing or
// of a trace has blanks, tabs, line ends and small letters.
std::string NotProtocol(const sim::CameraCore& core) {
    std::string stray;
    for (const sim::WireByte& b : core.WireLog()) {
        const bool text = b.value == ' ' || b.value == '\t' || b.value == '\n' ||
                          (b.value >= 'a' && b.value <= 'z');
        if (!b.fromCamera && text) {
            stray += static_cast<char>(b.value);
        }
    }
    return stray;
}

class Process : public Cli {
protected:
    int OpenFile(const std::string& name) {
        const int fd = open(File(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        m_open.push_back(fd);
        return fd;
    }
    void TearDown() override {
        for (const int fd : m_open) {
            close(fd);
        }
        Cli::TearDown();
    }

private:
    std::vector<int> m_open;
};

// "wxlm-cli --trace ... write-all day.wx 2>&1 >/dev/null | head -c 3000":
// the reader of the trace goes away part of the way through. The program
// once died of SIGPIPE there and left the camera half-written.
TEST_F(Process, AReaderOfTheTraceThatGoesAwayCostsNoSetting) {
    sim::PtyCamera cam(sim::CameraConfig{});
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "read-all", "-o", File("day.wx")}).status, 0);
    cam.Core().ClearRecord();

    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    // The smallest pipe there is (a page), and a reader that goes after
    // 1000 bytes: the 46 settings' trace (about 5.6 kB) cannot all fit in
    // before the reader has gone, however the two are scheduled.
    ASSERT_GE(fcntl(ends[1], F_SETPIPE_SZ, 4096), 0);
    size_t taken = 0;
    const Ending ending = Spawn({"--trace", "--port", cam.SlavePath(), "write-all", File("day.wx")},
                                OpenFile("stdout"), ends[1], [&] {
                                    close(ends[1]);
                                    char buffer[1000];
                                    while (taken < sizeof buffer) {
                                        const ssize_t n =
                                            read(ends[0], buffer + taken, sizeof buffer - taken);
                                        if (n <= 0) {
                                            break;
                                        }
                                        taken += static_cast<size_t>(n);
                                    }
                                    close(ends[0]);
                                });
    ASSERT_EQ(taken, 1000u) << "the trace ended before the reader went away";
    EXPECT_EQ(ending.signal, 0);
    EXPECT_EQ(ending.status, 2) << "a trace that broke off is no success";
    const std::vector<std::string> written = Messages(cam);
    EXPECT_EQ(written.size(), 46u);
    EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](const std::string& m) {
        return m.compare(4, 1, "0") == 0;
    })) << "write commands only";
}

// Started with standard output or error closed, the program once gave the
// serial port that number: the listing or the trace went down the camera
// line, and the run ended with 0.
TEST_F(Process, ClosedStandardDescriptorsNeverReachTheCameraLine) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool closeOut;
        bool closeErr;
        size_t frames;       // the command's own, all of them
        std::string out;     // when standard output is open
        std::string errHas;  // when standard error is open
    };
    const Case cases[] = {
        {"read-all >&-",
         {"read-all"},
         true,
         false,
         76,
         "",
         "wxlm-cli: cannot write standard output: Bad file descriptor\n"},
        {"--trace get 4 2>&-", {"--trace", "get", "4"}, false, true, 1, "0\n", ""},
        {"--trace read-all >&- 2>&-", {"--trace", "read-all"}, true, true, 76, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PtyCamera cam(sim::CameraConfig{});
        std::vector<std::string> args = {"--port", cam.SlavePath()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Ending ending =
            Spawn(args, c.closeOut ? -1 : OpenFile("stdout"), c.closeErr ? -1 : OpenFile("stderr"));
        EXPECT_EQ(ending.status, 2);
        EXPECT_EQ(Messages(cam).size(), c.frames);
        EXPECT_EQ(NotProtocol(cam.Core()), "");
        if (!c.closeOut) {
            EXPECT_EQ(Slurp(File("stdout")), c.out);
        }
        if (!c.closeErr) {
            EXPECT_EQ(Slurp(File("stderr")), c.errHas);
        }
    }
}

// Every command that prints: when its output cannot be written, the status
// is 2, never a success and never diff's "different", which a script would
// act on.
TEST_F(Process, AnOutputThatCannotBeWrittenEndsWithTwoWhateverTheCommand) {
    sim::PtyCamera cam(sim::CameraConfig{});
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "read-all", "-o", File("a.wx")}).status, 0);
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "set", "4", "255"}).status, 0);
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "read-all", "-o", File("b.wx")}).status, 0);
    const std::vector<std::vector<std::string>> cases = {
        {"--port", cam.SlavePath(), "read-all"},
        {"--port", cam.SlavePath(), "read-all", "--json"},
        {"--port", cam.SlavePath(), "get", "4"},
        {"--port", cam.SlavePath(), "transact", "01FF8104000000"},
        {"--port", cam.SlavePath(), "detect"},
        {"dump", File("a.wx")},
        {"diff", File("a.wx"), File("b.wx")},
        {"diff", File("a.wx"), File("a.wx"), "--json"},
        {"--port", cam.SlavePath(), "diff", File("a.wx"), "--camera"},
        {"--help"},
    };
    for (const std::vector<std::string>& args : cases) {
        std::string line;
        for (const std::string& a : args) {
            line += a + " ";
        }
        SCOPED_TRACE(line);
        const Result r = Run(args, "/dev/full");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("wxlm-cli: cannot write standard output: No space left on device\n"),
                  std::string::npos)
            << r.err;
    }
}

}  // namespace
