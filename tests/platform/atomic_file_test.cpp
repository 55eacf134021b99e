// Saving and reading settings files where the name is not a plain file: a
// symbolic link, a device, a pipe, a folder. Nothing that is not a regular
// file may be replaced, read or waited on.
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

const std::vector<uint8_t> kNew = {'n', 'e', 'w'};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct stat Lstat(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

using Folder = ScratchFolder;

TEST(AtomicFile, SavesGoThroughSymbolicLinksToTheFileTheyName) {
    struct Case {
        const char* what;
        std::function<void(const Folder&)> make;  // makes "save.wx"
        const char* written;                      // the file that gets the contents
        std::vector<std::string> names;           // everything in the folder afterwards
    };
    const Case cases[] = {
        {"a plain file", [](const Folder& t) { t.Put("save.wx", "old"); }, "save.wx", {"save.wx"}},
        {"a link to a file",
         [](const Folder& t) {
             t.Put("real.wx", "old");
             ASSERT_EQ(symlink("real.wx", t.Path("save.wx").c_str()), 0);
         },
         "real.wx",
         {"real.wx", "save.wx"}},
        {"a link to a link, absolute",
         [](const Folder& t) {
             t.Put("real.wx", "old");
             ASSERT_EQ(symlink(t.Path("real.wx").c_str(), t.Path("middle").c_str()), 0);
             ASSERT_EQ(symlink("middle", t.Path("save.wx").c_str()), 0);
         },
         "real.wx",
         {"middle", "real.wx", "save.wx"}},
        {"a link to nothing yet",
         [](const Folder& t) { ASSERT_EQ(symlink("later.wx", t.Path("save.wx").c_str()), 0); },
         "later.wx",
         {"later.wx", "save.wx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Folder folder;
        c.make(folder);
        const auto saved = platform::WriteFileAtomically(folder.Path("save.wx"), kNew);
        ASSERT_TRUE(saved) << saved.Error().text;
        EXPECT_EQ(Contents(folder.Path(c.written)), "new");
        EXPECT_EQ(folder.Names(), c.names);
        if (std::string(c.written) != "save.wx") {
            EXPECT_TRUE(S_ISLNK(Lstat(folder.Path("save.wx")).st_mode)) << "the link stays a link";
        }
    }
}

TEST(AtomicFile, WhatIsNotARegularFileIsNeverReplaced) {
    struct Case {
        const char* what;
        std::function<void(const Folder&)> make;  // makes "save.wx"
        mode_t type;                              // of what "save.wx" leads to, afterwards
    };
    const Case cases[] = {
        {"a pipe", [](const Folder& t) { ASSERT_EQ(mkfifo(t.Path("save.wx").c_str(), 0644), 0); },
         S_IFIFO},
        {"a folder", [](const Folder& t) { ASSERT_EQ(mkdir(t.Path("save.wx").c_str(), 0755), 0); },
         S_IFDIR},
        {"a link to a device",
         [](const Folder& t) { ASSERT_EQ(symlink("/dev/full", t.Path("save.wx").c_str()), 0); },
         S_IFCHR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Folder folder;
        c.make(folder);
        const auto saved = platform::WriteFileAtomically(folder.Path("save.wx"), kNew);
        ASSERT_FALSE(saved);
        EXPECT_NE(saved.Error().text.find(": not a regular file"), std::string::npos)
            << saved.Error().text;
        struct stat info {};
        ASSERT_EQ(stat(folder.Path("save.wx").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, c.type);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"save.wx"})
            << "no temporary file is left";
        EXPECT_FALSE(platform::ResolveSaveTarget(folder.Path("save.wx")))
            << "a program can refuse before it does any work";
    }
    const Folder folder;
    ASSERT_EQ(symlink("loop", folder.Path("loop").c_str()), 0);
    EXPECT_FALSE(platform::ResolveSaveTarget(folder.Path("loop")));
}

TEST(AtomicFile, TheNewFileKeepsTheOldOnesModeAndOwner) {
    const Folder folder;
    folder.Put("save.wx", "old");
    ASSERT_EQ(chmod(folder.Path("save.wx").c_str(), 0640), 0);
    // Only root may give a file away; anyone else keeps their own files.
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 4321 : geteuid();
    const gid_t group = root ? 4322 : getegid();
    ASSERT_EQ(chown(folder.Path("save.wx").c_str(), owner, group), 0);
    const auto saved = platform::WriteFileAtomically(folder.Path("save.wx"), kNew);
    ASSERT_TRUE(saved) << saved.Error().text;
    const struct stat info = Lstat(folder.Path("save.wx"));
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);

    // A new file gets what the umask leaves of rw-rw-rw-.
    const mode_t mask = umask(027);
    const auto fresh = platform::WriteFileAtomically(folder.Path("fresh.wx"), kNew);
    ASSERT_TRUE(fresh) << fresh.Error().text;
    umask(mask);
    EXPECT_EQ(Lstat(folder.Path("fresh.wx")).st_mode & 07777, 0640u);
}

TEST(AtomicFile, AFailedSaveLeavesNothing) {
    const Folder folder;
    const auto saved = platform::WriteFileAtomically(folder.Path("no-folder/save.wx"), kNew);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.Error().text.find("No such file or directory"), std::string::npos)
        << saved.Error().text;
    EXPECT_TRUE(folder.Names().empty());
}

TEST(AtomicFile, ReadingTakesRegularFilesOnlyAndStopsAtItsBound) {
    const Folder folder;
    folder.Put("long.wx", std::string(5000, 'x'));
    ASSERT_EQ(symlink("long.wx", folder.Path("link.wx").c_str()), 0);
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0644), 0);  // no writer: opening it would wait
    ASSERT_EQ(mkdir(folder.Path("folder").c_str(), 0755), 0);
    struct Case {
        std::string path;
        bool ok;
        size_t size;  // read, of at most 1000 bytes
        const char* error;
    };
    const Case cases[] = {
        {folder.Path("long.wx"), true, 1000, ""},
        {folder.Path("link.wx"), true, 1000, ""},
        {folder.Path("pipe"), false, 0, ": not a regular file"},
        {folder.Path("folder"), false, 0, ": not a regular file"},
        {"/dev/zero", false, 0, "/dev/zero: not a regular file"},
        {folder.Path("missing.wx"), false, 0, "missing.wx: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto read = platform::ReadRegularFile(c.path, 1000);
        ASSERT_EQ(read.Ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(read.Value().size(), c.size);
        } else {
            EXPECT_NE(read.Error().text.find(c.error), std::string::npos) << read.Error().text;
        }
    }
}

// A log that grows over runs (the byte trace) is appended to a regular file
// only. Nothing else gets a byte, and a pipe that nobody reads does not hold
// the open: the case where a program once hung before its window appeared.
TEST(AtomicFile, AppendingTakesRegularFilesOnlyAndNeverWaits) {
    const Folder folder;
    folder.Put("log.txt", "before\n");
    ASSERT_EQ(symlink("log.txt", folder.Path("link.txt").c_str()), 0);
    ASSERT_EQ(symlink("new.txt", folder.Path("dangling.txt").c_str()), 0);
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(folder.Path("read-pipe").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(folder.Path("folder").c_str(), 0755), 0);
    // A reader on the second pipe: an open that waited would not fail there,
    // and a pipe is refused all the same.
    const int reader = open(folder.Path("read-pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Case {
        std::string path;
        std::string after;  // what the file holds after one append; empty when refused
        const char* error;
    };
    const Case cases[] = {
        {folder.Path("log.txt"), "before\nline\n", ""},
        {folder.Path("link.txt"), "before\nline\nline\n", ""},
        {folder.Path("missing.txt"), "line\n", ""},
        // The link is followed to the file it names, which is made.
        {folder.Path("dangling.txt"), "line\n", ""},
        {folder.Path("pipe"), "", "pipe: not a regular file"},
        {folder.Path("read-pipe"), "", "read-pipe: not a regular file"},
        {folder.Path("folder"), "", "folder: not a regular file"},
        {"/dev/null", "", "/dev/null: not a regular file"},
        {folder.Path("no-folder/log.txt"), "", "log.txt: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto opened = platform::OpenRegularFileToAppend(c.path);
        if (c.after.empty()) {
            ASSERT_FALSE(opened);
            EXPECT_NE(opened.Error().text.find(c.error), std::string::npos) << opened.Error().text;
            continue;
        }
        ASSERT_TRUE(opened) << opened.Error().text;
        const int fd = opened.Value();
        ASSERT_GE(fd, 0);
        EXPECT_EQ(write(fd, "line\n", 5), 5);
        EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC) << "not handed on to other programs";
        close(fd);
        EXPECT_EQ(Contents(c.path), c.after);
    }
    EXPECT_TRUE(S_ISLNK(Lstat(folder.Path("dangling.txt")).st_mode));
    EXPECT_EQ(Contents(folder.Path("new.txt")), "line\n");
    char byte = 0;
    EXPECT_EQ(read(reader, &byte, 1), 0) << "nothing reached the pipe's reader";
    close(reader);
}

}  // namespace
