// The conventions a script expects of a command-line tool: "-" for standard
// input and output, waiting for a port another program holds, the COM port
// the desktop program stored, a message checked before it is sent, and a
// page of help for each command.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "comm/comm.h"
#include "sim/pty_camera.h"

using clitest::Cli;
using clitest::Result;
using clitest::Slurp;

namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedVariable {
public:
    // Saves any value already set before overwriting, so the destructor can tell restoring a value
    // apart from removing the variable.
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            m_old = old;
            m_had = true;
        }
        setenv(name, value.c_str(), 1);
    }
    // Puts back the saved value, or removes the variable if it was unset before.
    ~ScopedVariable() {
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    // Copying is deleted, so only one object restores the variable, exactly once.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Stores the pointer only, so the name passed in must outlive the object; string literals do.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST_F(Cli, ADashIsStandardInputOrOutput) {
    sim::PtyCamera cam(sim::CameraConfig{});
    const std::string port = cam.SlavePath();
    // 77 differs from the camera's value checked later (128), so the round trip through "-" is
    // visible.
    ASSERT_EQ(Run({"--port", port, "set", "GAMMA LEVEL", "77"}).status, 0);
    ASSERT_EQ(Run({"--port", port, "read-all", "-o", File("file.wx")}).status, 0);
    // The second argument of Run redirects standard output to this file; with -o -, that output is
    // the settings file itself.
    const Result toStdout = Run({"--port", port, "read-all", "-o", "-"}, File("piped.wx"));
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(Slurp(File("piped.wx")), Slurp(File("file.wx"))) << "the settings file itself";
    EXPECT_FALSE(Slurp(File("piped.wx")).empty());

    const Result dumped = Run({"dump", File("file.wx")});
    // The third argument of Run feeds standard input from a file; an empty second argument leaves
    // standard output captured.
    EXPECT_EQ(Run({"dump", "-"}, "", File("piped.wx")).out, dumped.out);
    EXPECT_EQ(Run({"diff", "-", File("file.wx")}, "", File("piped.wx")).status, 0);
    // Changing the value to 5 first proves that the write-all from standard input is what brings
    // back 77.
    ASSERT_EQ(Run({"--port", port, "set", "GAMMA LEVEL", "5"}).status, 0);
    const Result written = Run({"--port", port, "write-all", "-"}, "", File("piped.wx"));
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(Run({"--port", port, "get", "GAMMA LEVEL"}).out, "77\n");

    // A settings file followed by other bytes is none, however many follow.
    const std::string file = Slurp(File("file.wx"));
    std::vector<uint8_t> longer(file.begin(), file.end());
    // 100000 bytes of 0x41 appended to a good file.
    longer.resize(longer.size() + 100000, 0x41);
    Write("long.bin", longer);
    const Result refused = Run({"--port", port, "write-all", "-"}, "", File("long.bin"));
    EXPECT_EQ(refused.status, 2);
    // rfind(..., 0) == 0 checks that the error starts with this text.
    EXPECT_EQ(refused.err.rfind("wxlm-cli: standard input: not a settings file", 0), 0u)
        << refused.err;
    EXPECT_EQ(Run({"--port", port, "get", "GAMMA LEVEL"}).out, "77\n") << "nothing written";
}

// A port another program holds is waited for with --wait-lock, and given up
// at once without it.
TEST_F(Cli, WaitLockWaitsForTheHolderToLetGo) {
    sim::PtyCamera cam(sim::CameraConfig{});
    const ScopedVariable com1("WXLM_COM1", cam.SlavePath());
    // Held through a unique_ptr so the test can release the port in the middle with reset.
    auto holder = std::make_unique<CComm>();
    ASSERT_TRUE(holder->Open(1, 9600, 8, 0, 0).Ok());
    // Without --wait-lock the held port fails at once with status 1.
    EXPECT_EQ(Run({"--port", cam.SlavePath(), "get", "4"}).status, 1);
    // With a 0.2 s wait that runs out, the program gives up with the same in-use error.
    const Result givenUp = Run({"--port", cam.SlavePath(), "--wait-lock", "0.2", "get", "4"});
    EXPECT_EQ(givenUp.status, 1);
    EXPECT_NE(givenUp.err.find("is in use by another program"), std::string::npos) << givenUp.err;

    // StartCli returns at once, so this run is already waiting on the lock while the test goes on.
    ChildProcess cli =
        clitest::StartCli({"--port", cam.SlavePath(), "--wait-lock", "30", "get", "4"},
                          ChildStream::File(File("out")), ChildStream::File(File("err")));
    ASSERT_TRUE(cli.Started()) << cli.Error();
    // 300 ms is longer than the 0.2 s wait above, so the child is surely waiting when the holder
    // lets go.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Closing the holder frees the port while the child is still inside its 30 s wait.
    holder.reset();
    const ChildEnd end = cli.Wait();
    ASSERT_TRUE(end.ended);
    ASSERT_EQ(end.signal, 0);
    EXPECT_EQ(end.code, 0) << Slurp(File("err"));
    EXPECT_FALSE(Slurp(File("out")).empty());
}

// --com N goes where the desktop program's preferences say COMn is.
TEST_F(Cli, ComTakesTheStoredPortOfTheDesktopProgram) {
    sim::PtyCamera cam(sim::CameraConfig{});
    const std::string config = File("config");
    // The settings file is placed under the Corvala folder inside this config directory.
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((config + "/Corvala").c_str(), 0700), 0);
    // The stored file maps COM3 to the simulated camera.
    std::ofstream(config + "/Corvala/WX-LM730_410_260PCL-SCL.ini")
        << "[Settings]\nCOM%20Port=3\n\n[Ports]\nCOM3=" << cam.SlavePath() << "\n";
    // XDG_CONFIG_HOME points the program's search for the stored file at this test folder.
    const ScopedVariable home("XDG_CONFIG_HOME", config);
    // Removed so the environment does not override the stored port for this first run.
    unsetenv("WXLM_COM3");
    const Result r = Run({"--com", "3", "get", "GAMMA LEVEL"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "128\n");
    // The environment still comes first.
    const ScopedVariable com3("WXLM_COM3", File("elsewhere"));
    // With WXLM_COM3 set, the program goes to that path instead of the stored one, and fails
    // because the path does not exist.
    EXPECT_NE(Run({"--com", "3", "get", "4"}).err.find(File("elsewhere") + " does not exist"),
              std::string::npos);
}

TEST_F(Cli, AMessageThatIsNoHexadecimalIsNeverSent) {
    sim::PtyCamera cam(sim::CameraConfig{});
    const Result r = Run({"--port", cam.SlavePath(), "transact", "zz"});
    EXPECT_EQ(r.status, 2);
    // The error names the first character that is not a hex digit and then points to --help.
    EXPECT_EQ(r.err,
              "wxlm-cli: \"zz\" is not a command message: it takes hexadecimal digits (0-9, A-F), "
              "not \"z\"\nwxlm-cli: Try 'wxlm-cli --help'.\n");
    // The bad message was refused before any byte reached the camera.
    EXPECT_TRUE(cam.Core().WireLog().empty());
}

TEST_F(Cli, EachCommandHasItsOwnHelp) {
    const Result r = Run({"watch", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: wxlm-cli [connection] [--trace] watch [--interval SECONDS]", 0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("--exit-on-change     end at the first change"), std::string::npos);
    // help watch prints the same page as watch --help.
    EXPECT_EQ(Run({"help", "watch"}).out, r.out);
    // --help after an unknown command is a usage error with status 2.
    EXPECT_EQ(Run({"nothing", "--help"}).status, 2);
}

}  // namespace
