#pragma once

#include "platform/deadline.h"
#include "platform/stop_request.h"

namespace platform {

// How a wait for room to write on a descriptor ended.
enum class RoomWait {
    kAgain,    // room, a signal, or nothing yet: try the write again
    kStopped,  // a stop was asked for and there is no room
    kHungUp,   // the far end went away (POLLERR, POLLHUP, POLLNVAL)
    kFailed,   // poll() failed; errno says why
};

// One wait for room to write on fd, until the deadline or, when stop is
// given, a stop request. The caller passes no stop once the first byte of
// a frame is out: a frame is finished whatever is asked. Room that comes
// with a stop wins, so a write that can go on does.
RoomWait WaitForRoom(int fd, const Deadline& deadline, const StopRequest* stop);

}  // namespace platform
