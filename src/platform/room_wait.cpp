/*
 * Makes one poll() on the descriptor and an optional stop descriptor, then sorts the outcome into
 * a RoomWait case.
 */
#include "platform/room_wait.h"

#include <poll.h>

#include <cerrno>

namespace platform {

RoomWait WaitForRoom(int fd, const Deadline& deadline, const StopRequest* stop) {
    // A negative descriptor is left out by poll().
    pollfd p[2] = {{fd, POLLOUT, 0}, {stop != nullptr ? stop->Fd() : -1, POLLIN, 0}};
    const int r = poll(p, 2, deadline.PollTimeout());
    if (r < 0) {
        return errno == EINTR ? RoomWait::kAgain : RoomWait::kFailed;
    }
    // Hang-up is tested first, so it outranks a pending stop.
    if (r > 0 && (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
        return RoomWait::kHungUp;
    }
    if (r > 0 && (p[1].revents & POLLIN) != 0 && (p[0].revents & POLLOUT) == 0) {
        return RoomWait::kStopped;
    }
    // A time-out (r == 0) also ends here.
    return RoomWait::kAgain;
}

}  // namespace platform
