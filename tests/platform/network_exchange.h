#pragma once

// The two ends of an exchange through a network port, as its tests read
// them: what the port hands the program, and what arrives at the far side
// (the test's own server socket, or the device ser2net serves). Each reads
// up to count bytes and gives up after 5 s of quiet, so a lost byte fails
// the comparison instead of hanging the test.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/network_port.h"

namespace nettest {

using Bytes = std::vector<uint8_t>;

// The line's bytes as the program reads them from the port.
inline Bytes ReadPort(platform::NetworkPort& port, size_t count) {
    Bytes bytes;
    while (bytes.size() < count &&
           port.WaitReadable(platform::Deadline(std::chrono::milliseconds(5000))) ==
               platform::NetworkPort::Wait::kReady) {
        uint8_t buffer[64];
        const platform::NetworkPort::Moved n = port.ReadAvailable(buffer, sizeof buffer);
        if (!n) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n.Value());
    }
    return bytes;
}

// What reaches the far side's descriptor, never more than count bytes.
inline Bytes ReadFarSide(int fd, size_t count) {
    Bytes bytes;
    while (bytes.size() < count) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) {
            break;
        }
        uint8_t buffer[256];
        const ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - bytes.size()));
        if (n <= 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

}  // namespace nettest
