#include "platform/device_diagnosis.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace platform {

namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

// getpwuid_r and getgrgid_r want a buffer of a size the system only hints
// at; a larger one is tried while it says the buffer is too small.
template <typename Entry, typename Id, typename Lookup>
bool LookUp(Id id, Lookup lookup, Entry& entry, std::vector<char>& buffer) {
    buffer.resize(1024);
    for (;;) {
        Entry* found = nullptr;
        const int error = lookup(id, &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (size_t{1} << 20)) {
            buffer.resize(buffer.size() * 4);
            continue;
        }
        return error == 0 && found != nullptr;
    }
}

std::string UserName(uid_t uid) {
    passwd entry{};
    std::vector<char> buffer;
    if (LookUp(uid, getpwuid_r, entry, buffer)) {
        return entry.pw_name;
    }
    return std::to_string(uid);
}

bool ProcessHasGroup(gid_t gid) {
    if (getegid() == gid) {
        return true;
    }
    const int count = getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

std::string ReadWhole(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sentence for a device this user may not open, with what would let
// them: the group that grants access, and how to join it.
std::string PermissionSentence(const std::string& path, const DeviceDiagnosis::Facts& f) {
    constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
    const bool groupGrants = (f.mode & kGroupReadWrite) == kGroupReadWrite;
    if (!groupGrants) {
        return path + " may be opened only by its owner " + f.ownerName + ".";
    }
    const std::string who = path + " may be opened only by its owner " + f.ownerName +
                            " and the members of group " + f.groupName;
    if (f.inGroup) {
        // The bits say yes and the system says no: an access list or a
        // security module decides here, and has the last word.
        return who + ", and although you are a member, the system refuses you.";
    }
    if (f.listedInGroup) {
        return who + ". You were added to the group after you logged in: log out and in again.";
    }
    return who + ", and you are not a member. Join it with: sudo usermod -aG " + f.groupName + " " +
           f.userName + ", then log out and in again.";
}

bool Denied(int error) {
    return error == EACCES || error == EPERM;
}

}  // namespace

DeviceDiagnosis::Facts DeviceDiagnosis::Gather(const std::string& path) {
    Facts f;
    f.userName = UserName(geteuid());
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        f.statError = errno;
        return f;
    }
    f.charDevice = S_ISCHR(info.st_mode);
    f.mode = info.st_mode & 07777;
    f.ownerName = UserName(info.st_uid);

    group entry{};
    std::vector<char> buffer;
    f.groupName = std::to_string(info.st_gid);
    if (LookUp(info.st_gid, getgrgid_r, entry, buffer)) {
        f.groupName = entry.gr_name;
        for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
            f.listedInGroup = f.listedInGroup || f.userName == *member;
        }
    }
    passwd self{};
    std::vector<char> selfBuffer;
    if (LookUp(geteuid(), getpwuid_r, self, selfBuffer) && self.pw_gid == info.st_gid) {
        f.listedInGroup = true;  // the user's own primary group
    }
    f.inGroup = ProcessHasGroup(info.st_gid);
    // The effective ids decide, as they do for open().
    f.accessError = faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0 ? 0 : errno;

    const pid_t holder = LockHolder(ReadWhole("/proc/locks"), info.st_dev, info.st_ino);
    if (holder != 0 && holder != getpid()) {
        f.heldByOther = true;
        if (holder > 0) {
            f.holderPid = holder;
            const std::string comm = "/proc/" + std::to_string(holder) + "/comm";
            f.holderName = ReadWhole(comm.c_str());
            while (!f.holderName.empty() && f.holderName.back() == '\n') {
                f.holderName.pop_back();
            }
        }
    }
    return f;
}

DeviceDiagnosis DeviceDiagnosis::Judge(const std::string& path, const Facts& f) {
    if (f.statError == ENOENT || f.statError == ENOTDIR) {
        return {State::kMissing, path + " does not exist."};
    }
    if (f.statError != 0) {
        return {State::kOther, path + " cannot be looked at: " + ErrorText(f.statError) + "."};
    }
    if (!f.charDevice || !f.terminal) {
        return {State::kNotSerial, path + " is not a serial device."};
    }
    if (Denied(f.openError) || (f.openError == 0 && Denied(f.accessError))) {
        return {State::kNoPermission, PermissionSentence(path, f)};
    }
    if (f.heldByOther || f.openError == EBUSY || f.openError == EWOULDBLOCK) {
        std::string sentence = path + " is in use by another program";
        if (f.holderPid > 0) {
            sentence += " (" + (f.holderName.empty() ? "" : f.holderName + ", ") + "process " +
                        std::to_string(f.holderPid) + ")";
        }
        return {State::kBusy, sentence + "."};
    }
    // A port the kernel knows by name but that has no hardware behind it,
    // as the first few ttyS names on most machines.
    if (f.openError == EIO || f.openError == ENXIO || f.openError == ENODEV) {
        return {State::kMissing, path + " is there, but no serial port is behind it (" +
                                     ErrorText(f.openError) + ")."};
    }
    const int error = f.openError != 0 ? f.openError : f.accessError;
    if (error != 0) {
        return {State::kOther, path + " cannot be opened: " + ErrorText(error) + "."};
    }
    return {State::kUsable, path + " is there, and you may open it."};
}

DeviceDiagnosis DeviceDiagnosis::Examine(const std::string& path) {
    return Judge(path, Gather(path));
}

DeviceDiagnosis DeviceDiagnosis::AfterFailedOpen(const std::string& path, int openError,
                                                 bool notTerminal, bool locked) {
    Facts f = Gather(path);
    f.openError = openError;
    f.terminal = !notTerminal;
    // Our own lock on it (a second open in this program) counts too.
    f.heldByOther = f.heldByOther || locked;
    return Judge(path, f);
}

pid_t DeviceDiagnosis::LockHolder(std::string_view procLocks, dev_t dev, ino_t ino) {
    // Lines such as "2: FLOCK  ADVISORY  WRITE 5678 00:05:98 0 EOF": the
    // holder's process (-1 for a lock held through an open file description)
    // and the file as hexadecimal major and minor and decimal inode. A line
    // with "->" after the number is a lock waiting for that one.
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(dev), minor(dev),
                  static_cast<unsigned long long>(ino));
    std::istringstream lines{std::string(procLocks)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string number, type, kind, access, pid, file;
        fields >> number >> type;
        if (type == "->") {
            continue;
        }
        fields >> kind >> access >> pid >> file;
        if (file != id) {
            continue;
        }
        char* end = nullptr;
        const long holder = std::strtol(pid.c_str(), &end, 10);
        if (end != pid.c_str() && *end == '\0' && holder != 0) {
            return static_cast<pid_t>(holder);
        }
    }
    return 0;
}

}  // namespace platform
