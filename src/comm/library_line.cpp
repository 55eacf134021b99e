#include "comm/library_line.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/clock.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Some boards' libraries return at once with whatever has arrived instead of
// waiting for the count asked for. Between two such answers we pause for
// half the time the bytes still missing take at the fastest line speed the
// cameras use (38400 baud: 10 bits, 260 us a byte), and never less than half
// a byte: so at any speed the last byte of an answer is picked up within
// about half a byte's time of its arrival (a whole byte's time cost 4 % of
// a read of all settings at 38400 baud), while a slow line is asked no more
// than about eight times a byte. A camera that stays quiet longer than the
// longest frame takes at the slowest speed (27 bytes at 9600 baud, 28 ms) is
// not answering at once, and is asked every 2 ms from then on.
constexpr microseconds kFastestByte{10 * 1000000 / 38400};
constexpr microseconds kPromptAnswer{30000};
constexpr microseconds kQuietPause{2000};

microseconds LibraryPause(uint32_t missing, microseconds quiet) {
    if (quiet >= kPromptAnswer) {
        return kQuietPause;
    }
    const auto bytes = std::min<microseconds::rep>(missing, kQuietPause / kFastestByte);
    return std::max(bytes * kFastestByte / 2, kFastestByte / 2);
}

// A serial library's read or write blocks inside the library for the time
// it is given, where no stop request reaches it; so the time is handed over
// in slices. A slice is short enough that a stop is seen within 0.1 s, and
// long enough for the bytes asked for at the slowest line speed (9600 baud,
// 10 bits a byte) with time to spare, so that a library that keeps nothing
// of a read that times out does not lose a reply that was arriving when a
// slice ended.
constexpr milliseconds kSliceSpare{50};
constexpr microseconds kSlowestByte{10 * 1000000 / 9600};

milliseconds LibrarySlice(const platform::Deadline& deadline, uint32_t bytes) {
    const milliseconds slice = kSliceSpare + std::chrono::ceil<milliseconds>(kSlowestByte * bytes);
    return std::min(slice, deadline.Remaining());
}

// Waits time, or less when a stop comes first.
void PauseFor(microseconds time, const CLine::Context& context) {
    platform::KeepShortSleepsShort();
    if (context.stop != nullptr) {
        context.stop->WaitFor(time);
    } else {
        platform::SleepUs(static_cast<uint32_t>(time.count()));
    }
}

void Trace(const CLine::Context& context, CLine::TraceDirection direction, const uint8_t* data,
           uint32_t count) {
    if (count > 0 && context.trace) {
        context.trace(direction, data, static_cast<int>(count));
    }
}

}  // namespace

CLibraryLine::CLibraryLine(std::unique_ptr<CClSerialLibrary> library)
    : m_library(std::move(library)) {}

CLibraryLine::~CLibraryLine() {
    m_library->CloseRef();
}

CLine::Moved CLibraryLine::Write(const uint8_t* buffer, int length,
                                 std::chrono::milliseconds perByte, const Context& context) {
    const uint32_t count = length > 0 ? static_cast<uint32_t>(length) : 0;
    const platform::Deadline deadline(perByte, context.time);
    uint32_t written = 0;
    for (;;) {
        const milliseconds slice = LibrarySlice(deadline, count - written);
        const auto called = platform::TimeBase::Clock::now();
        const uint32_t n = m_library->Write(buffer + written, count - written, slice);
        Trace(context, TraceDirection::kSent, buffer + written, n);
        written += n;
        // A library that came back short at once failed; only one that
        // waited out its slice is given the next one. Before the first
        // byte a stop ends the wait; after it the frame is finished.
        const bool waited = platform::TimeBase::Clock::now() - called >= slice / 2;
        if (written >= count || !waited || deadline.Expired()) {
            break;
        }
        if (written == 0 && context.StopRequested()) {
            return Moved{0, kErrTimeout, true};
        }
    }
    // A library has no line status to tell; what it did not take is an I/O
    // failure all the same.
    return Moved{static_cast<int>(written), written < count ? kErrIo : kErrNone};
}

CLine::Moved CLibraryLine::Read(uint8_t* buffer, int length, std::chrono::milliseconds perByte,
                                const platform::Deadline* limit, const Context& context) {
    // A short count is the library's only sign of a failure, and it comes
    // without a code: every message on this path starts with a purge that
    // fails with code 3, so the protocol fails the exchange with that code
    // (or one a later step of the message met) and it never passes as a
    // success. Only a library that reports more than it was asked for gets
    // a code of its own.
    const platform::Deadline own(perByte, context.time);
    const platform::Deadline deadline = limit != nullptr ? own.Sooner(*limit) : own;
    const uint32_t wanted = length > 0 ? static_cast<uint32_t>(length) : 0;
    uint32_t received = 0;
    microseconds quiet{0};  // paused since the last byte came
    // The library is given the time that is left, a slice at a time; a
    // library that returns early with fewer bytes is asked again for the
    // rest until the deadline has passed on our own clock.
    for (;;) {
        const std::optional<uint32_t> got = m_library->Read(
            buffer + received, wanted - received, LibrarySlice(deadline, wanted - received));
        if (!got) {
            // More than it was asked for: nothing this call says can be
            // used, and the line is not to be trusted for the rest of the
            // transfer either. The short count fails the exchange, and this
            // code says why.
            return Moved{static_cast<int>(received), kErrIo};
        }
        const uint32_t n = *got;
        Trace(context, TraceDirection::kReceived, buffer + received, n);
        received += n;
        if (received >= wanted || deadline.Expired()) {
            break;
        }
        if (context.StopRequested()) {
            return Moved{static_cast<int>(received), kErrTimeout, true};
        }
        if (n > 0) {
            quiet = microseconds(0);
        }
        const microseconds pause =
            std::min<microseconds>(LibraryPause(wanted - received, quiet), deadline.Remaining());
        PauseFor(pause, context);
        quiet += pause;
    }
    return Moved{static_cast<int>(received)};
}

CResult<> CLibraryLine::Purge(bool receive, bool /*transmit*/) {
    // A board's library keeps what the camera sent until someone reads it:
    // a reply nobody waited for (a read command only delivered, a reply
    // repeated too late) would otherwise answer the next message's
    // handshake. The code stays that of a port not opened, as a library
    // port has no serial port behind it.
    if (receive) {
        m_library->Flush();
    }
    return CFailure::Error(kErrPortNotOpen);
}

void CLibraryLine::DiscardReceived() {
    m_library->Flush();
}

bool CLibraryLine::HeardBefore(const platform::Deadline& quiet, const Context& context) {
    while (!quiet.Expired()) {
        uint8_t byte = 0;
        const std::optional<uint32_t> got = m_library->Read(&byte, 1, LibrarySlice(quiet, 1));
        if (!got) {
            return false;
        }
        if (*got > 0) {
            Trace(context, TraceDirection::kReceived, &byte, 1);
            return true;
        }
        // A library that returns at once with nothing is asked again a
        // little later, not at full speed.
        platform::SleepUs(
            static_cast<uint32_t>(std::min<microseconds>(kQuietPause, quiet.Remaining()).count()));
    }
    return false;
}

void CLibraryLine::Close() {
    m_library->CloseRef();
}

void CLibraryLine::Abandon() {
    m_library->ForgetRef();
}
