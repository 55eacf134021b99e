// A Camera Link serial library whose camera plays a ReplyScript, for the
// reply-side fuzz target on the library path. The target loads it by file
// name like any board's library and hands it each input with clscriptLoad.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "reply_script.h"

#define CLSCRIPT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int32_t kClOk = 0;
constexpr int32_t kClErrTimeout = -10004;
constexpr int32_t kClErrInvalidReference = -10006;
constexpr int32_t kClErrPortGone = -10099;

struct Port {
    ReplyScript script;
    std::deque<uint8_t> pending;  // answered, not read yet
    bool returnEarly = false;     // give back what is there at once
    bool staleCount = false;      // a failed read leaves the count alone
};

Port g_port;
int g_reference = 0;  // its address is the serial reference

bool Known(void* serialRef) {
    return serialRef == &g_reference;
}

void SleepMs(uint32_t ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&left, &left) != 0) {
    }
}

}  // namespace

// A new camera for the next input.
CLSCRIPT_EXPORT void clscriptLoad(const uint8_t* data, size_t size, int returnEarly,
                                  int staleCount) {
    g_port.script = ReplyScript({data, size});
    g_port.pending.clear();
    g_port.returnEarly = returnEarly != 0;
    g_port.staleCount = staleCount != 0;
}

// Everything the camera has sent for this input.
CLSCRIPT_EXPORT const uint8_t* clscriptSent(size_t* size) {
    *size = g_port.script.Sent().size();
    return g_port.script.Sent().data();
}

CLSCRIPT_EXPORT int32_t clSerialInit(uint32_t serialIndex, void** serialRef) {
    *serialRef = serialIndex == 0 ? &g_reference : nullptr;
    return serialIndex == 0 ? kClOk : kClErrInvalidReference;
}

CLSCRIPT_EXPORT int32_t clSerialRead(void* serialRef, int8_t* buffer, uint32_t* bufferSize,
                                     uint32_t serialTimeout) {
    if (!Known(serialRef)) {
        return kClErrInvalidReference;
    }
    const uint32_t wanted = *bufferSize;
    uint32_t got = 0;
    while (got < wanted && !g_port.pending.empty()) {
        buffer[got++] = static_cast<int8_t>(g_port.pending.front());
        g_port.pending.pop_front();
    }
    if (got == wanted) {
        return kClOk;
    }
    const bool gone = g_port.script.HungUp() && g_port.pending.empty();
    // Nothing more can come before the program writes again: a waiting
    // library sits out its time-out all the same.
    if (!gone && !g_port.returnEarly) {
        SleepMs(serialTimeout);
    }
    if (!g_port.staleCount) {
        *bufferSize = got;
    }
    return gone ? kClErrPortGone : kClErrTimeout;
}

CLSCRIPT_EXPORT int32_t clSerialWrite(void* serialRef, int8_t* buffer, uint32_t* bufferSize,
                                      uint32_t serialTimeout) {
    if (!Known(serialRef)) {
        return kClErrInvalidReference;
    }
    if (g_port.script.HungUp()) {
        *bufferSize = 0;
        return kClErrPortGone;
    }
    std::vector<uint8_t> answer;
    g_port.script.Answer({reinterpret_cast<const uint8_t*>(buffer), *bufferSize}, answer);
    g_port.pending.insert(g_port.pending.end(), answer.begin(), answer.end());
    return kClOk;
}

CLSCRIPT_EXPORT void clSerialClose(void* serialRef) {}

CLSCRIPT_EXPORT int32_t clFlushPort(void* serialRef) {
    g_port.pending.clear();
    return kClOk;
}
