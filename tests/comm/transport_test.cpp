// The serial transport's own rules: argument checks, the closed state, the
// read deadline on a serial device, and loading serial libraries.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "comm/cl_serial_library.h"
#include "platform/serial_device.h"
#include "sim_link.h"

namespace {

using std::chrono::milliseconds;

// A bare pseudo-terminal whose far side the test writes by hand.
class RawPty {
public:
    RawPty() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(m_master);
        unlockpt(m_master);
        termios tio{};
        tcgetattr(m_master, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_master, TCSANOW, &tio);
        m_path = ptsname(m_master);
        setenv("WXLM_COM1", m_path.c_str(), 1);
    }
    ~RawPty() { HangUp(); }
    void Send(const std::string& bytes) {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The far end goes away, as an unplugged adapter does.
    void HangUp() {
        if (m_master >= 0) {
            close(m_master);
            m_master = -1;
        }
    }
    const std::string& Path() const { return m_path; }

private:
    int m_master;
    std::string m_path;
};

class Transport : public ::testing::Test {};

TEST_F(Transport, ArgumentAndStateChecks) {
    CComm comm;
    comm.SetTimeBase(TestTime());
    uint8_t buffer[4] = {};
    EXPECT_EQ(comm.Read(buffer, 0, milliseconds(10)).Code(), kErrByteCount)
        << "a zero length is checked before the port";
    EXPECT_EQ(comm.Write(buffer, -1, milliseconds(10)).Code(), kErrByteCount);
    EXPECT_EQ(comm.Read(buffer, 1, milliseconds(10)).Code(), kErrPortNotOpen);
    EXPECT_EQ(comm.Write(buffer, 1, milliseconds(10)).Code(), kErrPortNotOpen);
    EXPECT_EQ(comm.Purge(CComm::kPurgeRxClear).Code(), kErrPortNotOpen);

    EXPECT_EQ(comm.Open(11, 9600, 8, 0, 0).Code(), kErrPortNumber);
    EXPECT_EQ(comm.GetPortNumber(), 0) << "a refused port number is not stored";
    EXPECT_EQ(comm.Open(-1, 9600, 8, 0, 0).Code(), kErrPortNumber);

    setenv("WXLM_COM10", "/nonexistent/tty", 1);
    const CResult<> opened = comm.Open(10, 19200, 8, 0, 0);
    EXPECT_EQ(opened.Code(), kErrCannotOpen) << "port 10 is accepted and its device tried";
    EXPECT_EQ(opened.Detail(), "/nonexistent/tty does not exist.");
    EXPECT_EQ(comm.GetPortNumber(), 10);
    EXPECT_EQ(comm.GetBaudRate(), 19200);
    EXPECT_FALSE(comm.IsComOpen());
}

TEST_F(Transport, ClosedPortRefusesTransfers) {
    RawPty pty;
    CComm comm;
    comm.SetTimeBase(TestTime());
    ASSERT_TRUE(comm.Open(1, 9600, 8, 0, 0).Ok());
    EXPECT_TRUE(comm.IsComOpen());
    comm.Close();
    uint8_t byte;
    EXPECT_EQ(comm.Read(&byte, 1, milliseconds(10)).Code(), kErrPortNotOpen);
}

TEST_F(Transport, UnsupportedLineSettingsLeaveThePortOpen) {
    RawPty pty;
    CComm comm;
    comm.SetTimeBase(TestTime());
    EXPECT_EQ(comm.Open(1, 12345, 8, 0, 0).Code(), kErrTimeout)
        << "no line-status flag: the time-out code";
    EXPECT_TRUE(comm.IsComOpen());
}

TEST_F(Transport, PartialReadTimesOutAndLosesWhatArrived) {
    RawPty pty;
    CComm comm;
    comm.SetTimeBase(TestTime());
    ASSERT_TRUE(comm.Open(1, 9600, 8, 0, 0).Ok());
    pty.Send("abc");
    uint8_t buffer[9];
    EXPECT_EQ(comm.Read(buffer, 9, milliseconds(100)).Code(), kErrTimeout);
    pty.Send("d");
    ASSERT_EQ(comm.Read(buffer, 1, milliseconds(100)).ValueOr(-1), 1);
    EXPECT_EQ(buffer[0], 'd') << "the bytes of the failed read were discarded";
}

TEST_F(Transport, HangUpEndsTheWaitAtOnceWithTheIoCode) {
    // A hung-up terminal wakes every poll at once and reads as empty; a read
    // that waited for its deadline would spin all that time and then report
    // a time-out.
    struct Case {
        const char* before;  // what arrived before the hang-up
        int length;
    };
    const Case cases[] = {{"", 1}, {"ab", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        RawPty pty;
        CComm comm;
        comm.SetTimeBase(TestTime());
        ASSERT_TRUE(comm.Open(1, 9600, 8, 0, 0).Ok());
        pty.Send(c.before);
        pty.HangUp();
        uint8_t buffer[9] = {};
        EXPECT_EQ(comm.Read(buffer, c.length, milliseconds(1000)).Code(), kErrIo);
        EXPECT_EQ(comm.Write(buffer, 1, milliseconds(1000)).Code(), kErrIo);
    }
}

TEST_F(Transport, AShortWriteFailsWithItsCode) {
    RawPty pty;  // nobody reads the far side, so the terminal fills up
    CComm comm;
    comm.SetTimeBase(TestTime());
    ASSERT_TRUE(comm.Open(1, 9600, 8, 0, 0).Ok());
    const std::vector<uint8_t> lots(1 << 20, 'x');
    // Nothing had failed before, so without a code of its own the failure
    // would pass on up as a count, success.
    EXPECT_EQ(comm.Write(lots.data(), static_cast<int>(lots.size()), milliseconds(0)).Code(),
              kErrIo);
}

TEST_F(Transport, APortIsNeverShared) {
    // Root is not bound by the terminal's exclusive-use flag; the lock on
    // the device binds everyone.
    RawPty pty;
    CComm first, second;
    first.SetTimeBase(TestTime());
    second.SetTimeBase(TestTime());
    ASSERT_TRUE(first.Open(1, 9600, 8, 0, 0).Ok());
    const CResult<> refused = second.Open(1, 9600, 8, 0, 0);
    EXPECT_EQ(refused.Code(), kErrCannotOpen);
    EXPECT_EQ(refused.Detail(), pty.Path() + " is in use by another program.");
    first.Close();
    EXPECT_TRUE(second.Open(1, 9600, 8, 0, 0).Ok()) << "closing lets go of the port";
}

TEST_F(Transport, WholeReadReturnsItsLength) {
    RawPty pty;
    CComm comm;
    comm.SetTimeBase(TestTime());
    ASSERT_TRUE(comm.Open(1, 9600, 8, 0, 0).Ok());
    pty.Send("0123456789");
    uint8_t buffer[10];
    EXPECT_EQ(comm.Read(buffer, 10, milliseconds(100)).ValueOr(-1), 10);
    EXPECT_EQ(std::string(buffer, buffer + 10), "0123456789");
}

TEST_F(Transport, LineStatusFlagsMapInPriorityOrder) {
    using namespace platform;
    struct Case {
        uint32_t flags;
        ErrorCode code;
    };
    const Case cases[] = {
        {0, kErrTimeout},          {kCeMode | kCeBreak, kErrMode}, {kCeBreak | kCeFrame, kErrBreak},
        {kCeFrame, kErrFrame},     {kCeIoe | kCeOverrun, kErrIo},  {kCeOverrun, kErrOverrun},
        {kCeRxOver, kErrRxOver},   {kCeRxParity, kErrParity},      {kCeTxFull, kErrTxFull},
        {kCeDns, kErrNotSelected}, {kCePto, kErrDeviceTimeout},    {kCeOop, kErrOutOfPaper},
        {0x0020, kErrTimeout},  // a flag we do not know
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CComm::MapCommError(c.flags), c.code) << std::hex << c.flags;
    }
}

TEST_F(Transport, LibrariesThatCannotServeAreRefusedWithTheReason) {
    struct Case {
        const char* library;
        const char* reason;
    };
    const Case cases[] = {
        {"libnothing-here.so", "libnothing-here.so: cannot open shared object file"},
        // Refused before anything of it runs, so no port is open.
        {"libclsersim_noread.so", "libclsersim_noread.so: lacks clSerialRead"},
    };
    for (const Case& c : cases) {
        CComm comm;
        comm.SetTimeBase(TestTime());
        const CResult<> opened = comm.OpenLibrary(SimLibraryPath(c.library));
        EXPECT_EQ(opened.Code(), kErrCannotOpen);
        EXPECT_NE(opened.Detail().find(c.reason), std::string::npos) << opened.Detail();
        std::string text;
        FormatErrorMessage(opened.Code(), text);
        EXPECT_EQ(text, "ERROR - Can not open communciation port.") << "the reason goes beside it";
        EXPECT_FALSE(comm.IsLibraryOpen());
    }
}

TEST_F(Transport, ALibraryReadThatFailsWithoutACountBringsNoBytes) {
    // Taken at its word, such a library hands over bytes that never came,
    // and a silent camera would seem to answer with whatever the buffer held
    // (code 20). Counted as nothing, the exchange fails with the purge's code
    // 3, as every failure on this path does.
    setenv("WXLM_SIM_STALE_COUNT", "1", 1);
    sim::CameraConfig config;
    config.faults = "silent";
    auto link = SimLink::Make(LinkKind::kLibrary, config);
    CCamera camera;
    camera.SetTimeBase(TestTime());
    ASSERT_TRUE(link->Open(camera).Ok());
    EXPECT_EQ(camera.DeliverMessage("01FF8104000000").Code(), kErrPortNotOpen);
    unsetenv("WXLM_SIM_STALE_COUNT");
}

// A library that reports bytes it never filled, or more than it was asked
// for, is taken at no more than it could have done: only what it reports,
// never beyond the count asked for, reaches the protocol and the trace, and
// a byte it left alone is a 0, never what the memory held before.
TEST_F(Transport, ALibraryIsTakenOnlyAtTheBytesItCouldHaveFilled) {
    struct Case {
        const char* readCount;
        ErrorCode result;            // of delivering a message
        std::vector<uint8_t> first;  // the first transfer traced as received
    };
    const Case cases[] = {
        // The ENQ's answer is a 0 that never came: not an ACK.
        {"hollow", kErrUnexpected, {0x00}},
        // Nothing of such a call is used or traced, and the exchange fails
        // with a code of its own rather than the purge's 3.
        {"over", kErrIo, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readCount);
        setenv("WXLM_SIM_READ_COUNT", c.readCount, 1);
        std::vector<std::vector<uint8_t>> received;
        auto link = SimLink::Make(LinkKind::kLibrary, sim::CameraConfig{});
        CCamera camera;
        camera.SetTraceSink([&](CComm::TraceDirection direction, const uint8_t* data, int count) {
            if (direction == CComm::TraceDirection::kReceived) {
                received.emplace_back(data, data + count);
            }
        });
        camera.SetTimeBase(TestTime());
        ASSERT_TRUE(link->Open(camera).Ok());
        EXPECT_EQ(camera.DeliverMessage("01FF8104000000").Code(), c.result);
        EXPECT_EQ(received.empty() ? std::vector<uint8_t>{} : received.front(), c.first);

        // The library's own read, into a buffer that held something before.
        CClSerialLibrary library;
        const auto loaded = library.Load(SimLibraryPath());
        ASSERT_TRUE(loaded) << loaded.Error();
        library.Init();
        std::vector<uint8_t> buffer(8, 0xAA);
        const std::optional<uint32_t> got = library.Read(buffer.data(), 4, 10);
        if (std::string(c.readCount) == "hollow") {
            EXPECT_EQ(got, std::optional<uint32_t>(4));
            EXPECT_EQ(buffer, (std::vector<uint8_t>{0, 0, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA}));
        } else {
            EXPECT_EQ(got, std::nullopt);
            EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 4, buffer.end()),
                      std::vector<uint8_t>(4, 0xAA))
                << "nothing beyond the count asked for";
        }
        camera.SetTraceSink(nullptr);
    }
    unsetenv("WXLM_SIM_READ_COUNT");
}

TEST_F(Transport, BoardStateIsReportedButTheOpenSucceeds) {
    struct Case {
        const char* init;
        const char* text;
        const char* caption;
        bool open;
    };
    const Case cases[] = {
        {"-3", "Board Open Error", "Error", false},
        {"2", "Board Open Warning", "Warning", true},
        {"0", "", "", true},
    };
    for (const Case& c : cases) {
        std::string text, caption;
        setenv("WXLM_SIM_INIT_RESULT", c.init, 1);
        setenv("WXLM_SIM_FAULTS", "", 1);
        {
            CComm comm;
            comm.SetNoticeSink([&](CComm::NoticeKind, const char* t, const char* cap) {
                text = t;
                caption = cap;
            });
            comm.SetTimeBase(TestTime());
            EXPECT_TRUE(comm.OpenLibrary(SimLibraryPath()).Ok());
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(caption, c.caption);
            EXPECT_EQ(comm.IsLibraryOpen(), c.open);
        }
    }
    unsetenv("WXLM_SIM_INIT_RESULT");
}

// What the process holds: open descriptors and the bytes it allocated.
struct Holdings {
    int descriptors = 0;
    size_t allocated = 0;
};

Holdings Now() {
    Holdings h;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) {
            ++h.descriptors;
        }
        closedir(dir);
    }
    h.allocated = mallinfo2().uordblks;
    return h;
}

// A watch over a library opens and closes it at every read: a long run must
// hold no more at its end than after its first read.
TEST_F(Transport, OpeningALibraryAgainAndAgainHoldsNothingMore) {
    setenv("WXLM_SIM_FAULTS", "", 1);
    CComm comm;
    comm.SetTimeBase(TestTime());
    ASSERT_TRUE(comm.OpenLibrary(SimLibraryPath()).Ok());
    comm.Close();
    const Holdings before = Now();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(comm.OpenLibrary(SimLibraryPath()).Ok());
        comm.Close();
    }
    const Holdings after = Now();
    EXPECT_EQ(after.descriptors, before.descriptors);
#if !defined(__SANITIZE_ADDRESS__)
    // The allocator's own count (a sanitizer keeps its own books). A byte
    // kept an open would be 1000 bytes here.
    EXPECT_LT(after.allocated, before.allocated + 1000) << before.allocated;
#endif
}

TEST_F(Transport, LibraryThatReturnsEarlyIsAskedAgain) {
    // Some boards' libraries return at once with whatever has arrived; the
    // transport keeps asking until the bytes are there.
    setenv("WXLM_SIM_SHORT_READS", "1", 1);
    sim::CameraConfig config;
    config.baud = 38400;  // replies trickle in
    auto link = SimLink::Make(LinkKind::kLibrary, config);
    CCamera camera;
    camera.SetTimeBase(TestTime());
    ASSERT_TRUE(link->Open(camera).Ok());
    const CResult<std::string> reply = camera.Transact("01FF8117000000");
    ASSERT_TRUE(reply.Ok());
    EXPECT_EQ(reply.Value(), "800000");
    unsetenv("WXLM_SIM_SHORT_READS");
}

}  // namespace
