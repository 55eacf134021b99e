// The network port against the real ser2net, serving a pseudo-terminal
// that the test holds the other end of.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "network_exchange.h"
#include "platform/network_port.h"
#include "ser2net_server.h"

using platform::Deadline;
using platform::NetworkPort;
using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

namespace {

class NetworkPortSer2netTest : public ::testing::TestWithParam<NetworkPort::Kind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Ser2netServer::Installed())
            << "ser2net is not installed: run scripts/install-deps";
        char name[64] = {};
        ASSERT_EQ(openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        // Raw both ways, as a camera's line is: the pseudo-terminal's line
        // discipline must neither echo nor translate.
        termios tio{};
        tcgetattr(m_slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
        m_server = std::make_unique<Ser2netServer>(name);
        ASSERT_TRUE(m_server->Start()) << m_server->Error();
    }
    void TearDown() override {
        m_port.Close();
        m_server.reset();
        ::close(m_master);
        ::close(m_slave);
    }
    bool Telnet() const { return GetParam() == NetworkPort::Kind::kRfc2217; }
    void Connect() {
        const auto address =
            NetworkPort::Parse(Telnet() ? m_server->Rfc2217Name() : m_server->RawName());
        ASSERT_TRUE(address) << address.Error();
        const auto opened = m_port.Open(address.Value(), Deadline(milliseconds(5000)));
        ASSERT_TRUE(opened) << opened.Error().text;
        ASSERT_TRUE(m_port.Configure({9600, 8, 0, 0}));
    }
    // What reaches the device's side, count bytes at most.
    Bytes ReadDevice(size_t count) { return nettest::ReadFarSide(m_master, count); }
    Bytes ReadLine(size_t count) { return nettest::ReadPort(m_port, count); }

    int m_master = -1;
    int m_slave = -1;
    std::unique_ptr<Ser2netServer> m_server;
    NetworkPort m_port;
};

TEST_P(NetworkPortSer2netTest, EveryByteValueCrossesBothWays) {
    Connect();
    Bytes all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<uint8_t>(i));
    }
    all.insert(all.end(), {0xFF, 0xFF, 0x0D, 0x00, 0x0D, 0x0A});
    EXPECT_EQ(m_port.Write(all.data(), static_cast<int>(all.size()), Deadline(milliseconds(5000))),
              static_cast<int>(all.size()));
    EXPECT_EQ(ReadDevice(all.size()), all);
    ASSERT_EQ(write(m_master, all.data(), all.size()), static_cast<ssize_t>(all.size()));
    EXPECT_EQ(ReadLine(all.size()), all);
}

TEST_P(NetworkPortSer2netTest, AStoppedServerEndsTheLine) {
    Connect();
    m_server->Stop();
    EXPECT_EQ(m_port.WaitReadable(Deadline(milliseconds(5000))), NetworkPort::Wait::kFailed);
    EXPECT_EQ(m_port.LineError(), "the server closed the connection");
    EXPECT_NE(m_port.TakeErrorFlags() & platform::kCeIoe, 0u);

    // Back on the same port, it takes a new connection.
    ASSERT_TRUE(m_server->Start()) << m_server->Error();
    Connect();
    const uint8_t byte = 0x5A;
    EXPECT_EQ(m_port.Write(&byte, 1, Deadline(milliseconds(5000))), 1);
    EXPECT_EQ(ReadDevice(1), Bytes{byte});
}

INSTANTIATE_TEST_SUITE_P(Kinds, NetworkPortSer2netTest,
                         ::testing::Values(NetworkPort::Kind::kRfc2217, NetworkPort::Kind::kRawTcp),
                         [](const auto& info) {
                             return info.param == NetworkPort::Kind::kRfc2217 ? "Rfc2217"
                                                                              : "RawTcp";
                         });

using NetworkPortSer2netSettingsTest = NetworkPortSer2netTest;

// ser2net sets the device the way it was asked. A pseudo-terminal keeps the
// speed, the stop bits and which parity, but Linux holds its character size
// at 8 and its parity switched off whatever is set, so those two are seen
// only in ser2net's answers, which Configure checks.
TEST_P(NetworkPortSer2netSettingsTest, ConfigureSetsTheDevice) {
    Connect();
    struct Case {
        platform::SerialDevice::LineSettings settings;
        speed_t speed;
        bool odd;
        bool twoStops;
    };
    const Case cases[] = {
        {{38400, 8, 0, 0}, B38400, false, false},
        {{19200, 7, 2, 1}, B19200, true, true},
        {{9600, 8, 0, 2}, B9600, false, false},
        {{115200, 8, 2, 3}, B115200, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.baud);
        EXPECT_TRUE(m_port.Configure(c.settings));
        termios tio{};
        ASSERT_EQ(tcgetattr(m_slave, &tio), 0);
        EXPECT_EQ(cfgetospeed(&tio), c.speed);
        EXPECT_EQ((tio.c_cflag & PARODD) != 0, c.odd);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStops);
    }
}

INSTANTIATE_TEST_SUITE_P(Rfc2217, NetworkPortSer2netSettingsTest,
                         ::testing::Values(NetworkPort::Kind::kRfc2217));

}  // namespace
