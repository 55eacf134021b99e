#include "platform/process_start.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

// Puts a read-only descriptor at fd, which is closed, as are all below it
// that were closed: the system hands out the lowest free number.
bool FillWithReadOnly(int fd) {
    const int opened = ::open("/dev/null", O_RDONLY | O_NOCTTY);
    if (opened == fd) {
        return true;
    }
    if (opened >= 0) {
        ::close(opened);
        return false;
    }
    // No /dev/null (a bare container): the reading end of a pipe whose
    // writing end is gone reads as empty and refuses writes the same way.
    int ends[2];
    if (::pipe(ends) != 0) {
        return false;
    }
    const bool placed = ends[0] == fd || ::dup2(ends[0], fd) == fd;
    for (const int end : ends) {
        if (end != fd) {
            ::close(end);
        }
    }
    return placed;
}

}  // namespace

void IgnoreBrokenPipes() {
    ::signal(SIGPIPE, SIG_IGN);
}

bool OpenStandardDescriptors() {
    bool all = true;
    for (int fd = 0; fd <= 2; ++fd) {
        if (!IsOpen(fd) && !FillWithReadOnly(fd)) {
            all = false;
        }
    }
    return all;
}

}  // namespace platform
