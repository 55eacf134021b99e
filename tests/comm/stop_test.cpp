// A stop request ends an exchange at once on every kind of bad line and on
// both paths, without a frame sent in part, and leaves the line so that the
// next exchange goes through whole.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/stop_request.h"
#include "sim/byte_stream_port.h"
#include "sim_link.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Unstopped, each exchange below would take from 4 s (a silent camera) to
// about a minute (a stream of bytes); a stop has it end within milliseconds.
// The bound is only broken by a wait that missed the request.
constexpr milliseconds kWokeUp{2000};

// Asks for a stop after a while, from another thread, as a person does.
class LaterStop {
public:
    LaterStop(platform::StopRequest& stop, milliseconds after)
        : m_thread([&stop, after, this] {
              std::this_thread::sleep_for(after);
              m_asked = Clock::now();
              stop.Request();
          }) {}
    ~LaterStop() { Join(); }
    // From the request to now.
    milliseconds Since() {
        Join();
        return std::chrono::duration_cast<milliseconds>(Clock::now() - m_asked);
    }

private:
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    Clock::time_point m_asked;
    std::thread m_thread;
};

enum class Line { kAckStream, kNoise, kSilent, kHangUp };

struct Case {
    const char* name;
    LinkKind path;
    Line line;
};

class StopOnABadLine : public ::testing::TestWithParam<Case> {};

TEST_P(StopOnABadLine, EndsTheExchangeAtOnce) {
    const Case& c = GetParam();
    // At protocol speed: the real time-outs are what a stop cuts short.
    CCamera camera;
    platform::StopRequest stop;
    camera.SetStopRequest(&stop);
    std::unique_ptr<sim::ByteStreamPort> acks;
    std::unique_ptr<SimLink> link;
    if (c.line == Line::kAckStream) {
        acks = std::make_unique<sim::ByteStreamPort>(0x06);
        ASSERT_TRUE(acks->IsOpen()) << acks->Error();
        ASSERT_EQ(camera.OpenDevicePort(acks->SlavePath(), 9600).Kind(), ResultKind::kOk);
    } else {
        sim::CameraConfig config;
        config.baud = 9600;
        config.faults = c.line == Line::kNoise    ? "noise=1000000"
                        : c.line == Line::kSilent ? "silent"
                                                  : "hang-up=0";
        link = SimLink::Make(c.path, config);
        ASSERT_TRUE(link->Open(camera).Ok());
    }
    LaterStop later(stop, milliseconds(300));
    const CResult<std::string> result = camera.Transact("01FF8104000000");
    const milliseconds took = later.Since();
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(camera.StopRequested());
    EXPECT_FALSE(camera.StoppedAtLimit());
    EXPECT_LT(took, kWokeUp);
    // A camera that has hung up is gone before the stop on a serial device:
    // that wait ends by itself. Otherwise the stop cuts the exchange short,
    // and it ends with the time-out code, which a stop is worded by.
    if (c.line == Line::kHangUp && c.path == LinkKind::kPty) {
        EXPECT_EQ(result.Code(), kErrIo);
    } else {
        EXPECT_EQ(result.Code(), kErrTimeout);
    }
    // Nothing more starts while the stop stands.
    const auto again = Clock::now();
    EXPECT_FALSE(camera.DeliverMessage("01FF0104010000").Ok());
    EXPECT_LT(Clock::now() - again, kWokeUp);
}

INSTANTIATE_TEST_SUITE_P(Lines, StopOnABadLine,
                         ::testing::Values(Case{"PtyAckStream", LinkKind::kPty, Line::kAckStream},
                                           Case{"PtyNoise", LinkKind::kPty, Line::kNoise},
                                           Case{"LibraryNoise", LinkKind::kLibrary, Line::kNoise},
                                           Case{"PtySilent", LinkKind::kPty, Line::kSilent},
                                           Case{"LibrarySilent", LinkKind::kLibrary, Line::kSilent},
                                           Case{"PtyHangUp", LinkKind::kPty, Line::kHangUp},
                                           Case{"LibraryHangUp", LinkKind::kLibrary,
                                                Line::kHangUp}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the program put on the line holds only whole units: ENQ, ACK, NAK
// and whole frames (STX, text, ETX, two checksum digits).
bool WholeUnits(const std::string& sent) {
    size_t at = 0;
    while (at < sent.size()) {
        const auto b = static_cast<uint8_t>(sent[at]);
        if (b == 0x05 || b == 0x06 || b == 0x15) {
            ++at;
            continue;
        }
        if (b != 0x02) {
            return false;
        }
        const size_t etx = sent.find('\x03', at);
        if (etx == std::string::npos || etx + 3 > sent.size()) {
            return false;
        }
        at = etx + 3;
    }
    return true;
}

class StopThenGoOn : public ::testing::TestWithParam<LinkKind> {};

// A stop at every moment of a read, from before the handshake to the
// camera's reply on its way: no frame goes out in part, and the next read
// goes through at once with its own answer, never a late one of the read
// that was stopped.
TEST_P(StopThenGoOn, TheNextExchangeFindsTheLineClean) {
    sim::CameraConfig config;
    config.baud = 9600;
    const auto link = SimLink::Make(GetParam(), config);
    CCamera camera;
    camera.SetTimeBase(TestTime());
    platform::StopRequest stop;
    camera.SetStopRequest(&stop);
    ASSERT_TRUE(link->Open(camera).Ok());
    link->Core().SetRaw(1, 0x01, 0x04, {0x2A, 0x00, 0x00});
    link->Core().SetRaw(1, 0x01, 0x05, {0x11, 0x00, 0x00});
    // A read takes about 50 ms at this speed: handshake, frame, its
    // acknowledgement and the reply.
    for (int after = 0; after <= 60; after += 4) {
        SCOPED_TRACE("stopped after " + std::to_string(after) + " ms");
        stop.Clear();
        {
            LaterStop later(stop, milliseconds(after));
            static_cast<void>(camera.Transact("01FF8104000000"));
        }
        stop.Clear();
        const CResult<std::string> reply = camera.Transact("01FF8105000000");
        ASSERT_TRUE(reply.Ok());
        EXPECT_EQ(reply.Value(), "110000");
    }
    std::string sent;
    for (const sim::WireByte& b : link->Core().WireLog()) {
        if (!b.fromCamera) {
            sent += static_cast<char>(b.value);
        }
    }
    EXPECT_TRUE(WholeUnits(sent));
    for (const sim::ReceivedFrame& f : link->Core().Frames()) {
        EXPECT_TRUE(f.checksumGood) << f.message;
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, StopThenGoOn,
                         ::testing::Values(LinkKind::kPty, LinkKind::kLibrary),
                         [](const auto& info) { return LinkName(info.param); });

}  // namespace
