// wxlm-cli reaching cameras whose serial ports a server offers over the
// network, as Debian's ser2net does on a headless PC beside the machine:
// in Telnet with the COM-port option (the program sets the speed) and in
// raw TCP (the server's speed), and a server that goes away and comes back.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "ser2net_server.h"
#include "sim/pty_camera.h"

using clitest::Cli;
using clitest::Result;

namespace {

class Network : public Cli {
protected:
    void Serve(int baud) {
        sim::CameraConfig config;
        config.baud = baud;
        // Bytes at another speed are noise to it, as to a real camera.
        config.speedMustMatch = true;
        m_camera = std::make_unique<sim::PtyCamera>(config);
        ASSERT_TRUE(Ser2netServer::Installed()) << "ser2net is missing: run scripts/install-deps";
        m_server =
            std::make_unique<Ser2netServer>(m_camera->SlavePath(), std::to_string(baud) + "n81");
        ASSERT_TRUE(m_server->Start()) << m_server->Error();
    }

    // ser2net serves one device on two ports, and a connection to the other
    // port within about 0.1 s of the last one closing reaches no device;
    // operators use one of them, the tests take turns.
    static void BetweenPorts() { usleep(300000); }

    std::unique_ptr<sim::PtyCamera> m_camera;
    std::unique_ptr<Ser2netServer> m_server;
};

TEST_F(Network, ReadSetAndWriteAllGoThroughBothKindsOfServer) {
    // The fastest line the cameras run: the test is about the path, not
    // the line's time.
    Serve(38400);
    struct Case {
        std::string port;
        std::string gamma;
    };
    const Case cases[] = {{m_server->Rfc2217Name(), "61"}, {m_server->RawName(), "62"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const auto run = [this, &c](std::vector<std::string> args) {
            args.insert(args.begin(), {"--port", c.port, "--baud", "38400"});
            return Run(std::move(args));
        };
        BetweenPorts();
        const Result direct = Run({"--port", m_camera->SlavePath(), "--baud", "38400", "read-all"});
        ASSERT_EQ(direct.status, 0) << direct.err;
        const Result read = run({"read-all"});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, direct.out);

        EXPECT_EQ(run({"set", "GAMMA LEVEL", c.gamma}).status, 0);
        EXPECT_EQ(run({"get", "GAMMA LEVEL"}).out, c.gamma + "\n");

        // The set read back through the network goes back in through it.
        ASSERT_EQ(run({"read-all", "-o", File("set.wx")}).status, 0);
        ASSERT_EQ(run({"set", "GAMMA LEVEL", "3"}).status, 0);
        const Result written = run({"write-all", File("set.wx")});
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(
            Run({"--port", m_camera->SlavePath(), "--baud", "38400", "get", "GAMMA LEVEL"}).out,
            c.gamma + "\n");
    }
}

// Over Telnet's COM-port option the program sets the server's port to each
// speed in turn and finds the one the camera runs at; over raw TCP the
// speed is the server's, so one try tells, and the speed shows as "-".
TEST_F(Network, DetectScansSpeedsOnlyWhereItSetsThem) {
    Serve(38400);
    const Result rfc = Run({"--port", m_server->Rfc2217Name(), "detect"});
    EXPECT_EQ(rfc.status, 0) << rfc.err;
    EXPECT_EQ(rfc.out,
              m_server->Rfc2217Name() + "\t" + m_server->Rfc2217Name() + "\t38400\tWX-LM730PCL\n");

    BetweenPorts();
    const Result raw = Run({"--port", m_server->RawName(), "detect", "--json"});
    EXPECT_EQ(raw.status, 0) << raw.err;
    EXPECT_NE(raw.out.find("\"baud\": null"), std::string::npos) << raw.out;
    const Result rawText = Run({"--port", m_server->RawName(), "detect"});
    EXPECT_EQ(rawText.out, m_server->RawName() + "\t" + m_server->RawName() + "\t-\tWX-LM730PCL\n");
}

TEST_F(Network, AServerThatGoesAwayIsNamedAndTheNextCommandFindsItBack) {
    Serve(9600);
    const std::string port = m_server->Rfc2217Name();
    // Stopped in the middle of a read of all settings (2.5 s of line at
    // 9600 baud): the read ends at once and says why.
    const std::string out = File("out"), err = File("err");
    ChildProcess cli = clitest::StartCli({"--port", port, "read-all"}, ChildStream::File(out),
                                         ChildStream::File(err));
    ASSERT_TRUE(cli.Started()) << cli.Error();
    usleep(500000);
    m_server->Stop();
    const ChildEnd end = cli.Wait();
    ASSERT_TRUE(end.ended);
    EXPECT_TRUE(end.signal == 0 && end.code != 0);
    EXPECT_NE(clitest::Slurp(err).find("wxlm-cli: the server closed the connection"),
              std::string::npos)
        << clitest::Slurp(err);

    // While it is away, a connection is refused in so many words.
    const Result away = Run({"--port", port, "get", "GAMMA LEVEL"});
    EXPECT_NE(away.status, 0);
    EXPECT_EQ(away.err,
              "wxlm-cli: ERROR - Can not open communciation port.\nwxlm-cli: "
              "connection refused by " +
                  port.substr(std::string("rfc2217://").size()) + "\n");

    ASSERT_TRUE(m_server->Start()) << m_server->Error();
    const Result back = Run({"--port", port, "read-all"});
    EXPECT_EQ(back.status, 0) << back.err;

    // A COM number mapped to the network port is that port.
    setenv("WXLM_COM5", port.c_str(), 1);
    const Result mapped = Run({"--com", "5", "get", "GAMMA LEVEL"});
    unsetenv("WXLM_COM5");
    EXPECT_EQ(mapped.out, "128\n") << mapped.err;
}

}  // namespace
