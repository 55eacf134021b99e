// What the programs do before anything else: a closed standard descriptor
// is filled so no device can take its number, and a reader that goes away
// is an output error, not the end of the program. Each case runs in a
// child process of its own, as the descriptors and the signal are the
// process's.
#include "platform/process_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace {

// Runs check in a child; its exit status, or -1 when a signal ended it.
int InChild(const std::function<int()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessStart, ClosedStandardDescriptorsAreFilledAndRefuseWrites) {
    const std::vector<std::vector<int>> cases = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}, {0, 2}};
    for (const std::vector<int>& closed : cases) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        // The child's exit status says what went wrong: 0 all well, 1 not
        // filled, 2 a write got through, 3 a new file took a standard number.
        const int status = InChild([&] {
            for (const int fd : closed) {
                close(fd);
            }
            if (!platform::OpenStandardDescriptors()) {
                return 1;
            }
            for (const int fd : closed) {
                if (fcntl(fd, F_GETFD) < 0) {
                    return 1;
                }
                if (fd != 0 && (write(fd, "x", 1) >= 0 || errno != EBADF)) {
                    return 2;
                }
            }
            // What the program opens next, the serial port among them, gets
            // a number above the three.
            const int next = open("/dev/null", O_RDWR);
            return next > 2 ? 0 : 3;
        });
        EXPECT_EQ(status, 0);
    }
}

// A bare container may have no /dev/null; the reading end of an empty pipe
// stands in. The child hides /dev behind an empty file system of its own,
// which needs the right to mount (root, as CI runs).
TEST(ProcessStart, WithoutDevNullAPipeFillsTheGap) {
    constexpr int kCannotMount = 77;
    const int status = InChild([] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "/dev", "tmpfs", 0, "size=4k") != 0) {
            return kCannotMount;
        }
        if (access("/dev/null", F_OK) == 0) {
            return kCannotMount;
        }
        close(1);
        close(2);
        if (!platform::OpenStandardDescriptors()) {
            return 1;
        }
        for (const int fd : {1, 2}) {
            struct stat info {};
            if (fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) {
                return 1;
            }
            if (write(fd, "x", 1) >= 0 || errno != EBADF) {
                return 2;
            }
            // No writing end was left open behind it.
            for (int other = 3; other < 1024; ++other) {
                struct stat end {};
                if (fstat(other, &end) == 0 && end.st_ino == info.st_ino &&
                    end.st_dev == info.st_dev) {
                    return 3;
                }
            }
        }
        return 0;
    });
    if (status == kCannotMount) {
        GTEST_SKIP() << "this test needs the right to mount, as root has";
    }
    EXPECT_EQ(status, 0);
}

TEST(ProcessStart, OpenDescriptorsAreLeftAlone) {
    const int status = InChild([] {
        const int out = dup(1);
        if (!platform::OpenStandardDescriptors()) {
            return 1;
        }
        struct stat before {
        }, after{};
        fstat(out, &before);
        fstat(1, &after);
        return before.st_ino == after.st_ino && before.st_dev == after.st_dev ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

TEST(ProcessStart, AWriteToAPipeWithoutReaderFailsInsteadOfKilling) {
    const int status = InChild([] {
        platform::IgnoreBrokenPipes();
        int ends[2];
        if (pipe(ends) != 0) {
            return 1;
        }
        close(ends[0]);
        return write(ends[1], "x", 1) < 0 && errno == EPIPE ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "-1: the signal ended the process";
}

}  // namespace
