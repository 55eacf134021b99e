// The manual command window passes the engineer's text on as it stands:
// whatever is typed, a message of more than 22 characters is refused with
// code 26 before a byte goes out, a shorter one goes out framed exactly as
// typed, each exchange ends within the protocol's bound with a code of the
// error table, and the window's list of earlier messages (Up and Down) stays
// in order. The simulated camera on the library path answers.
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "comm/protocol.h"
#include "comm/wire_format.h"
#include "dialogs/command_history.h"
#include "exchange_bound.h"
#include "fuzz_check.h"
#include "platform/clock.h"
#include "sim/camera_core.h"

namespace {

constexpr double kScale = 0.002;

// On the library path a failed exchange reads as code 3 (see the protocol),
// unless the camera answered with the wrong bytes, chattered without a
// reply for the whole time the protocol hunts for one (the time-out code),
// or the text was too long.
const std::set<int> kAllowed = {kErrPortNotOpen, kErrTimeout,    kErrIo,    kErrUnexpected,
                                kErrReplySize,   kErrNoStx,      kErrNoEtx, kErrNotHex,
                                kErrChecksum,    kErrMessageSize};

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

struct Link {
    CProtocol protocol;
    sim::CameraCore* core = nullptr;
    std::vector<uint8_t> written;
};

Link& TheLink() {
    static Link* link = [] {
        auto* l = new Link;
        static const platform::TimeBase time(kScale);
        l->protocol.SetTimeBase(time);
        setenv("WXLM_SIM_FAULTS", "", 1);
        setenv("WXLM_SIM_BAUD", "0", 1);
        FUZZ_CHECK(l->protocol.OpenLibrary(WXLM_SIM_LIBRARY).Ok() && l->protocol.IsLibraryOpen(),
                   "cannot load %s", WXLM_SIM_LIBRARY);
        void* handle = dlopen(WXLM_SIM_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
        auto coreOf =
            handle ? reinterpret_cast<void* (*)()>(dlsym(handle, "clsersimCore")) : nullptr;
        FUZZ_CHECK(coreOf != nullptr, "no camera behind the library");
        l->core = static_cast<sim::CameraCore*>(coreOf());
        l->protocol.SetTraceSink([l](CComm::TraceDirection direction, const uint8_t* data, int n) {
            if (direction == CComm::TraceDirection::kSent) {
                l->written.insert(l->written.end(), data, data + n);
            }
        });
        return l;
    }();
    return *link;
}

void CheckExchange(Link& link, const std::string& message, bool read) {
    const bound::Clock clock{kScale, 5.0};
    const int length = static_cast<int>(std::min<size_t>(message.size(), CWireFormat::kMaxMessage));
    const double limit = read ? bound::TransactMs(clock, length) : bound::DeliverMs(clock, length);
    std::string reply;
    int result = 0;
    double wall = 0;
    // A machine busy with other work can stretch one exchange past the
    // bound; an exchange that does not end in time does it again, so only
    // a second look decides.
    for (int look = 0; look < 2 && (look == 0 || wall > limit); ++look) {
        link.written.clear();
        link.core->ClearRecord();
        reply = "unchanged";
        const double start = NowMs();
        if (read) {
            const CResult<std::string> got = link.protocol.Transact(message);
            result = got ? CProtocol::kReplyData : -got.Code();
            if (got) {
                reply = got.Value();
            }
        } else {
            const CResult<> delivered = link.protocol.DeliverMessage(message);
            result = delivered ? 0 : -delivered.Code();
        }
        wall = NowMs() - start;
    }
    FUZZ_CHECK(wall <= limit, "%.1f ms, bound %.1f ms, twice", wall, limit);

    if (message.size() > static_cast<size_t>(CWireFormat::kMaxMessage)) {
        FUZZ_CHECK(result == -kErrMessageSize, "a message of %zu characters gave %d",
                   message.size(), result);
        FUZZ_CHECK(link.written.empty(), "%zu bytes went out", link.written.size());
        return;
    }
    // The first frame on the line is the text, exactly as typed.
    const CWireFormat::CommandFrame frame = CWireFormat::Frame(message);
    const auto at = std::search(link.written.begin(), link.written.end(), frame.bytes.begin(),
                                frame.bytes.begin() + frame.length);
    const bool acknowledged = !link.written.empty() && result >= 0;
    if (acknowledged) {
        FUZZ_CHECK(link.written.front() == CWireFormat::ENQ, "no ENQ first");
        FUZZ_CHECK(at != link.written.end(), "the frame never went out");
    }
    if (result < 0) {
        FUZZ_CHECK(kAllowed.count(-result) == 1, "code %d", -result);
        FUZZ_CHECK(reply == "unchanged", "a failed read left a reply");
    } else if (read) {
        FUZZ_CHECK(result == CProtocol::kReplyData && reply.size() == 6, "Transact gave %d",
                   result);
    } else {
        FUZZ_CHECK(result == 0, "DeliverMessage gave %d", result);
    }
}

// Up and Down step through the messages newest first and come back to the
// text being typed.
void CheckHistory(CCommandHistory& history, const std::string& draft) {
    FUZZ_CHECK(history.Size() <= CCommandHistory::kCapacity, "%zu entries", history.Size());
    for (size_t i = 0; i < history.Size(); ++i) {
        FUZZ_CHECK(!history.At(i).empty(), "an empty entry");
        FUZZ_CHECK(i == 0 || history.At(i) != history.At(i - 1), "entry %zu twice in a row", i);
    }
    std::string recalled;
    size_t steps = 0;
    while (history.Older(draft, recalled)) {
        FUZZ_CHECK(recalled == history.At(steps), "step %zu", steps);
        ++steps;
    }
    FUZZ_CHECK(steps == history.Size(), "%zu steps through %zu entries", steps, history.Size());
    for (size_t back = steps; back > 0; --back) {
        FUZZ_CHECK(history.Newer(recalled), "no way back");
        FUZZ_CHECK(recalled == (back >= 2 ? history.At(back - 2) : draft), "back %zu", back);
    }
    FUZZ_CHECK(!history.Newer(recalled), "past the text being typed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Link& link = TheLink();
    // Lines of typed text; a line starting with '?' is read (its reply
    // awaited), any other sent. The text after the last line feed is the
    // draft left in the box.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CCommandHistory history;
    size_t start = 0;
    int exchanges = 0;
    for (;;) {
        const size_t end = input.find('\n', start);
        if (end == std::string_view::npos) {
            CheckHistory(history, std::string(input.substr(start)));
            break;
        }
        std::string_view line = input.substr(start, end - start);
        const bool read = !line.empty() && line.front() == '?';
        if (read) {
            line.remove_prefix(1);
        }
        const std::string message(line);
        const size_t before = history.Size();
        const std::string newest = before > 0 ? history.At(0) : std::string();
        history.Add(message);
        const bool kept = !message.empty() && message != newest;
        FUZZ_CHECK(history.Size() == std::min(before + (kept ? 1 : 0), CCommandHistory::kCapacity),
                   "%zu entries after %zu", history.Size(), before);
        FUZZ_CHECK(message.empty() || history.At(0) == message, "newest entry");
        // A few exchanges an input: each may sit out time-outs.
        if (exchanges++ < 4) {
            CheckExchange(link, message, read);
        }
        start = end + 1;
    }
    return 0;
}
