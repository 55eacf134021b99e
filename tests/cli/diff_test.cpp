// wxlm-cli diff: the settings that differ between two files or between a
// file and the camera, and an exit status a script can act on.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "camera/settings_file.h"
#include "cli_fixture.h"
#include "sim/pty_camera.h"

using clitest::Cli;
using clitest::Result;

namespace {

class Diff : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        // The camera's own values, then the same with two settings changed.
        ASSERT_EQ(Run({"--port", camera.SlavePath(), "read-all", "-o", File("camera.wx")}).status,
                  0);
        const std::string bytes = clitest::Slurp(File("camera.wx"));
        const auto d =
            CSettingsFile::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ASSERT_TRUE(d);
        CSettingsFile::Values changed = d.Value();
        changed[4] = 200;
        changed[20] = 1;
        Write("changed.wx", CSettingsFile::Encode(changed));
        // Setting 76 is in files but never read from a camera.
        CSettingsFile::Values reserved = d.Value();
        reserved[76] = 9;
        Write("reserved.wx", CSettingsFile::Encode(reserved));
        Write("short.wx", {0x17, 'W'});
        camera.Core().ClearRecord();
    }

    sim::PtyCamera camera{sim::CameraConfig{}};
};

TEST_F(Diff, ListsWhatDiffersWithAnExitStatusForScripts) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string errStart;
    };
    const std::string port = camera.SlavePath();
    const std::string written =
        "wxlm-cli: compares the 46 settings a write of all settings sets (--all: every setting)\n";
    const Case cases[] = {
        {{"diff", File("camera.wx"), File("camera.wx")}, 0, "", written},
        {{"diff", File("camera.wx"), File("changed.wx")},
         1,
         "4\tSHUTTER SPEED\t0\t200\n20\tGAMMA ON/OFF\t0\t1\n",
         written},
        {{"diff", File("changed.wx"), File("camera.wx")},
         1,
         "4\tSHUTTER SPEED\t200\t0\n20\tGAMMA ON/OFF\t1\t0\n",
         written},
        // What no write sets is compared only when asked.
        {{"diff", File("reserved.wx"), File("camera.wx")}, 0, "", written},
        {{"diff", "--all", File("reserved.wx"), File("camera.wx")},
         1,
         "76\t(Reserved)\t9\t0\n",
         "wxlm-cli: compares all 77 settings of a settings file\n"},
        {{"--port", port, "diff", File("camera.wx"), "--camera"}, 0, "", written},
        {{"--port", port, "diff", File("changed.wx"), "--camera"},
         1,
         "4\tSHUTTER SPEED\t200\t0\n20\tGAMMA ON/OFF\t1\t0\n",
         written},
        // What a camera does not read is not compared with it, even with --all.
        {{"--port", port, "diff", File("reserved.wx"), "--camera", "--all"},
         0,
         "",
         "wxlm-cli: compares all 76 settings the camera is read for\n"},
        {{"diff", File("camera.wx"), File("missing.wx")}, 2, "", "wxlm-cli: cannot read "},
        {{"diff", File("short.wx"), File("camera.wx")},
         2,
         "",
         "wxlm-cli: " + File("short.wx") + ": not a settings file: shorter than the 332 bytes"},
        {{"diff", File("camera.wx")},
         2,
         "",
         "wxlm-cli: diff takes 2 arguments, or 1 with --camera"},
        {{"--all", "get", "4"}, 2, "", "wxlm-cli: --all goes with diff and watch --against"},
        // A camera that cannot be read is trouble, never a difference.
        {{"--port", File("no-tty"), "diff", File("camera.wx"), "--camera"},
         2,
         "",
         "wxlm-cli: ERROR - Can not open communciation port.\nwxlm-cli: " + File("no-tty") +
             " does not exist.\n"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << r.err;
    }
    // Two files are compared without a camera; each --camera reads it once,
    // and writes nothing.
    const auto frames = camera.Core().Frames();
    int reads = 0;
    for (const auto& f : frames) {
        reads += f.message[4] == '8' || f.message[4] == '9';
    }
    EXPECT_EQ(frames.size(), 3u * 76);
    EXPECT_EQ(reads, static_cast<int>(frames.size()));
}

// The line engineer's round trip: a golden set written to another unit of
// the model reads back equal, though that unit's own information (its
// serial number, vendor, version) differs from the unit the file came from.
TEST_F(Diff, AGoldenSetWrittenToAnotherUnitComparesEqual) {
    sim::CameraConfig unit;
    unit.vendorName = "OTHERVENDOR";
    unit.serialNumber = "87654321";
    unit.version = "2001";
    sim::PtyCamera other(unit);
    const std::string port = other.SlavePath();
    // The unit starts with other picture settings than the golden set.
    ASSERT_EQ(Run({"--port", port, "set", "GAMMA ON/OFF", "1"}).status, 0);
    ASSERT_EQ(Run({"--port", port, "set", "GAIN LEVEL", "100"}).status, 0);
    ASSERT_EQ(Run({"--port", port, "diff", File("camera.wx"), "--camera"}).status, 1);

    ASSERT_EQ(Run({"--port", port, "write-all", File("camera.wx")}).status, 0);
    const Result same = Run({"--port", port, "diff", File("camera.wx"), "--camera"});
    EXPECT_EQ(same.status, 0) << same.out;
    EXPECT_EQ(same.out, "");

    // Asked for, the unit's own information shows, and only that.
    const Result all = Run({"--port", port, "diff", File("camera.wx"), "--camera", "--all"});
    EXPECT_EQ(all.status, 1);
    std::istringstream lines(all.out);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        EXPECT_NE(line.find("CAMERA INFORMATIION"), std::string::npos) << line;
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
