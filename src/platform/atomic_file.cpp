#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

std::string Reason(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

std::string NotRegular(const std::string& what) {
    return what + ": not a regular file";
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The text of a symbolic link, resolved against the folder that holds it.
bool FollowLink(const std::string& link, std::string& next, std::string& error) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) {
        error = Reason(link, n < 0 ? errno : ENAMETOOLONG);
        return false;
    }
    const std::string text(buffer, static_cast<size_t>(n));
    next = !text.empty() && text.front() == '/' ? text : DirectoryOf(link) + "/" + text;
    return true;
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

}  // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& data,
                     std::string& error) {
    data.clear();
    // Looked at before it is opened: opening a device may already do
    // something (a terminal raises its modem lines), and opening a pipe
    // waits for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = Reason(path, errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = NotRegular(path);
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = Reason(path, errno);
        return false;
    }
    // The name may have been given to something else in between.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = NotRegular(path);
        ::close(fd);
        return false;
    }
    data.resize(maxBytes);
    size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, data.data() + got, maxBytes - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = Reason(path, errno);
            ::close(fd);
            data.clear();
            return false;
        }
    }
    ::close(fd);
    data.resize(got);
    return true;
}

bool ResolveSaveTarget(const std::string& path, std::string& target, std::string& error) {
    std::string current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                // A new file, perhaps behind a link that points to nothing
                // yet; a folder that does not exist fails at the save.
                target = current;
                return true;
            }
            error = Reason(current, errno);
            return false;
        }
        if (S_ISLNK(info.st_mode)) {
            if (!FollowLink(current, current, error)) {
                return false;
            }
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            error = NotRegular(current);
            return false;
        }
        target = current;
        return true;
    }
    error = Reason(path, ELOOP);
    return false;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data,
                         std::string& error) {
    std::string target;
    if (!ResolveSaveTarget(path, target, error)) {
        return false;
    }
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = Reason(path, errno);
        return false;
    }
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        KeepAttributes(fd, old);
    } else {
        GiveNewFileMode(fd);
    }
    int err = 0;
    if (!WriteAll(fd, data, err)) {
        error = Reason(path, err);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    const bool synced = fsync(fd) == 0;
    const int syncErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        error = Reason(path, !synced ? syncErr : errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The target was a regular file or nothing when we looked; if something
    // else has taken its name since, it is left alone.
    struct stat now {};
    if (::lstat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
        error = NotRegular(target);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = Reason(path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
