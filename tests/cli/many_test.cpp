// Several cameras at once, as a production line writes a golden set into
// every camera on a bench: each camera its own line and result, the worst
// status for the run, and nothing of one camera's trouble in another's.
#include <sys/stat.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "sim/pty_camera.h"

using clitest::Cli;
using clitest::Result;
using clitest::Slurp;

namespace {

// Three default simulated cameras are made fresh for each test, so one test's settings never carry
// into another.
class Many : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        for (int i = 0; i < 3; ++i) {
            m_cameras.push_back(std::make_unique<sim::PtyCamera>(sim::CameraConfig{}));
        }
    }

    // i must be below 3, the number of cameras made in SetUp.
    std::string Port(size_t i) const { return m_cameras[i]->SlavePath(); }
    sim::PtyCamera& Camera(size_t i) { return *m_cameras[i]; }

    std::vector<std::string> Lines(const std::string& text) const {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::unique_ptr<sim::PtyCamera>> m_cameras;
};

TEST_F(Many, AGoldenSetIsWrittenIntoEveryCameraAndComparedWithEach) {
    // Camera 0 gets a value the others lack, so reading it back from cameras 1 and 2 proves the
    // write reached them.
    ASSERT_EQ(Run({"--port", Port(0), "set", "GAMMA LEVEL", "77"}).status, 0);
    ASSERT_EQ(Run({"--port", Port(0), "read-all", "-o", File("golden.wx")}).status, 0);

    const Result written = Run(
        {"--port", Port(0), "--port", Port(1), "--port", Port(2), "write-all", File("golden.wx")});
    EXPECT_EQ(written.status, 0) << written.err;
    // Results come one line per camera, in the order the --port options were given: port, "ok",
    // what was done.
    EXPECT_EQ(written.out, Port(0) + "\tok\twritten\n" + Port(1) + "\tok\twritten\n" + Port(2) +
                               "\tok\twritten\n");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Run({"--port", Port(i), "get", "GAMMA LEVEL"}).out, "77\n") << i;
    }

    // Changing only camera 1 after the write makes exactly one camera differ from the golden set.
    ASSERT_EQ(Run({"--port", Port(1), "set", "GAMMA LEVEL", "5"}).status, 0);
    const Result compared = Run({"--port", Port(0), "--port", Port(1), "--port", Port(2), "diff",
                                 File("golden.wx"), "--camera", "--json"});
    // The run's status is the worst camera's: one "differs" gives 1 even though the other two are
    // "equal".
    EXPECT_EQ(compared.status, 1) << "one camera differs";
    const std::vector<std::string> lines = Lines(compared.out);
    ASSERT_EQ(lines.size(), 3u) << compared.out;
    const char* outcomes[] = {"equal", "differs", "equal"};
    for (size_t i = 0; i < 3; ++i) {
        // With several cameras, --json prints one object per camera on its own line, carrying that
        // camera's port and outcome.
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(lines[i])).object();
        EXPECT_EQ(o["format"].toInt(), 1);
        EXPECT_EQ(o["port"].toString().toStdString(), Port(i));
        EXPECT_EQ(o["result"].toString(), outcomes[i]) << lines[i];
    }
}

TEST_F(Many, ACameraThatFailsFailsAloneAndSetsTheStatus) {
    ASSERT_EQ(Run({"--port", Port(0), "read-all", "-o", File("golden.wx")}).status, 0);
    // The middle path does not exist; the cameras on either side must still be written.
    const Result r = Run({"--port", Port(0), "--port", File("unplugged"), "--port", Port(2),
                          "write-all", File("golden.wx")});
    // A failed camera gives status 1 for the run, not the 2 of a refused command line.
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], Port(0) + "\tok\twritten");
    // The error text sits on the camera's own line, its two parts joined by a space rather than a
    // line break.
    EXPECT_EQ(lines[1], File("unplugged") + "\tfailed\tERROR - Can not open communciation port. " +
                            File("unplugged") + " does not exist.");
    EXPECT_EQ(lines[2], Port(2) + "\tok\twritten");
}

TEST_F(Many, ReadAllSavesEachCameraInTheFolder) {
    // mkdir fails if the folder already exists, so each run starts from an empty folder.
    ASSERT_EQ(mkdir(File("bench").c_str(), 0700), 0);
    ASSERT_EQ(Run({"--port", Port(1), "set", "BLACK LEVEL", "9"}).status, 0);
    const Result r = Run({"--port", Port(0), "--port", Port(1), "read-all", "-o", File("bench")});
    EXPECT_EQ(r.status, 0) << r.err;
    for (size_t i = 0; i < 2; ++i) {
        // The saved name is the last part of the port path plus ".wx"; a port ending in "/7" is
        // saved as bench/7.wx.
        const std::string name = Port(i).substr(Port(i).find_last_of('/') + 1);
        const std::string saved = File("bench") + "/" + name + ".wx";
        EXPECT_NE(r.out.find(Port(i) + "\tok\tsaved " + saved), std::string::npos) << r.out;
        ASSERT_EQ(Run({"--port", Port(i), "read-all", "-o", File("one.wx")}).status, 0);
        // Each saved file must be byte for byte what a single-camera read-all writes for that
        // camera.
        EXPECT_EQ(Slurp(saved), Slurp(File("one.wx"))) << i;
    }
    // A folder is needed: nothing is read without one.
    const Result noFolder =
        Run({"--port", Port(0), "--port", Port(1), "read-all", "-o", File("missing")});
    // Status 2: the command is refused for its arguments before any camera is read.
    EXPECT_EQ(noFolder.status, 2);
    EXPECT_NE(noFolder.err.find("with several cameras -o names a folder that exists"),
              std::string::npos)
        << noFolder.err;
}

TEST_F(Many, WhatSeveralCamerasCannotDoIsRefusedBeforeAnyIsOpened) {
    ASSERT_EQ(Run({"--port", Port(0), "read-all", "-o", File("golden.wx")}).status, 0);
    // The frame count is taken after the golden read, so the final check sees any frame a refused
    // run sent.
    const size_t frames = Camera(0).Core().Frames().size();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--port", Port(0), "--port", Port(1), "get", "4"},
         "wxlm-cli: several cameras go with read-all -o FOLDER, write-all, diff --camera and "
         "detect; choose one of --port, --com and --library for the others\n"},
        {{"--port", Port(0), "--library", File("lib.so"), "write-all", File("golden.wx")},
         "wxlm-cli: --library goes alone: a board's library serves one camera\n"},
        {{"--trace", "--port", Port(0), "--port", Port(1), "write-all", File("golden.wx")},
         "wxlm-cli: --trace goes with one camera\n"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 2);
        // Each refusal is followed by the hint to run --help.
        EXPECT_EQ(r.err, c.err + "wxlm-cli: Try 'wxlm-cli --help'.\n");
    }
    const Result twice =
        Run({"--port", Port(0), "--port", Port(0), "write-all", File("golden.wx")});
    EXPECT_EQ(twice.status, 2);
    // A camera named twice is refused without the --help hint.
    EXPECT_EQ(twice.err, "wxlm-cli: " + Port(0) + ": this camera is named twice\n");
    // Camera 0's frame count is unchanged, so no refused run sent it anything.
    EXPECT_EQ(Camera(0).Core().Frames().size(), frames) << "nothing sent";
}

}  // namespace
