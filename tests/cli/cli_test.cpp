// wxlm-cli as integrators run it: a separate process talking to the
// simulated camera on a pseudo-terminal.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "camera/camera_model.h"
#include "camera/setting_table.h"
#include "camera/settings_file.h"
#include "cli_fixture.h"
#include "comm/comm.h"
#include "scratch_mount.h"
#include "sim/pty_camera.h"

using clitest::Cli;
using clitest::Result;
using clitest::Slurp;

namespace {

TEST_F(Cli, ReadAllPrintsEverySetting) {
    sim::PtyCamera cam(sim::CameraConfig{});
    // Run starts wxlm-cli as its own process and returns its exit status with what it wrote to
    // standard output and standard error; every test here checks the program from outside like
    // this.
    const Result r = Run({"--port", cam.SlavePath(), "read-all"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::vector<std::string> all;
    // std::getline drops each newline, and a final "\n" adds no empty last entry, so the vector
    // holds exactly one entry per printed line.
    while (std::getline(lines, line)) {
        all.push_back(line);
    }
    // Indexes 0 to 76 make 77 lines, each "index TAB name TAB value".
    ASSERT_EQ(all.size(), 77u);
    EXPECT_EQ(all[4], "4\tSHUTTER SPEED\t0");
    EXPECT_EQ(all[19], "19\tPartial Scan Width\t2050") << "the WX-LM730's default";
    EXPECT_EQ(all[76], "76\t(Reserved)\t0");
    // The camera logs 76 messages against 77 printed lines, which pins down how many exchanges one
    // full read makes.
    EXPECT_EQ(Messages(cam).size(), 76u);
}

// The set names its setting and the get uses index 20; the get returning the value just set shows
// that the name reaches setting 20.
TEST_F(Cli, SingleSettingsByIndexOrName) {
    sim::PtyCamera cam(sim::CameraConfig{});
    EXPECT_EQ(Run({"--port", cam.SlavePath(), "set", "gamma on/off", "1"}).status, 0);
    const Result get = Run({"--port", cam.SlavePath(), "get", "20"});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "1\n");
    // The camera heard exactly two messages, so each command made one exchange and no extra reads
    // or retries.
    EXPECT_EQ(Messages(cam), (std::vector<std::string>{"01FF0123010000", "01FF8123000000"}));
}

// send only writes a message; transact writes one and prints the value field of the reply, here
// the same 3F0000 that the send just put into the camera.
TEST_F(Cli, SendAndTransactCarryRawMessages) {
    sim::PtyCamera cam(sim::CameraConfig{});
    EXPECT_EQ(Run({"--port", cam.SlavePath(), "send", "00FF021A3F0000"}).status, 0);
    const Result r = Run({"--port", cam.SlavePath(), "transact", "00FF821A000000"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3F0000\n");
}

TEST_F(Cli, SettingsFileRoundTrip) {
    sim::PtyCamera cam(sim::CameraConfig{});
    // Shutter speed set to 255 before saving, so the saved file holds a value that differs from a
    // fresh camera's.
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "set", "4", "255"}).status, 0);
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "read-all", "-o", File("a.wx")}).status, 0);
    const std::string saved = Slurp(File("a.wx"));
    // A settings file is always exactly 332 bytes; the error messages below quote the same size.
    ASSERT_EQ(saved.size(), 332u);
    EXPECT_EQ(saved[0], 0x17);

    // dump reads only the file and is given no port.
    const Result dump = Run({"dump", File("a.wx")});
    EXPECT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("4\tSHUTTER SPEED\t255\n"), std::string::npos);

    // A second, fresh camera, so every message it logs comes from write-all alone.
    sim::PtyCamera other(sim::CameraConfig{});
    ASSERT_EQ(Run({"--port", other.SlavePath(), "write-all", File("a.wx")}).status, 0);
    const auto messages = Messages(other);
    // write-all sends 46 messages for the file's settings, fewer than the 77 it holds, so not
    // every setting is written back.
    ASSERT_EQ(messages.size(), 46u);
    // The fifth message carries the saved 255 as the hex digits FF.
    EXPECT_EQ(messages[4], "01FF0108FF0000");
}

// Bad arguments and bad files end with status 2, and the program refuses them before it opens the
// port.
TEST_F(Cli, UsageAndFileErrorsNeverReachTheCamera) {
    sim::PtyCamera cam(sim::CameraConfig{});
    auto bytes = CSettingsFile::Encode(CSettingsFile::Values{});
    Write("good.wx", bytes);
    // Truncated to 200 bytes, under the 332 of a settings file.
    bytes.resize(200);
    Write("short.wx", bytes);
    auto other = CSettingsFile::Encode(CSettingsFile::Values{});
    // Changing a single byte near the start of an otherwise good file is enough to fail the
    // file-type check.
    other[5] = 'x';
    Write("other.wx", other);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"frobnicate"}, "unknown command"},
        {{"get", "trigger polarity"}, "use an index: 7 8"},
        {{"get", "77"}, "outside 0..76"},
        {{"set", "4", "256"}, "setting 4 (SHUTTER SPEED): 256 is not one of 0..8, 255"},
        {{"set", "4", "200"}, "200 is not one of 0..8, 255"},
        {{"set", "1", "3"}, "setting 1 (TRIGGER MODE): 3 is not one of 0, 1, 2, 4"},
        {{"set", "6", "400"}, "setting 6 (GAIN LEVEL): 400 is outside 0..336 on the WX-LM730"},
        {{"--model", "260", "set", "19", "2050"}, "2050 is outside 1..1024 on the WX-LM260"},
        {{"set", "4", "lots"}, "not a number"},
        {{"--baud", "4800", "read-all"}, "--baud takes"},
        {{"--model", "999", "read-all"}, "--model takes"},
        {{"write-all", File("missing.wx")}, "cannot read"},
        {{"write-all", File("short.wx")},
         "short.wx: not a settings file: shorter than the 332 bytes of one"},
        {{"write-all", File("other.wx")}, "File type mismatch."},
        {{"-o", File("x.wx"), "get", "4"}, "-o goes with read-all"},
        {{"--deadline", "soon", "get", "4"}, "--deadline takes"},
    };
    // Each case gets a valid port in front, so a failure can only come from the case's own
    // arguments.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--port", cam.SlavePath()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Run(args);
        // The last argument labels a failing case in the test output.
        EXPECT_EQ(r.status, 2) << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Checked once after all 16 runs: not one byte from any of them reached the line.
    EXPECT_TRUE(cam.Core().WireLog().empty());
}

// A whole set is checked before anything of it goes anywhere: a file with
// values its settings do not take is named setting by setting and sends
// nothing; a camera that holds such a value is not saved as a file that
// would not open again.
TEST_F(Cli, ASetWithValuesOutsideItsSettingsGoesNowhere) {
    sim::PtyCamera cam(sim::CameraConfig{});
    CSettingsFile::Values values{};
    // Filling every setting with the WX-LM730 defaults means only the values planted below can
    // fail the check.
    for (int i = 0; i < kSettingCount; ++i) {
        values[static_cast<size_t>(i)] = CameraModel::Of(kModelLM730).DefaultOf(i);
    }
    values[kSetFlashVd] = -99999;
    values[kSetAgc] = -5;
    // The check skips this field, so the error below names only settings 3 and 5.
    values[kSetSerialNumberFirst] = -1;  // never sent: not checked
    Write("bad.wx", CSettingsFile::Encode(values));
    auto trailing = CSettingsFile::Encode(CSettingsFile::Values{});
    // 300 zero bytes appended to a good file; the extra length alone makes it refused.
    trailing.resize(trailing.size() + 300, 0);
    Write("trailing.wx", trailing);

    Result r = Run({"--port", cam.SlavePath(), "write-all", File("bad.wx")});
    EXPECT_EQ(r.status, 2);
    // Both bad settings are reported in index order, one line each and each prefixed with the file
    // name, so the whole file is checked before the program gives up.
    EXPECT_EQ(r.err, "wxlm-cli: " + File("bad.wx") +
                         ": setting 3 (FLASH/VD): -99999 is outside 0..2\n"
                         "wxlm-cli: " +
                         File("bad.wx") + ": setting 5 (AGC ON/OFF): -5 is outside 0..3\n");
    r = Run({"--port", cam.SlavePath(), "write-all", File("trailing.wx")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "wxlm-cli: " + File("trailing.wx") +
                         ": not a settings file: longer than the 332 bytes of one\n");
    EXPECT_TRUE(cam.Core().WireLog().empty()) << "nothing of either reaches the camera";

    // The same file is taken by a model it fits once the values fit.
    values[kSetFlashVd] = 2;
    values[kSetAgc] = 3;
    Write("good.wx", CSettingsFile::Encode(values));
    EXPECT_EQ(Run({"--port", cam.SlavePath(), "write-all", File("good.wx")}).status, 0);
    // The same file fails for the WX-LM410 because its Partial Scan Width only goes to 1220, and
    // the file holds 2050.
    EXPECT_EQ(Run({"--model", "410", "--port", cam.SlavePath(), "write-all", File("good.wx")}).err,
              "wxlm-cli: " + File("good.wx") +
                  ": setting 19 (Partial Scan Width): 2050 is outside 1..1220 on the WX-LM410\n");

    // A camera made to hold a trigger mode no radio writes.
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "send", "01FF0104030000"}).status, 0);
    // read-all checks the values it read before it saves; saving 3 would make a file that
    // write-all refuses.
    r = Run({"--port", cam.SlavePath(), "read-all", "-o", File("day.wx")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "wxlm-cli: cannot save " + File("day.wx") +
                         ": setting 1 (TRIGGER MODE): 3 is not one of 0, 1, 2, 4\n");
    // access returns -1 when the path does not exist, so no partial file was left behind.
    EXPECT_EQ(access(File("day.wx").c_str(), F_OK), -1) << "nothing saved";
}

// Every line says whose it is, the reason the system gave included.
TEST_F(Cli, CameraFailuresPrintTheErrorTextAndWhyOnTheNextLine) {
    // With the garbage fault, the simulated camera answers with bytes the protocol does not
    // expect.
    sim::CameraConfig config;
    config.faults = "garbage";
    sim::PtyCamera cam(config);
    // A three-byte regular file, used as a port to show the "not a serial device" refusal.
    Write("settings.wx", {1, 2, 3});
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        // A failure the code says all about has no second line.
        {{"--port", cam.SlavePath(), "get", "4"},
         "wxlm-cli: ERROR - Unexpected character received from camera unit.\n"},
        {{"--port", File("no-such-tty"), "get", "4"},
         "wxlm-cli: ERROR - Can not open communciation port.\nwxlm-cli: " + File("no-such-tty") +
             " does not exist.\n"},
        {{"--port", File("settings.wx"), "get", "4"},
         "wxlm-cli: ERROR - Can not open communciation port.\nwxlm-cli: " + File("settings.wx") +
             " is not a serial device.\n"},
        {{"--library", File("libnone.so"), "get", "4"},
         "wxlm-cli: ERROR - Can not open communciation port.\nwxlm-cli: " + File("libnone.so") +
             ": cannot open shared object file: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const Result r = Run(c.args);
        // Camera and port failures end with status 1, not the 2 used for usage errors.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(Cli, APortHeldByAnotherProgramIsNotSharedAndTheHolderIsNamed) {
    sim::PtyCamera cam(sim::CameraConfig{});
    // WXLM_COM1 maps COM1 to the simulated camera, so the holder below opens the same device the
    // program is then pointed at.
    setenv("WXLM_COM1", cam.SlavePath().c_str(), 1);
    CComm holder;
    // The test process itself holds the port, so the name from /proc/self/comm and getpid() are
    // what the program must report.
    ASSERT_TRUE(holder.Open(1, 9600, 8, 0, 0).Ok());
    const Result r = Run({"--port", cam.SlavePath(), "get", "4"});
    EXPECT_EQ(r.status, 1);
    std::ifstream comm("/proc/self/comm");
    std::string self;
    std::getline(comm, self);
    EXPECT_EQ(r.err, "wxlm-cli: ERROR - Can not open communciation port.\nwxlm-cli: " +
                         cam.SlavePath() + " is in use by another program (" + self + ", process " +
                         std::to_string(getpid()) + ").\n");
    // The refused program never wrote to the camera.
    EXPECT_TRUE(cam.Core().WireLog().empty());
}

TEST_F(Cli, AHangUpFailsAtOnceWithoutSpinning) {
    // The camera answers at the line's pace for a while, so the run takes
    // real time, most of it waiting; then the line hangs up. A wait that
    // kept going on the hung-up line would spin a core until its time-out.
    const char* faults[] = {"hang-up=20", "cut-reply=20"};
    // Both faults take effect after 20 (the number written in the fault string), once the read is
    // well under way.
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        sim::CameraConfig config;
        config.baud = 9600;
        config.faults = fault;
        sim::PtyCamera cam(config);
        const Result r = Run({"--port", cam.SlavePath(), "read-all"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "wxlm-cli: ERROR - Serial communication I/O error.\n");
        // A wait that blocks uses little CPU; a loop polling a hung-up line would use about as
        // much CPU time as wall time.
        EXPECT_LT(r.cpuSeconds, 0.25 * r.wallSeconds)
            << r.cpuSeconds << " s of CPU in " << r.wallSeconds << " s";
    }
}

TEST_F(Cli, TheDeadlineStopsAtTheNextExchange) {
    struct Case {
        const char* faults;
        int baud;
        std::vector<std::string> args;
        int status;
        const char* err;
    };
    const Case cases[] = {
        // Silent: each handshake attempt waits a second; the first is let
        // finish, the second never starts.
        {"silent",
         0,
         {"--deadline", "0.2", "get", "1"},
         3,
         "wxlm-cli: stopped: the deadline of 0.2 s passed before the command finished\n"},
        // At the line's pace a full read takes about 2.5 s.
        {"",
         9600,
         {"read-all", "--deadline", "0.3"},
         3,
         "wxlm-cli: stopped: the deadline of 0.3 s passed before the command finished\n"},
        {"", 0, {"--deadline", "30", "get", "4"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        sim::CameraConfig config;
        config.faults = c.faults;
        config.baud = c.baud;
        sim::PtyCamera cam(config);
        std::vector<std::string> args = {"--port", cam.SlavePath()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Run(args);
        // Status 3 means the deadline stopped the command; with 30 s the get finishes and exits 0.
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        if (c.status == 3) {
            EXPECT_EQ(r.out, "") << "nothing half-read is printed";
        }
    }
    // A separate run on a silent camera, so the ENQ bytes counted below come only from one
    // command.
    sim::CameraConfig silent;
    silent.faults = "silent";
    sim::PtyCamera cam(silent);
    Run({"--port", cam.SlavePath(), "--deadline", "0.2", "get", "1"});
    int enqs = 0;
    for (const sim::WireByte& b : cam.Core().WireLog()) {
        // Counts only bytes from the program (not fromCamera) that equal 0x05, the ASCII ENQ that
        // starts each handshake attempt.
        enqs += !b.fromCamera && b.value == 0x05;
    }
    EXPECT_EQ(enqs, 1) << "no attempt starts after the deadline";
}

TEST_F(Cli, OnlyRegularFilesAreReadAndNoneIsReadWhole) {
    // With no writer, a plain open of the FIFO would block, so the program must refuse it without
    // opening it for reading.
    ASSERT_EQ(mkfifo(File("pipe.wx").c_str(), 0644), 0);  // no writer: opening it would wait
    // A good file followed by two gigabytes of nothing: only the start is
    // read, and a file that goes on past its settings is no settings file.
    Write("huge.wx", CSettingsFile::Encode(CSettingsFile::Values{}));
    // 2LL << 30 is 2,147,483,648 bytes; truncate extends the file with zeros, and the test only
    // passes in time if the reader stops after the size limit.
    ASSERT_EQ(truncate(File("huge.wx").c_str(), 2LL << 30), 0);
    sim::PtyCamera cam(sim::CameraConfig{});
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"dump", "/dev/zero"}, 2, "wxlm-cli: cannot read /dev/zero: not a regular file\n"},
        {{"dump", File("pipe.wx")},
         2,
         "wxlm-cli: cannot read " + File("pipe.wx") + ": not a regular file\n"},
        {{"--port", cam.SlavePath(), "write-all", File("pipe.wx")},
         2,
         "wxlm-cli: cannot read " + File("pipe.wx") + ": not a regular file\n"},
        {{"dump", File("huge.wx")},
         2,
         "wxlm-cli: " + File("huge.wx") +
             ": not a settings file: longer than the 332 bytes of one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
    }
    // The write-all case with the FIFO never touched the camera.
    EXPECT_TRUE(cam.Core().WireLog().empty());
}

TEST_F(Cli, SavingGoesThroughLinksAndNeverReplacesASpecialFile) {
    ASSERT_EQ(mkfifo(File("pipe.wx").c_str(), 0644), 0);
    // full.wx is a link to /dev/full, to check that the program follows a link before deciding
    // whether it may save there.
    ASSERT_EQ(symlink("/dev/full", File("full.wx").c_str()), 0);
    sim::PtyCamera cam(sim::CameraConfig{});
    struct Case {
        std::string target;
        std::string refused;  // what is named in the error
    };
    const Case refusals[] = {
        {"/dev/full", "/dev/full"},
        {File("pipe.wx"), File("pipe.wx")},
        {File("full.wx"), "/dev/full"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.target);
        const Result r = Run({"--port", cam.SlavePath(), "read-all", "-o", c.target});
        EXPECT_EQ(r.status, 2);
        // For the link, the error names /dev/full, the file the link resolves to, not the link
        // itself.
        EXPECT_EQ(r.err, "wxlm-cli: cannot save " + c.refused + ": not a regular file\n");
    }
    // Every refusal comes before the camera is read.
    EXPECT_TRUE(cam.Core().WireLog().empty()) << "refused before the camera is read";
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    // /dev/full is still a character device: no save replaced it with a regular file.
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    // A relative link target, resolved from the link's own folder, so the save lands in real.wx
    // next to it.
    ASSERT_EQ(symlink("real.wx", File("link.wx").c_str()), 0);
    ASSERT_EQ(Run({"--port", cam.SlavePath(), "read-all", "-o", File("link.wx")}).status, 0);
    EXPECT_EQ(Slurp(File("real.wx")).size(), CSettingsFile::kFileSize);
    ASSERT_EQ(lstat(File("link.wx").c_str(), &info), 0);
    // lstat shows link.wx is still a link: the save wrote through it instead of replacing it.
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

TEST_F(Cli, ASaveOntoAFullDeviceOrReadOnlyFolderKeepsTheOldFile) {
    struct Case {
        const char* name;
        // A pointer to a ScratchMount member, called on each fresh mount to break it in its own
        // way.
        bool (ScratchMount::*spoil)();
        const char* reason;
    };
    const Case cases[] = {
        {"full device", &ScratchMount::Fill, "No space left on device"},
        {"read-only folder", &ScratchMount::MakeReadOnly, "Read-only file system"},
    };
    sim::PtyCamera cam(sim::CameraConfig{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchMount mount;
        if (!mount.IsMounted()) {
            // GTEST_SKIP ends the whole test, so the second case is skipped too when no mount can
            // be made.
            GTEST_SKIP() << mount.Reason();
        }
        const std::string path = mount.Path("day.wx");
        ASSERT_EQ(Run({"--port", cam.SlavePath(), "read-all", "-o", path}).status, 0);
        const std::string old = Slurp(path);
        ASSERT_EQ(old.size(), CSettingsFile::kFileSize);
        // The camera changes after the first save, so a save that did go through would show up as
        // a different file.
        ASSERT_EQ(Run({"--port", cam.SlavePath(), "set", "4", "255"}).status, 0);
        ASSERT_TRUE((mount.*c.spoil)());

        const Result r = Run({"--port", cam.SlavePath(), "read-all", "-o", path});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "wxlm-cli: cannot save " + path + ": " + c.reason + "\n");
        // The old file is byte for byte what it was: a failed save never leaves it cut short or
        // replaced.
        EXPECT_EQ(Slurp(path), old);
    }
}

TEST_F(Cli, AnOutputThatCannotBeWrittenIsAFailure) {
    sim::PtyCamera cam(sim::CameraConfig{});
    // The second argument of Run sends standard output to /dev/full, where every write fails with
    // ENOSPC.
    const Result r = Run({"--port", cam.SlavePath(), "read-all"}, "/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "wxlm-cli: cannot write standard output: No space left on device\n");
    // Even --help checks its output and ends with status 2 when it cannot write it.
    EXPECT_EQ(Run({"--help"}, "/dev/full").status, 2);
}

TEST_F(Cli, TraceShowsEveryByteWithItsTime) {
    sim::PtyCamera cam(sim::CameraConfig{});
    const Result r = Run({"--trace", "--port", cam.SlavePath(), "transact", "01FF8104000000"});
    ASSERT_EQ(r.status, 0);
    // The trace goes to standard error, one line per direction, each with its time in ms; -> marks
    // bytes sent and <- bytes received.
    EXPECT_NE(r.err.find(" ms -> 05\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" ms <- 06"), std::string::npos) << r.err;
    // The frame as sent: 02, then the message's characters in ASCII, 03, and two more bytes.
    EXPECT_NE(r.err.find(" ms -> 02 30 31 46 46 38 31 30 34 30 30 30 30 30 30 03 32 30"),
              std::string::npos)
        << r.err;
}

TEST_F(Cli, LibraryPath) {
    // WXLM_SIM_MODEL picks the model the simulated library claims to be.
    setenv("WXLM_SIM_MODEL", "260", 1);
    const Result r = Run({"--library", WXLM_SIM_LIBRARY, "--model", "260", "get", "19"});
    EXPECT_EQ(r.status, 0) << r.err;
    // 1024 is the upper bound quoted for the WX-LM260 in the usage-error cases.
    EXPECT_EQ(r.out, "1024\n");
}

}  // namespace
