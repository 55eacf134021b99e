// Saving where things go wrong: a device that is full, a folder that is
// read-only, a program killed in the middle of a save. The file that was
// there stays whole, or the new one is there whole; the save says why it
// failed; no temporary file is left lying about.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "scratch_folder.h"
#include "scratch_mount.h"

namespace {

// Two settings files of 332 bytes that differ in every byte, so that any mix
// of the two is neither.
const std::vector<uint8_t> kOld(332, 'o');
const std::vector<uint8_t> kNew(332, 'n');

std::vector<uint8_t> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Save(const std::string& path, const std::vector<uint8_t>& data, std::string& error) {
    const auto saved = platform::WriteFileAtomically(path, data);
    if (!saved) {
        error = saved.Error().text;
    }
    return saved.Ok();
}

TEST(DataSafety, ASaveThatCannotBeWrittenKeepsTheOldFileAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<bool(ScratchMount&)> spoil;
        const char* reason;  // what the error says
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"full device",
         [](ScratchMount& m) { return m.Fill(); },
         "No space left on device",
         {"filler", "settings.wx"}},
        {"read-only folder",
         [](ScratchMount& m) { return m.MakeReadOnly(); },
         "Read-only file system",
         {"settings.wx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchMount mount;
        if (!mount.IsMounted()) {
            GTEST_SKIP() << mount.Reason();
        }
        const std::string path = mount.Path("settings.wx");
        std::string error;
        ASSERT_TRUE(Save(path, kOld, error)) << error;
        ASSERT_TRUE(c.spoil(mount));
        EXPECT_FALSE(Save(path, kNew, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(Contents(path), kOld);
        EXPECT_EQ(NamesIn(mount.Dir()), c.names) << "a temporary file was left";
    }
}

// A child saves the old and the new contents in turn as fast as it can and
// is killed at a random moment, again and again.
TEST(DataSafety, AProgramKilledDuringASaveLeavesTheOldOrTheNewFileAndNoTemporary) {
    const ScratchFolder scratch("wxlm-kill-test");
    ASSERT_TRUE(scratch.Ok());
    const std::string& dir = scratch.Dir();
    const std::string path = scratch.Path("settings.wx");
    std::string error;
    ASSERT_TRUE(Save(path, kOld, error)) << error;

    // Processes the killed child started become ours to wait for.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::mt19937 random(std::random_device{}());
    int oldSeen = 0;
    int newSeen = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (bool next = true;; next = !next) {
                std::string ignored;
                Save(path, next ? kNew : kOld, ignored);
            }
        }
        const long us = std::uniform_int_distribution<long>(0, 20000)(random);
        timespec pause{0, us * 1000};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
        // Whatever the killed program left running finishes before we look:
        // this test adopts it (see below) and waits for every process.
        while (wait(nullptr) > 0 || errno == EINTR) {
        }

        const std::vector<uint8_t> now = Contents(path);
        ASSERT_TRUE(now == kOld || now == kNew)
            << "round " << round << ": " << now.size() << " bytes, neither old nor new";
        (now == kOld ? oldSeen : newSeen)++;
        ASSERT_EQ(NamesIn(dir), std::vector<std::string>{"settings.wx"})
            << "round " << round << ": a killed save left a temporary file";
    }
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 0), 0);
    std::printf("killed 60 saves: %d left the old file, %d the new one\n", oldSeen, newSeen);
}

// Where a kill still leaves a temporary file (a file system that cannot
// write unnamed files, or the helper itself killed), the next save into the
// folder removes it once its writer is gone, and only then.
TEST(DataSafety, TheNextSaveRemovesATemporaryWhoseWriterIsGone) {
    const ScratchFolder scratch("wxlm-stray-test");
    ASSERT_TRUE(scratch.Ok());
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string& folder = scratch.Dir();
    const std::string stray = ".wxlm-save-" + std::to_string(gone) + "-0";
    const std::string living = ".wxlm-save-" + std::to_string(getpid() == 1 ? 2 : 1) + "-0";
    for (const std::string& name : {stray, living, std::string("other.wx")}) {
        std::ofstream(folder + "/" + name) << "half";
    }
    std::string error;
    ASSERT_TRUE(Save(folder + "/settings.wx", kNew, error)) << error;
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{living, "other.wx", "settings.wx"}));
}

}  // namespace
