// Saving where things go wrong: a device that is full, a folder that is
// read-only. The file that was there stays whole, the save says why it
// failed, and no temporary file is left lying about.
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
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

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Save(const std::string& path, const std::vector<uint8_t>& data, std::string& error) {
    return platform::WriteFileAtomically(path, data, error);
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
        EXPECT_EQ(Names(mount.Dir()), c.names) << "a temporary file was left";
    }
}

}  // namespace
