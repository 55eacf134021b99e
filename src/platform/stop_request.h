#pragma once

#include <chrono>

namespace platform {

// A person's (or a signal's) request that whatever waits on the line give
// up now. Every wait of the transport watches it beside its deadline: the
// waits that sleep in poll() watch its descriptor, so they wake the moment
// it is asked for instead of at the end of their time-out.
//
// The request stays until Clear(). Request() may be called from any thread
// and from a signal handler; Clear() belongs to the one who starts the
// work that is to be stopped, before it starts.
class StopRequest {
public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // Async-signal-safe.
    void Request();
    void Clear();
    bool Requested() const;

    // Readable while a stop is requested: for poll() beside a device.
    int Fd() const { return m_fd; }

    // Waits for the time given or until a stop is requested, whichever
    // comes first, without spinning and to the microsecond; true when a
    // stop ended it (or had been asked for already).
    bool WaitFor(std::chrono::microseconds time) const;

private:
    // An eventfd: its counter is the request, so a request made at any
    // moment, even between a check and a poll(), is never missed.
    int m_fd;
};

}  // namespace platform
