// wxlm-cli detect: where a camera answers, at which speed, and what it is;
// without a single write to any camera.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "sim/byte_stream_port.h"
#include "sim/pty_camera.h"

using clitest::Cli;
using clitest::Result;

namespace {

// Points COM1..COM10 at the devices given and every other one at a path
// that does not exist, so no test reaches a serial port of the machine.
class ComPorts {
public:
    ComPorts(const std::string& dir, const std::map<int, std::string>& devices) {
        for (int port = 1; port <= 10; ++port) {
            const auto it = devices.find(port);
            const std::string path =
                it != devices.end() ? it->second : dir + "/absent" + std::to_string(port);
            setenv(Variable(port).c_str(), path.c_str(), 1);
        }
    }
    ~ComPorts() {
        for (int port = 1; port <= 10; ++port) {
            unsetenv(Variable(port).c_str());
        }
    }
    ComPorts(const ComPorts&) = delete;
    ComPorts& operator=(const ComPorts&) = delete;

private:
    static std::string Variable(int port) { return "WXLM_COM" + std::to_string(port); }
};

int Count(const sim::CameraCore& core, uint8_t value) {
    int n = 0;
    for (const sim::WireByte& b : core.WireLog()) {
        n += !b.fromCamera && b.value == value;
    }
    return n;
}

TEST_F(Cli, DetectFindsACameraAtItsOwnSpeedAndOnlyReads) {
    // A camera at 38400 baud that understands nothing sent at another speed,
    // one that never answers, and a file where a device should be.
    sim::CameraConfig at38400;
    at38400.baud = 38400;
    at38400.speedMustMatch = true;
    at38400.modelName = "WX-LM730PCL-S";  // an odd length: the name ends mid-setting
    sim::PtyCamera camera(at38400);
    sim::CameraConfig silent;
    silent.faults = "silent";
    sim::PtyCamera quiet(silent);
    Write("not-a-tty", {0});
    const ComPorts ports(m_dir,
                         {{3, camera.SlavePath()}, {6, quiet.SlavePath()}, {8, File("not-a-tty")}});

    const Result r = Run({"detect"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "COM3\t" + camera.SlavePath() + "\t38400\tWX-LM730PCL-S\n");
    EXPECT_EQ(r.err, "wxlm-cli: COM6 (" + quiet.SlavePath() +
                         "): no camera answered at 9600, 19200 or 38400 baud\n"
                         "wxlm-cli: COM8 (" +
                         File("not-a-tty") + "): ERROR - Can not open communciation port.\n" +
                         "wxlm-cli: " + File("not-a-tty") + " is not a serial device.\n");

    // The camera heard only the reads of the eight settings of its model
    // name, at its own speed; nothing was written to it.
    std::vector<std::string> messages;
    for (const auto& f : camera.Core().Frames()) {
        messages.push_back(f.message);
    }
    EXPECT_EQ(messages,
              (std::vector<std::string>{"01FF9008000000", "01FF9009000000", "01FF900A000000",
                                        "01FF900B000000", "01FF900C000000", "01FF900D000000",
                                        "01FF900E000000", "01FF900F000000"}));
    // The silent port was asked once at each speed, which is what keeps it
    // under a second: one short wait a speed, where other commands try four
    // times a second each.
    EXPECT_EQ(Count(quiet.Core(), 0x05), 3);
    EXPECT_TRUE(quiet.Core().Frames().empty());
    RecordProperty("silent_port_seconds", std::to_string(r.wallSeconds));
}

TEST_F(Cli, DetectTriesOnlyWhatIsNamed) {
    sim::CameraConfig at19200;
    at19200.baud = 19200;
    at19200.speedMustMatch = true;
    sim::PtyCamera camera(at19200);
    sim::PtyCamera other(sim::CameraConfig{});
    const ComPorts ports(m_dir, {{1, other.SlavePath()}, {4, camera.SlavePath()}});
    setenv("WXLM_SIM_MODEL", "410", 1);
    setenv("WXLM_SIM_FAULTS", "", 1);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"--com", "4", "detect"}, 0, "COM4\t" + camera.SlavePath() + "\t19200\tWX-LM730PCL\n", ""},
        // A device named by its path; a speed given is the only one tried.
        {{"detect", "--port", camera.SlavePath(), "--baud", "38400"},
         1,
         "",
         "wxlm-cli: " + camera.SlavePath() +
             ": no camera answered at 38400 baud\nwxlm-cli: no camera found\n"},
        {{"detect", "--port", camera.SlavePath()},
         0,
         camera.SlavePath() + "\t" + camera.SlavePath() + "\t19200\tWX-LM730PCL\n",
         ""},
        // A port named twice, once by COM number and once by its device,
        // is asked once and listed once, where it was first named.
        {{"--com", "4", "--port", camera.SlavePath(), "--com", "4", "detect"},
         0,
         "COM4\t" + camera.SlavePath() + "\t19200\tWX-LM730PCL\n",
         ""},
        // Libraries alone: no serial port is tried.
        {{"--library", WXLM_SIM_LIBRARY, "--library", File("libnone.so"), "detect"},
         0,
         std::string("library\t") + WXLM_SIM_LIBRARY + "\t-\tWX-LM410PCL\n",
         "wxlm-cli: library (" + File("libnone.so") +
             "): ERROR - Can not open communciation port.\nwxlm-cli: " + File("libnone.so") +
             ": cannot open shared object file: No such file or directory\n"},
        {{"--com", "2", "detect"},
         1,
         "",
         "wxlm-cli: COM2 (" + m_dir + "/absent2): ERROR - Can not open communciation port.\n" +
             "wxlm-cli: " + m_dir + "/absent2 does not exist.\nwxlm-cli: no camera found\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_TRUE(other.Core().WireLog().empty()) << "COM1 was never named";
    unsetenv("WXLM_SIM_MODEL");
}

// A port where something streams ACKs answers every enquiry and frame, and
// then never a reply: each speed once hunted 16 s for one among the ACKs.
// Each question has a budget of its own now; without it this run would end
// at its deadline, with status 3.
TEST_F(Cli, DetectGivesUpOnAChatteringPortWithinItsBudget) {
    const sim::ByteStreamPort acks(0x06);
    ASSERT_TRUE(acks.IsOpen()) << acks.Error();
    const Result r = Run({"--deadline", "8", "--port", acks.SlavePath(), "detect"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "wxlm-cli: " + acks.SlavePath() +
                         ": no camera answered at 9600, 19200 or 38400 baud\n"
                         "wxlm-cli: no camera found\n");
    RecordProperty("ack_stream_seconds", std::to_string(r.wallSeconds));
}

TEST_F(Cli, DetectWithNothingThereSaysSo) {
    const ComPorts ports(m_dir, {});
    const Result r = Run({"detect"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "wxlm-cli: no camera found\n") << "ports without a device are passed over";
}

}  // namespace
