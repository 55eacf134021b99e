#include "platform/network_port.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "network_exchange.h"

using platform::Deadline;
using platform::NetworkPort;
using platform::OpenFailure;
using platform::SerialDevice;
using platform::StopRequest;
using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

namespace {

constexpr uint8_t SE = 240, SB = 250, WILL = 251, WONT = 252, DO = 253, DONT = 254, IAC = 255;

TEST(NetworkPortName, ParsesTheThreeSchemesAndExplainsBadNames) {
    struct Case {
        const char* text;
        bool good;
        NetworkPort::Kind kind;
        const char* host;
        uint16_t port;
        const char* reasonPart;
    };
    const auto rfc = NetworkPort::Kind::kRfc2217;
    const auto raw = NetworkPort::Kind::kRawTcp;
    const Case cases[] = {
        {"rfc2217://camera-room:2217", true, rfc, "camera-room", 2217, ""},
        {"RFC2217://10.0.0.7:4001", true, rfc, "10.0.0.7", 4001, ""},
        {"tcp://localhost:1", true, raw, "localhost", 1, ""},
        {"Socket://127.0.0.1:65535", true, raw, "127.0.0.1", 65535, ""},
        {"rfc2217://[::1]:7000", true, rfc, "::1", 7000, ""},
        {"tcp://[fe80::1%eth0]:23", true, raw, "fe80::1%eth0", 23, ""},
        {"rfc2217://camera-room", false, rfc, "", 0, "no port"},
        {"rfc2217://camera-room:", false, rfc, "", 0, "no port"},
        {"tcp://[::1]", false, raw, "", 0, "no port"},
        {"tcp://:4000", false, raw, "", 0, "no host"},
        {"tcp://[]:4000", false, raw, "", 0, "no host"},
        {"tcp://host:0", false, raw, "", 0, "between 1 and 65535"},
        {"tcp://host:65536", false, raw, "", 0, "between 1 and 65535"},
        {"tcp://host:99999999999999999999", false, raw, "", 0, "between 1 and 65535"},
        {"tcp://host:23a", false, raw, "", 0, "not a number"},
        {"tcp://host:-5", false, raw, "", 0, "not a number"},
        {"tcp://::1:4000", false, raw, "", 0, "in brackets"},
        {"tcp://[::1:4000", false, raw, "", 0, "closing bracket"},
        {"/dev/ttyUSB0", false, raw, "", 0, "not a network port"},
        {"telnet://host:23", false, raw, "", 0, "not a network port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto address = NetworkPort::Parse(c.text);
        ASSERT_EQ(address.Ok(), c.good) << (address ? std::string() : address.Error());
        EXPECT_EQ(NetworkPort::IsNetworkName(c.text),
                  std::string(c.reasonPart).find("not a network") == std::string::npos);
        if (c.good) {
            EXPECT_EQ(address.Value().kind, c.kind);
            EXPECT_EQ(address.Value().host, c.host);
            EXPECT_EQ(address.Value().port, c.port);
        } else {
            EXPECT_NE(address.Error().find(c.reasonPart), std::string::npos) << address.Error();
        }
    }
    EXPECT_EQ(NetworkPort::Parse("rfc2217://[::1]:7000").Value().Text(), "[::1]:7000");
    EXPECT_EQ(NetworkPort::Parse("tcp://cam:23").Value().Text(), "cam:23");
}

// A socket bound to a loopback port; listening when asked.
class LoopbackSocket {
public:
    explicit LoopbackSocket(int backlog = -1) {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &size);
        m_port = ntohs(a.sin_port);
        if (backlog >= 0) {
            listen(m_fd, backlog);
        }
    }
    ~LoopbackSocket() { ::close(m_fd); }
    int Fd() const { return m_fd; }
    uint16_t Port() const { return m_port; }
    NetworkPort::Address Address(NetworkPort::Kind kind) const {
        return {kind, "127.0.0.1", m_port};
    }

private:
    int m_fd;
    uint16_t m_port;
};

// Connects a socket of its own to port without waiting; true when the
// connection is still in progress after a moment, that is when the server's
// queue no longer takes it.
bool ConnectionHangs(uint16_t port, std::vector<int>& fds) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    fds.push_back(fd);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, 100) == 0;
}

TEST(NetworkPortOpen, SaysWhyAConnectionFailed) {
    NetworkPort port;
    {
        // Bound but not listening: the kernel refuses at once.
        LoopbackSocket closed;
        const auto refused =
            port.Open(closed.Address(NetworkPort::Kind::kRawTcp), Deadline(milliseconds(2000)));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.Error(),
                  (OpenFailure{OpenFailure::Kind::kRefused, "connection refused by 127.0.0.1:" +
                                                                std::to_string(closed.Port())}));
        EXPECT_FALSE(port.IsOpen());
    }
    const auto unknown = port.Open({NetworkPort::Kind::kRfc2217, "no-such-host.invalid", 2217},
                                   Deadline(milliseconds(2000)));
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.Error().text.rfind("no-such-host.invalid: ", 0), 0u) << unknown.Error().text;

    // A server whose queue is full lets a new connection's handshake go
    // unanswered, as a host that is down does.
    LoopbackSocket full(0);
    std::vector<int> fillers;
    for (int i = 0; i < 8 && !ConnectionHangs(full.Port(), fillers); ++i) {
    }
    const auto silent =
        port.Open(full.Address(NetworkPort::Kind::kRfc2217), Deadline::Unscaled(milliseconds(250)));
    ASSERT_FALSE(silent);
    EXPECT_EQ(silent.Error(), (OpenFailure{OpenFailure::Kind::kRefused,
                                           "no answer from 127.0.0.1:" +
                                               std::to_string(full.Port()) + " within 0.25 s"}));

    StopRequest stop;
    stop.Request();
    const auto stopped =
        port.Open(full.Address(NetworkPort::Kind::kRfc2217), Deadline(milliseconds(60000)), &stop);
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.Error().kind, OpenFailure::Kind::kStopped);
    for (const int fd : fillers) {
        ::close(fd);
    }
}

// The server's side of one connection, driven by the test itself.
class NetworkPortTest : public ::testing::Test {
protected:
    void Connect(NetworkPort::Kind kind) {
        const auto opened = m_port.Open(m_listener.Address(kind), Deadline(milliseconds(5000)));
        ASSERT_TRUE(opened) << opened.Error().text;
        m_peer = accept(m_listener.Fd(), nullptr, nullptr);
        ASSERT_GE(m_peer, 0);
    }
    void TearDown() override {
        if (m_peer >= 0) {
            ::close(m_peer);
        }
    }
    // Opens over RFC 2217 and plays a server that agrees to everything
    // asked: takes the client's requests and acknowledges them.
    void ConnectTelnet() {
        Connect(NetworkPort::Kind::kRfc2217);
        Receive(15);
        Send({IAC, DO, 44, IAC, DO, 0, IAC, WILL, 0, IAC, DO, 3, IAC, WILL, 3});
        // The masks the client sends once the option is agreed.
        Send({'.'});
        ReadLine(1);
        EXPECT_EQ(Receive(14),
                  (Bytes{IAC, SB, 44, 10, 0x1E, IAC, SE, IAC, SB, 44, 11, 0, IAC, SE}));
    }
    void Send(const Bytes& bytes) {
        ASSERT_EQ(send(m_peer, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Exactly count bytes from the client (less when it goes quiet).
    Bytes Receive(size_t count) { return nettest::ReadFarSide(m_peer, count); }
    // The line's bytes as the client reads them, count of them at most.
    Bytes ReadLine(size_t count) { return nettest::ReadPort(m_port, count); }
    // What the client sent until the marker byte it writes now: proves
    // nothing else was sent before it.
    Bytes ReceiveUntilMarker() {
        const uint8_t marker = '#';
        EXPECT_EQ(m_port.Write(&marker, 1, Deadline(milliseconds(5000))), 1);
        Bytes bytes;
        while (bytes.empty() || bytes.back() != marker) {
            const Bytes more = Receive(1);
            if (more.empty()) {
                break;
            }
            bytes.push_back(more[0]);
        }
        if (!bytes.empty()) {
            bytes.pop_back();
        }
        return bytes;
    }

    // What the client sent until a '#' of its own (written by the test
    // meanwhile), without the '#'.
    Bytes ReceiveUntilMarkerByte() {
        Bytes bytes;
        uint8_t buffer[65536];
        for (;;) {
            pollfd p{m_peer, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) {
                return bytes;
            }
            const ssize_t n = recv(m_peer, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return bytes;
            }
            bytes.insert(bytes.end(), buffer, buffer + n);
            if (bytes.back() == '#') {
                bytes.pop_back();
                return bytes;
            }
        }
    }

    LoopbackSocket m_listener{4};
    NetworkPort m_port;
    int m_peer = -1;
};

TEST_F(NetworkPortTest, TelnetAsksForItsOptionsAndAnswersOffersOnce) {
    Connect(NetworkPort::Kind::kRfc2217);
    EXPECT_EQ(Receive(15),
              (Bytes{IAC, WILL, 44, IAC, WILL, 0, IAC, DO, 0, IAC, WILL, 3, IAC, DO, 3}));
    // Acknowledgements of ours (no answer), offers we refuse (ECHO, STATUS,
    // TERMINAL-TYPE), and an option repeated once agreed (no answer).
    Send({IAC, DO, 44, IAC, WILL, 0, IAC, DO, 0,  IAC, WILL, 3, IAC, DO,   3, IAC, WILL, 1,
          IAC, DO, 1,  IAC, WILL, 5, IAC, DO, 24, IAC, WILL, 0, IAC, DONT, 1, 'o', 'k'});
    EXPECT_EQ(ReadLine(2), (Bytes{'o', 'k'}));
    EXPECT_EQ(ReceiveUntilMarker(),
              (Bytes{IAC, SB,   44, 10,  0x1E, IAC, SE,  IAC,  SB, 44,  11,   0, IAC, SE,  //
                     IAC, DONT, 1,  IAC, WONT, 1,   IAC, DONT, 5,  IAC, WONT, 24}));

    // A server that takes back an agreed option is acknowledged once.
    Send({IAC, WONT, 3, IAC, WONT, 3, '!'});
    EXPECT_EQ(ReadLine(1), (Bytes{'!'}));
    EXPECT_EQ(ReceiveUntilMarker(), (Bytes{IAC, DONT, 3}));
}

TEST_F(NetworkPortTest, DataBytes0xFFAreEscapedOnlyOverTelnet) {
    const Bytes data{'A', 0xFF, 0x0D, 0x00, 0xFF, 'B'};
    for (const auto kind : {NetworkPort::Kind::kRfc2217, NetworkPort::Kind::kRawTcp}) {
        const bool telnet = kind == NetworkPort::Kind::kRfc2217;
        SCOPED_TRACE(telnet ? "telnet" : "raw");
        if (telnet) {
            ConnectTelnet();
        } else {
            ::close(m_peer);
            Connect(kind);
        }
        const Bytes wire = telnet ? Bytes{'A', 0xFF, 0xFF, 0x0D, 0x00, 0xFF, 0xFF, 'B'} : data;
        EXPECT_EQ(
            m_port.Write(data.data(), static_cast<int>(data.size()), Deadline(milliseconds(5000))),
            static_cast<int>(data.size()));
        EXPECT_EQ(Receive(wire.size()), wire);
        Send(wire);
        EXPECT_EQ(ReadLine(data.size()), data);
    }
}

// A server that stops reading fills the socket: the write ends short at its
// deadline, an escape it cut in two still goes out whole, and a stop ends a
// write that cannot start.
TEST_F(NetworkPortTest, AWriteCutShortKeepsTheStreamWhole) {
    const int small = 4096;
    setsockopt(m_listener.Fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ConnectTelnet();
    // The kernel takes what fits in even chunks: the one plain byte first
    // makes the cut fall inside an escape.
    Bytes data(4 << 20, IAC);
    data[0] = 'A';
    const NetworkPort::Moved cut =
        m_port.Write(data.data(), static_cast<int>(data.size()), Deadline(milliseconds(200)));
    ASSERT_TRUE(cut);
    int count = cut.Value();
    ASSERT_GT(count, 0);
    ASSERT_LT(count, static_cast<int>(data.size()));

    // The kernel may still make room for a byte or two as it settles; a
    // byte that finds room is written, as a stop ends only a wait.
    StopRequest stop;
    stop.Request();
    NetworkPort::Moved result = 1;
    for (int i = 0; i < 100000 && result == 1; ++i) {
        result = m_port.Write(data.data() + 1, 1, Deadline(milliseconds(60000)), &stop);
        count += result == 1 ? 1 : 0;
    }
    EXPECT_EQ(result, NetworkPort::Fault::kStopped);

    // Every byte counted as written arrives, each IAC doubled, and nothing
    // more.
    std::thread reader([&] {
        const Bytes wire = ReceiveUntilMarkerByte();
        ASSERT_FALSE(wire.empty());
        EXPECT_EQ(wire[0], 'A');
        EXPECT_EQ(wire.size(), 1 + 2 * static_cast<size_t>(count - 1));
        EXPECT_EQ(std::count(wire.begin() + 1, wire.end(), IAC),
                  static_cast<long>(wire.size() - 1));
    });
    const uint8_t marker = '#';
    EXPECT_EQ(m_port.Write(&marker, 1, Deadline(milliseconds(60000))), 1);
    reader.join();
}

TEST_F(NetworkPortTest, CarriageReturnTravelsWithNulWhenBinaryIsRefused) {
    Connect(NetworkPort::Kind::kRfc2217);
    Receive(15);
    Send({IAC, DONT, 0, IAC, WONT, 0, 'a', '\r', 0, 'b', '\r', '\n'});
    EXPECT_EQ(ReadLine(5), (Bytes{'a', '\r', 'b', '\r', '\n'}));
    const Bytes data{'\r', 'x'};
    EXPECT_EQ(m_port.Write(data.data(), 2, Deadline(milliseconds(5000))), 2);
    EXPECT_EQ(ReceiveUntilMarker(), (Bytes{'\r', 0, 'x'}));
}

TEST_F(NetworkPortTest, ConfigureSendsTheLineSettingsAndChecksTheAnswers) {
    struct Case {
        SerialDevice::LineSettings settings;
        Bytes baud;
        uint8_t dataSize, parity, stopSize;
    };
    const Case cases[] = {
        {{9600, 8, 0, 0}, {0x00, 0x00, 0x25, 0x80}, 8, 1, 1},
        {{38400, 7, 2, 2}, {0x00, 0x00, 0x96, 0x00}, 7, 3, 2},
        {{115200, 8, 1, 1}, {0x00, 0x01, 0xC2, 0x00}, 8, 2, 3},
        {{300, 5, 0, 3}, {0x00, 0x00, 0x01, 0x2C}, 5, 4, 1},
        {{65535, 6, 0, 4}, {0x00, 0x00, 0xFF, 0xFF}, 6, 5, 1},
    };
    ConnectTelnet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.baud);
        auto done = std::async(std::launch::async, [&] { return m_port.Configure(c.settings); });
        Bytes expected{IAC, SB, 44, 1};
        for (const uint8_t b : c.baud) {
            expected.push_back(b);
            if (b == IAC) {
                expected.push_back(IAC);
            }
        }
        const Bytes tail{IAC, SE, IAC, SB, 44, 2, c.dataSize, IAC, SE, IAC, SB, 44, 3, c.parity,
                         IAC, SE, IAC, SB, 44, 4, c.stopSize, IAC, SE,
                         // no flow control, DTR on, RTS on
                         IAC, SB, 44, 5, 1, IAC, SE, IAC, SB, 44, 5, 8, IAC, SE, IAC, SB, 44, 5, 11,
                         IAC, SE};
        expected.insert(expected.end(), tail.begin(), tail.end());
        const Bytes request = Receive(expected.size());
        EXPECT_EQ(request, expected);
        // The server echoes each request with its code plus 100.
        Bytes answer = request;
        for (size_t i = 3; i + 1 < answer.size(); ++i) {
            if (answer[i - 3] == IAC && answer[i - 2] == SB && answer[i - 1] == 44) {
                answer[i] = static_cast<uint8_t>(answer[i] + 100);
            }
        }
        Send(answer);
        EXPECT_TRUE(done.get());
    }

    // A server that keeps another speed refuses the one asked for.
    auto refused = std::async(std::launch::async, [&] {
        return m_port.Configure({19200, 8, 0, 0});
    });
    Receive(4 + 4 + 2 + 6 * 7);
    Send({IAC, SB, 44,  101, 0, 0,   0x25, 0x80, IAC, SE, IAC, SB, 44,  102, 8,   IAC, SE,  //
          IAC, SB, 44,  103, 1, IAC, SE,   IAC,  SB,  44, 104, 1,  IAC, SE,                 //
          IAC, SB, 44,  105, 1, IAC, SE,   IAC,  SB,  44, 105, 8,  IAC, SE,  IAC, SB,  44,
          105, 11, IAC, SE});
    EXPECT_FALSE(refused.get());

    // Settings no serial port has are not sent at all.
    EXPECT_FALSE(m_port.Configure({9600, 9, 0, 0}));
    EXPECT_FALSE(m_port.Configure({9600, 8, 3, 0}));
    EXPECT_FALSE(m_port.Configure({9600, 8, 0, 5}));
    EXPECT_EQ(ReceiveUntilMarker(), Bytes{});

    // Nor does a server that never answers leave Configure waiting.
    EXPECT_FALSE(m_port.Configure({9600, 8, 0, 0}));
}

TEST_F(NetworkPortTest, PurgeAsksTheServerAndDropsWhatWaitsHere) {
    ConnectTelnet();
    struct Case {
        bool receive, transmit;
        uint8_t code;
    };
    for (const Case c : {Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 3}}) {
        Send({'o', 'l', 'd'});
        ASSERT_EQ(m_port.WaitReadable(Deadline(milliseconds(5000))), NetworkPort::Wait::kReady);
        EXPECT_TRUE(m_port.Purge(c.receive, c.transmit));
        EXPECT_EQ(ReceiveUntilMarker(), (Bytes{IAC, SB, 44, 12, c.code, IAC, SE}));
        uint8_t buffer[8];
        if (c.receive) {
            EXPECT_EQ(m_port.ReadAvailable(buffer, sizeof buffer), 0);
        } else {
            EXPECT_EQ(ReadLine(3), (Bytes{'o', 'l', 'd'}));
        }
    }

    ::close(m_peer);
    Connect(NetworkPort::Kind::kRawTcp);
    Send({'o', 'l', 'd'});
    ASSERT_EQ(m_port.WaitReadable(Deadline(milliseconds(5000))), NetworkPort::Wait::kReady);
    EXPECT_TRUE(m_port.Purge(true, true));
    Send({'n', 'e', 'w'});
    EXPECT_EQ(ReadLine(3), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(ReceiveUntilMarker(), Bytes{});
}

TEST_F(NetworkPortTest, LineStateNoticesBecomeErrorFlags) {
    struct Case {
        uint8_t lineState;
        uint32_t flags;
    };
    const Case cases[] = {
        {0x02, platform::kCeOverrun},
        {0x04, platform::kCeRxParity},
        {0x08, platform::kCeFrame},
        {0x10, platform::kCeBreak},
        {0x1E,
         platform::kCeOverrun | platform::kCeRxParity | platform::kCeFrame | platform::kCeBreak},
        // Data ready, transmit holding empty and the like are no errors.
        {0x61, 0},
    };
    ConnectTelnet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineState);
        Send({IAC, SB, 44, 106, c.lineState, IAC, SE, 'x'});
        EXPECT_EQ(ReadLine(1), Bytes{'x'});
        EXPECT_EQ(m_port.TakeErrorFlags(), c.flags);
    }
    EXPECT_EQ(m_port.TakeErrorFlags(), 0u);
}

TEST_F(NetworkPortTest, ACommandSplitAcrossReadsIsPiecedTogether) {
    ConnectTelnet();
    const Bytes pieces[] = {
        {'a', IAC}, {SB, 44, 106}, {0x08, IAC}, {SE, 'b', IAC}, {IAC, 'c', IAC, DO}, {1},
    };
    Bytes line;
    for (const Bytes& piece : pieces) {
        Send(piece);
        // A piece that is all negotiation is no data: the wait goes on to
        // its end.
        if (m_port.WaitReadable(Deadline(milliseconds(200))) == NetworkPort::Wait::kReady) {
            uint8_t buffer[16];
            const NetworkPort::Moved n = m_port.ReadAvailable(buffer, sizeof buffer);
            ASSERT_TRUE(n);
            line.insert(line.end(), buffer, buffer + n.Value());
        }
    }
    EXPECT_EQ(line, (Bytes{'a', 'b', IAC, 'c'}));
    EXPECT_EQ(m_port.TakeErrorFlags(), platform::kCeFrame);
    EXPECT_EQ(ReceiveUntilMarker(), (Bytes{IAC, WONT, 1}));
}

// A server that goes away with bytes of ours unread resets the connection
// rather than closing it: to the person that is the server going away too,
// told the same way, with the system's words beside it.
TEST_F(NetworkPortTest, AServerThatResetsTheConnectionIsToldAsClosed) {
    Connect(NetworkPort::Kind::kRawTcp);
    const uint8_t byte = 'x';
    ASSERT_EQ(m_port.Write(&byte, 1, Deadline(milliseconds(5000))), 1);
    pollfd arrived{m_peer, POLLIN, 0};
    ASSERT_EQ(poll(&arrived, 1, 5000), 1);  // it is there, and stays unread
    ::close(m_peer);
    m_peer = -1;
    EXPECT_EQ(m_port.WaitReadable(Deadline(milliseconds(5000))), NetworkPort::Wait::kFailed);
    EXPECT_EQ(m_port.LineError(), "the server closed the connection (Connection reset by peer)");
    EXPECT_EQ(m_port.TakeErrorFlags() & platform::kCeIoe, platform::kCeIoe);
}

TEST_F(NetworkPortTest, AServerThatClosesEndsTheLineAfterItsLastBytes) {
    for (const auto kind : {NetworkPort::Kind::kRfc2217, NetworkPort::Kind::kRawTcp}) {
        SCOPED_TRACE(kind == NetworkPort::Kind::kRawTcp ? "raw" : "telnet");
        Connect(kind);
        EXPECT_EQ(m_port.LineError(), "");
        // Unread bytes would make the close a reset.
        if (kind == NetworkPort::Kind::kRfc2217) {
            Receive(15);
        }
        Send({'b', 'y', 'e'});
        ::close(m_peer);
        m_peer = -1;
        EXPECT_EQ(ReadLine(3), (Bytes{'b', 'y', 'e'}));
        EXPECT_EQ(m_port.WaitReadable(Deadline(milliseconds(5000))), NetworkPort::Wait::kFailed);
        EXPECT_EQ(m_port.LineError(), "the server closed the connection");
        uint8_t buffer[4];
        EXPECT_EQ(m_port.ReadAvailable(buffer, sizeof buffer), NetworkPort::Fault::kFailed);
        EXPECT_EQ(m_port.TakeErrorFlags() & platform::kCeIoe, platform::kCeIoe);
        m_port.Close();
    }
}

TEST_F(NetworkPortTest, AStopEndsAWaitAtOnce) {
    Connect(NetworkPort::Kind::kRawTcp);
    StopRequest stop;
    // A wait under way when the stop comes, and one that starts after it.
    auto waiting = std::async(std::launch::async, [&] {
        return m_port.WaitReadable(Deadline(milliseconds(60000)), &stop);
    });
    stop.Request();
    EXPECT_EQ(waiting.get(), NetworkPort::Wait::kStopped);
    EXPECT_EQ(m_port.WaitReadable(Deadline(milliseconds(60000)), &stop),
              NetworkPort::Wait::kStopped);
}

}  // namespace
