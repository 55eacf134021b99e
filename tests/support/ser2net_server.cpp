#include "ser2net_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

namespace {

constexpr const char* kProgram = "/usr/sbin/ser2net";

// A loopback port nobody listens on now. Both of a server's ports are held
// at once while they are picked, so they differ.
uint16_t FreePort(int& holder) {
    holder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (holder < 0 || bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(holder, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        return 0;
    }
    return ntohs(a.sin_port);
}

// Whether the kernel lists a socket listening on 127.0.0.1:port: looked up
// in /proc rather than by connecting, which would start a session on the
// device.
bool Listening(uint16_t port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (local == wanted && state == "0A") {
            return true;
        }
    }
    return false;
}

}  // namespace

Ser2netServer::Ser2netServer(std::string devicePath, std::string speed)
    : m_device(std::move(devicePath)), m_speed(std::move(speed)) {
    std::string pattern = "/tmp/wxlm-ser2net-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        m_dir = pattern;
    }
    int raw = -1, rfc = -1;
    m_rawPort = FreePort(raw);
    m_rfcPort = FreePort(rfc);
    ::close(raw);
    ::close(rfc);
}

Ser2netServer::~Ser2netServer() {
    Stop();
    if (!m_dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
}

bool Ser2netServer::Installed() {
    return access(kProgram, X_OK) == 0;
}

std::string Ser2netServer::RawName() const {
    return "tcp://127.0.0.1:" + std::to_string(m_rawPort);
}

std::string Ser2netServer::Rfc2217Name() const {
    return "rfc2217://127.0.0.1:" + std::to_string(m_rfcPort);
}

std::string Ser2netServer::Output() const {
    std::ifstream in(m_dir + "/output", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Ser2netServer::Start() {
    m_error.clear();
    if (Running()) {
        return true;
    }
    if (!Installed()) {
        m_error = std::string(kProgram) + " is missing: run scripts/install-deps";
        return false;
    }
    if (m_dir.empty() || m_rawPort == 0 || m_rfcPort == 0) {
        m_error = "no scratch folder or no free loopback port for ser2net";
        return false;
    }
    // ser2net 4's YAML: an accepter is a gensio stack read from the left,
    // "telnet(rfc2217)" over "tcp" for the port that takes line settings.
    // "local" ignores the modem lines, which a pseudo-terminal does not
    // have.
    const std::string connector = "serialdev," + m_device + "," + m_speed + ",local";
    // ser2net's default holds what the device sends for two characters'
    // time (at least 1 ms) to gather more; a camera's short replies would
    // arrive that much late, so it is off.
    const std::string options = "  options:\n    chardelay: false\n";
    // And its TCP sends each small piece at once rather than holding the
    // next until the last is acknowledged: a reply's bytes come in pieces.
    // This is the configuration the README recommends.
    const std::string config = m_dir + "/ser2net.yaml";
    std::ofstream(config) << "%YAML 1.1\n---\n"
                          << "connection: &raw\n"
                          << "  accepter: tcp(nodelay),127.0.0.1," << m_rawPort << "\n"
                          << "  connector: " << connector << "\n"
                          << options << "connection: &rfc2217\n"
                          << "  accepter: telnet(rfc2217),tcp(nodelay),127.0.0.1," << m_rfcPort
                          << "\n"
                          << "  connector: " << connector << "\n"
                          << options;
    const std::string output = m_dir + "/output";
    const std::string pidFile = m_dir + "/ser2net.pid";

    // -n stays in the foreground, so the test owns the process; -u leaves
    // out UUCP locks, which need a lock folder a test may not write.
    ChildSetup setup;
    setup.out = ChildStream::AppendTo(output);
    setup.err = ChildStream::AppendTo(output);
    m_process = ChildProcess({kProgram, "-n", "-u", "-c", config, "-P", pidFile}, setup);
    if (!m_process.Started()) {
        m_error = m_process.Error();
        return false;
    }

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(Listening(m_rawPort) && Listening(m_rfcPort))) {
        if (m_process.Ended()) {
            m_process = ChildProcess();
            m_error = "ser2net ended at start: " + Output();
            return false;
        }
        if (std::chrono::steady_clock::now() > end) {
            Stop();
            m_error = "ser2net did not listen within 5 s: " + Output();
            return false;
        }
        // ser2net says nothing when it is ready; its sockets are all
        // there is to watch.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void Ser2netServer::Stop() {
    if (!Running()) {
        return;
    }
    m_process.Signal(SIGTERM);
    // ser2net ends at once on SIGTERM; one that hangs is killed (when the
    // process object goes) rather than left to hang the test.
    m_process.Wait(5);
    m_process = ChildProcess();
}
