#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

FileError Reason(const std::string& what, int err) {
    return {what + ": " + std::strerror(err)};
}

FileError NotRegular(const std::string& what) {
    return {what + ": not a regular file"};
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The text of a symbolic link, resolved against the folder that holds it.
CResultOf<std::string, FileError> FollowLink(const std::string& link) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) {
        return Reason(link, n < 0 ? errno : ENAMETOOLONG);
    }
    const std::string text(buffer, static_cast<size_t>(n));
    return !text.empty() && text.front() == '/' ? text : DirectoryOf(link) + "/" + text;
}

// Gives the new file the old one's owner, group and permissions. Owner and
// group go first: changing them clears the set-id bits, which the mode
// then puts back. Someone who may not give a file away may still be in its
// group; beyond that the new file is the saver's, as any new file would be.
void KeepAttributes(int fd, const struct stat& old) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
        [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    fchmod(fd, old.st_mode & 07777);
}

void GiveNewFileMode(int fd) {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

bool WriteAll(int fd, const std::vector<uint8_t>& data, int& err) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Our temporary files: hidden, and named after the process that writes
// them, so a later save can tell one whose writer is gone.
constexpr char kTempPrefix[] = ".wxlm-save-";

std::string TemporaryName(const std::string& folder) {
    static unsigned counter = 0;
    return folder + "/" + kTempPrefix + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

// A save killed in the instant between naming its finished file and
// renaming it over the target leaves that file behind; so does one killed
// on a file system that cannot write unnamed files. The next save into the
// folder removes such files once their writer is gone.
void RemoveStrayTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const size_t prefix = sizeof kTempPrefix - 1;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix, kTempPrefix) != 0) {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix, &end, 10);
        if (end == name.c_str() + prefix || *end != '-' || pid <= 0 || pid == getpid()) {
            continue;
        }
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

// Names the finished file (unless it has a name already) and renames it
// over the target; 0 or the error. Both steps run in a helper process of
// their own: a program killed between them would leave the named file
// lying about, but the helper, which the kill does not reach, finishes
// them. The program waits for it, so for the program the save is over when
// this returns.
int PutInPlace(int fd, bool named, const std::string& temp, const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    auto steps = [&]() -> int {
        if (!named &&
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
            ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) != 0) {
            return errno;
        }
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            const int err = errno;
            ::unlink(temp.c_str());
            return err;
        }
        return 0;
    };
    // vfork: the helper only makes system calls on memory we hold still for
    // it, and we wait for it anyway.
    const pid_t helper = vfork();
    if (helper == 0) {
        _exit(steps());
    }
    if (helper < 0) {
        return steps();
    }
    int status = 0;
    while (::waitpid(helper, &status, 0) < 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
}

}  // namespace

CResultOf<std::vector<uint8_t>, FileError> ReadRegularFile(const std::string& path,
                                                           size_t maxBytes) {
    // Looked at before it is opened: opening a device may already do
    // something (a terminal raises its modem lines), and opening a pipe
    // waits for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return Reason(path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return NotRegular(path);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return Reason(path, errno);
    }
    // The name may have been given to something else in between.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return NotRegular(path);
    }
    std::vector<uint8_t> data(maxBytes);
    size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, data.data() + got, maxBytes - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int err = errno;
            ::close(fd);
            return Reason(path, err);
        }
    }
    ::close(fd);
    data.resize(got);
    return data;
}

CResultOf<int, FileError> OpenRegularFileToAppend(const std::string& path) {
    // Looked at first, as a file that is read is: opening a terminal may
    // already raise its modem lines. A name that is missing is made below.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return NotRegular(path);
    }
    // Without O_NONBLOCK a pipe with no reader would hold the open for
    // ever; with it, such a pipe fails at once (ENXIO).
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        return Reason(path, errno);
    }
    // The name may have been given to something else in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return NotRegular(path);
    }
    // A regular file never blocks; the flag goes so that nothing later takes
    // a short write for a full pipe.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

CResultOf<std::string, FileError> ResolveSaveTarget(const std::string& path) {
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                // A new file, perhaps behind a link that points to nothing
                // yet; a folder that does not exist fails at the save.
                return current;
            }
            return Reason(current, errno);
        }
        if (S_ISLNK(info.st_mode)) {
            CResultOf<std::string, FileError> next = FollowLink(current);
            if (!next) {
                return next.Error();
            }
            current = std::move(next).Value();
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            return NotRegular(current);
        }
        return current;
    }
    return Reason(path, ELOOP);
}

CResultOf<void, FileError> WriteFileAtomically(const std::string& path,
                                               const std::vector<uint8_t>& data) {
    const CResultOf<std::string, FileError> resolved = ResolveSaveTarget(path);
    if (!resolved) {
        return resolved.Error();
    }
    const std::string& target = resolved.Value();
    const std::string folder = DirectoryOf(target);
    RemoveStrayTemporaries(folder);

    // Unnamed while it is written, where the file system allows: a save
    // killed before it is done then leaves nothing behind.
    const std::string temp = TemporaryName(folder);
    bool named = false;
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        named = fd >= 0;
    }
    if (fd < 0) {
        return Reason(path, errno);
    }
    auto fail = [&](FileError why) {
        if (fd >= 0) {
            ::close(fd);
        }
        if (named) {
            ::unlink(temp.c_str());
        }
        return why;
    };

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        KeepAttributes(fd, old);
    } else {
        GiveNewFileMode(fd);
    }
    int err = 0;
    if (!WriteAll(fd, data, err)) {
        return fail(Reason(path, err));
    }
    if (fsync(fd) != 0) {
        return fail(Reason(path, errno));
    }
    // The target was a regular file or nothing when we looked; if something
    // else has taken its name since, it is left alone.
    struct stat now {};
    if (::lstat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        return fail(NotRegular(target));
    }
    const int putErr = PutInPlace(fd, named, temp, target);
    named = false;  // renamed, or removed by the helper
    if (putErr != 0) {
        return fail(Reason(path, putErr));
    }
    const bool closed = ::close(fd) == 0;
    fd = -1;
    if (!closed) {
        return fail(Reason(path, errno));
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace platform
