// The reply side of the camera protocol against a camera that sends whatever
// the fuzzer chose. Whatever comes back, Transact and ReadValue end within
// the protocol's bound without spinning, fail with a code of the error table
// for this path, and never take for a reply what was no well-formed frame.
//
// Built twice: over a pseudo-terminal (the COM path) and, with
// WXLM_FUZZ_LIBRARY, over a Camera Link serial library loaded by file name.
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "comm/command_message.h"
#include "comm/protocol.h"
#include "comm/wire_format.h"
#include "exchange_bound.h"
#include "fuzz_check.h"
#include "platform/clock.h"
#include "reply_script.h"
#ifndef WXLM_FUZZ_LIBRARY
#include "pty_peer.h"
#endif

namespace {

// A silent step costs a few milliseconds at this scale, and the scripted
// camera, which answers at once, still has room on a busy machine.
constexpr double kScale = 0.002;

// Registers ReadValue is asked for: the byte order and width of the value
// depend on the command and the range.
struct ReadTarget {
    uint8_t command;
    int minimum;
    int maximum;
};
constexpr ReadTarget kTargets[] = {
    {0x81, 0, 1},        // one byte, most significant first
    {0x81, 1, 1024},     // two bytes, most significant first
    {0x81, 0, 0x10000},  // three bytes, most significant first
    {0x90, 0, 0xFFFF},   // least significant first
};

// What a failure may report on each path. A serial port tells time-outs and
// a hung-up line apart; a library tells nothing, so after the purge that
// every message starts with its failures read as code 3, except where the
// bytes themselves are wrong, the library would not take ours, or the
// camera chattered without a reply for the whole time the protocol hunts
// for one (the time-out code).
#ifdef WXLM_FUZZ_LIBRARY
const std::set<int> kAllowed = {kErrPortNotOpen, kErrTimeout,   kErrIo,
                                kErrUnexpected,  kErrReplySize, kErrNoStx,
                                kErrNoEtx,       kErrNotHex,    kErrChecksum};
#else
const std::set<int> kAllowed = {kErrTimeout, kErrIo,    kErrUnexpected, kErrReplySize,
                                kErrNoStx,   kErrNoEtx, kErrNotHex,     kErrChecksum};
#endif

double Now(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// True when sent holds a well-formed reply frame carrying these six data
// characters.
bool SentFrameWith(std::span<const uint8_t> sent, std::string_view data) {
    for (size_t at = 0; at + CWireFormat::kReplyLength <= sent.size(); ++at) {
        const auto frame = sent.subspan(at, CWireFormat::kReplyLength);
        if (CWireFormat::CheckReply(frame) == kErrNone &&
            std::equal(data.begin(), data.end(), frame.begin() + 1,
                       [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
            return true;
        }
    }
    return false;
}

// True when sent holds a well-formed, all-hexadecimal reply frame whose
// value, read as ReadValue reads it, is value.
bool SentFrameWorth(std::span<const uint8_t> sent, const ReadTarget& target, uint32_t value) {
    for (size_t at = 0; at + CWireFormat::kReplyLength <= sent.size(); ++at) {
        const auto frame = sent.subspan(at, CWireFormat::kReplyLength);
        if (CWireFormat::CheckReply(frame) != kErrNone ||
            !std::all_of(frame.begin() + 1, frame.begin() + 7, CWireFormat::IsHexDigit)) {
            continue;
        }
        const std::string_view d(reinterpret_cast<const char*>(frame.data()) + 1, 6);
        int raw = 0;
        for (int k = 2; k >= 0; --k) {
            raw = raw * 256 + CWireFormat::LeadingHex(d.substr(2 * k, 2));
        }
        if (static_cast<uint32_t>(CWireFormat::AdjustByteOrder(target.command, target.minimum,
                                                               target.maximum, raw)) == value) {
            return true;
        }
    }
    return false;
}

CProtocol& Protocol() {
    static const platform::TimeBase time(kScale);
    static CProtocol protocol;
    protocol.SetTimeBase(time);
    return protocol;
}

#ifdef WXLM_FUZZ_LIBRARY
using LoadFn = void (*)(const uint8_t*, size_t, int, int);
using SentFn = const uint8_t* (*)(size_t*);

struct Library {
    LoadFn load = nullptr;
    SentFn sent = nullptr;
};

// The scripted library lies beside the target, as a board's library lies
// where the program is told.
const Library& OpenScriptLibrary() {
    static const Library library = [] {
        Library l;
        const std::string path = WXLM_SCRIPT_LIBRARY;
        FUZZ_CHECK(Protocol().OpenLibrary(path).Ok() && Protocol().IsLibraryOpen(), "%s",
                   path.c_str());
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        FUZZ_CHECK(handle != nullptr, "%s", dlerror());
        l.load = reinterpret_cast<LoadFn>(dlsym(handle, "clscriptLoad"));
        l.sent = reinterpret_cast<SentFn>(dlsym(handle, "clscriptSent"));
        FUZZ_CHECK(l.load != nullptr && l.sent != nullptr, "entry points missing");
        return l;
    }();
    return library;
}
#endif

struct Run {
    int result = 0;
    std::string reply;
    uint32_t value = 0xDEADBEEF;
    double wallMs = 0;
    double cpuMs = 0;
    std::vector<uint8_t> sent;  // everything the camera sent
};

// One exchange against a fresh camera playing steps.
Run Exchange(uint8_t options, std::span<const uint8_t> steps, const ReadTarget& target,
             const std::string& message) {
    const bool readValue = (options & 0x01) != 0;
    CProtocol& protocol = Protocol();
#ifdef WXLM_FUZZ_LIBRARY
    const Library& library = OpenScriptLibrary();
    library.load(steps.data(), steps.size(), (options & 0x08) != 0, (options & 0x10) != 0);
#else
    ReplyScript script(steps);
    auto peer = std::make_unique<PtyPeer>(script);
    FUZZ_CHECK(peer->IsOpen(), "no pseudo-terminal");
    setenv("WXLM_COM1", peer->Path().c_str(), 1);
    FUZZ_CHECK(protocol.OpenPort(1, 9600).Ok(), "cannot open %s", peer->Path().c_str());
#endif

    Run run;
    const double wallStart = Now(CLOCK_MONOTONIC);
    const double cpuStart = Now(CLOCK_THREAD_CPUTIME_ID);
    if (readValue) {
        const CResult<uint32_t> read = protocol.ReadValue(RegisterMemory::kStored, target.command,
                                                          0x23, target.minimum, target.maximum);
        run.result = read ? 0 : -read.Code();
        if (read) {
            run.value = read.Value();
        }
    } else {
        const CResult<std::string> reply = protocol.Transact(message);
        run.result = reply ? CProtocol::kReplyData : -reply.Code();
        if (reply) {
            run.reply = reply.Value();
        }
    }
    run.wallMs = Now(CLOCK_MONOTONIC) - wallStart;
    run.cpuMs = Now(CLOCK_THREAD_CPUTIME_ID) - cpuStart;

#ifdef WXLM_FUZZ_LIBRARY
    size_t sentSize = 0;
    const uint8_t* sentBytes = library.sent(&sentSize);
    run.sent.assign(sentBytes, sentBytes + sentSize);
#else
    protocol.Close();
    // The camera's thread may still be answering our last ACK; what it sent
    // is looked at once it has stopped.
    peer.reset();
    run.sent = script.Sent();
#endif
    return run;
}

// Waiting is sleeping: a wait that spins uses the CPU for as long as it
// waits.
bool Spun(const Run& run) {
    return run.cpuMs > 0.5 * run.wallMs + 20.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // First byte: bit 0 ReadValue instead of Transact, bits 1-2 the register
    // read, bit 3 a library that returns early, bit 4 one that leaves a
    // failed read's count as it was.
    const uint8_t options = data[0];
    const std::span<const uint8_t> steps(data + 1, size - 1);
    const bool readValue = (options & 0x01) != 0;
    const ReadTarget& target = kTargets[(options >> 1) & 0x03];
    const std::string message = CCommandMessage::Format(RegisterMemory::kStored, target.command,
                                                        0x23, target.minimum, target.maximum, 0);

    const bound::Clock clock{kScale, 5.0};
    const double limit = bound::TransactMs(clock, static_cast<int>(message.size()));
    Run run = Exchange(options, steps, target, message);
    // A machine busy with other work (or a host that takes the CPU from
    // under us) can make one run look busy or slow; a spinning or endless
    // wait does it every time, so only a second look decides.
    if (Spun(run) || run.wallMs > limit) {
        run = Exchange(options, steps, target, message);
    }
    FUZZ_CHECK(!Spun(run), "%.1f ms of CPU in %.1f ms, twice", run.cpuMs, run.wallMs);
    FUZZ_CHECK(run.wallMs <= limit, "exchange took %.1f ms, bound %.1f ms, twice", run.wallMs,
               limit);

    const int result = run.result;
    if (result < 0) {
        FUZZ_CHECK(kAllowed.count(-result) == 1, "code %d", -result);
    } else if (readValue) {
        FUZZ_CHECK(result == 0, "ReadValue returned %d", result);
        FUZZ_CHECK(SentFrameWorth(run.sent, target, run.value), "value %u was never sent",
                   run.value);
    } else {
        FUZZ_CHECK(result == CProtocol::kReplyData && run.reply.size() == 6, "Transact returned %d",
                   result);
        FUZZ_CHECK(SentFrameWith(run.sent, run.reply), "reply %s was never sent",
                   run.reply.c_str());
    }
    return 0;
}
