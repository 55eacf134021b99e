#include "platform/network_port.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/room_wait.h"

namespace platform {

namespace {

// Telnet's commands (RFC 854) and the options we speak.
constexpr uint8_t kSe = 240;
constexpr uint8_t kSb = 250;
constexpr uint8_t kWill = 251;
constexpr uint8_t kWont = 252;
constexpr uint8_t kDo = 253;
constexpr uint8_t kDont = 254;
constexpr uint8_t kIac = 255;
constexpr uint8_t kOptBinary = 0;
constexpr uint8_t kOptSuppressGoAhead = 3;
constexpr uint8_t kOptComPort = 44;

// COM-PORT-OPTION's requests (RFC 2217); the server answers each with the
// code plus kServerCode.
constexpr uint8_t kSetBaudRate = 1;
constexpr uint8_t kSetDataSize = 2;
constexpr uint8_t kSetParity = 3;
constexpr uint8_t kSetStopSize = 4;
constexpr uint8_t kSetControl = 5;
constexpr uint8_t kNotifyLineState = 6;
constexpr uint8_t kSetLineStateMask = 10;
constexpr uint8_t kSetModemStateMask = 11;
constexpr uint8_t kPurgeData = 12;
constexpr uint8_t kServerCode = 100;

constexpr uint8_t kControlNoFlow = 1;
constexpr uint8_t kControlDtrOn = 8;
constexpr uint8_t kControlRtsOn = 11;

// Line-state bits.
constexpr uint8_t kLineOverrun = 0x02;
constexpr uint8_t kLineParity = 0x04;
constexpr uint8_t kLineFraming = 0x08;
constexpr uint8_t kLineBreak = 0x10;

constexpr std::chrono::milliseconds kConnectLimit{3000};
// How long the server has to answer the line settings. A server on the far
// side of a slow link still answers within this; one that does not is not
// going to.
constexpr std::chrono::milliseconds kAnswerLimit{1000};
// A cap on one subnegotiation, so a server that never ends one cannot grow
// it without end; every answer we read is a few bytes.
constexpr size_t kSubLimit = 64;
constexpr size_t kReadChunk = 4096;

bool WeAccept(uint8_t option) {
    return option == kOptBinary || option == kOptSuppressGoAhead || option == kOptComPort;
}

bool HeAccepts(uint8_t option) {
    return option == kOptBinary || option == kOptSuppressGoAhead;
}

// Why the connection ended, from the error of the read or send that found
// it ended (0: the server closed it in order). A server that goes away
// with bytes of ours still unread resets the connection instead: to the
// person it is the same event, so it is told the same way, with the
// system's words beside it.
std::string EndedText(int error) {
    std::string closed = "the server closed the connection";
    if (error == 0) {
        return closed;
    }
    if (error == ECONNRESET || error == EPIPE) {
        return closed + " (" + std::strerror(error) + ")";
    }
    return std::strerror(error);
}

// "3 s", "0.25 s": the time a connection was given, as a person writes it.
std::string SecondsText(std::chrono::milliseconds time) {
    char text[32];
    if (time.count() % 1000 == 0) {
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(time.count() / 1000));
    } else {
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(time.count()) / 1000.0);
        std::string trimmed = text;
        while (trimmed.back() == '0') {
            trimmed.pop_back();
        }
        return trimmed + " s";
    }
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

struct Scheme {
    const char* prefix;
    NetworkPort::Kind kind;
};
constexpr Scheme kSchemes[] = {
    {"rfc2217://", NetworkPort::Kind::kRfc2217},
    {"tcp://", NetworkPort::Kind::kRawTcp},
    {"socket://", NetworkPort::Kind::kRawTcp},
};

}  // namespace

std::string NetworkPort::Address::Text() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool NetworkPort::IsNetworkName(std::string_view text) {
    const std::string lower = Lower(text.substr(0, 10));
    for (const Scheme& s : kSchemes) {
        if (lower.rfind(s.prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

CResultOf<NetworkPort::Address, std::string> NetworkPort::Parse(std::string_view text) {
    const std::string lower = Lower(text.substr(0, 10));
    const Scheme* scheme = nullptr;
    for (const Scheme& s : kSchemes) {
        if (lower.rfind(s.prefix, 0) == 0) {
            scheme = &s;
        }
    }
    if (scheme == nullptr) {
        return "\"" + std::string(text) +
               "\" is not a network port (rfc2217://HOST:PORT, tcp://HOST:PORT or "
               "socket://HOST:PORT)";
    }
    std::string_view rest = text.substr(std::strlen(scheme->prefix));
    Address address;
    address.kind = scheme->kind;
    std::string_view portText;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            return "the IPv6 address in \"" + std::string(text) + "\" has no closing bracket";
        }
        address.host = std::string(rest.substr(1, close - 1));
        rest = rest.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            return "\"" + std::string(text) + "\" has something after the address's bracket";
        }
        portText = rest.empty() ? std::string_view() : rest.substr(1);
        if (rest.empty()) {
            return "\"" + std::string(text) + "\" has no port (HOST:PORT)";
        }
    } else {
        const size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos) {
            return "\"" + std::string(text) + "\" has no port (HOST:PORT)";
        }
        address.host = std::string(rest.substr(0, colon));
        if (address.host.find(':') != std::string::npos) {
            return "the IPv6 address in \"" + std::string(text) +
                   "\" must be in brackets ([ADDRESS]:PORT)";
        }
        portText = rest.substr(colon + 1);
    }
    if (address.host.empty()) {
        return "\"" + std::string(text) + "\" has no host name";
    }
    if (portText.empty()) {
        return "\"" + std::string(text) + "\" has no port (HOST:PORT)";
    }
    unsigned long port = 0;
    for (const char c : portText) {
        if (c < '0' || c > '9' || port > 65535) {
            port = 65536;
            if (c < '0' || c > '9') {
                return "the port \"" + std::string(portText) + "\" is not a number";
            }
            continue;
        }
        port = port * 10 + static_cast<unsigned long>(c - '0');
    }
    if (port < 1 || port > 65535) {
        return "the port " + std::string(portText) + " is not between 1 and 65535";
    }
    address.port = static_cast<uint16_t>(port);
    return address;
}

NetworkPort::~NetworkPort() {
    Close();
}

void NetworkPort::Reset() {
    m_failed = false;
    m_lineError.clear();
    m_pendingFlags = 0;
    m_in.clear();
    m_out.clear();
    m_rx = RxState::kData;
    m_verb = 0;
    m_sub.clear();
    m_us.fill(OptionState::kNo);
    m_him.fill(OptionState::kNo);
    m_answers.clear();
}

CResultOf<void, OpenFailure> NetworkPort::Open(const Address& address, const Deadline& deadline,
                                               const StopRequest* stop) {
    Close();
    m_kind = address.kind;

    const Deadline limit = deadline.Sooner(Deadline::Unscaled(kConnectLimit));
    const std::chrono::milliseconds given = limit.Remaining();
    const std::string where = address.Text();

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(address.port);
    const int resolved = getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found);
    if (resolved != 0) {
        if (resolved == EAI_NONAME || resolved == EAI_NODATA || resolved == EAI_FAIL) {
            return OpenFailure{OpenFailure::Kind::kRefused, address.host + ": unknown host"};
        }
        return OpenFailure{
            OpenFailure::Kind::kRefused,
            address.host + ": " +
                (resolved == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(resolved))};
    }

    int error = 0;
    bool timedOut = false;
    bool stopped = false;
    for (const addrinfo* a = found; a != nullptr && m_fd < 0; a = a->ai_next) {
        const int fd =
            socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        // Every message is a few bytes and the answer waits on it:
        // Nagle's wait for more would cost a round trip each.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        if (connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
            error = errno;
            ::close(fd);
            continue;
        }
        for (;;) {
            pollfd p[2] = {{fd, POLLOUT, 0}, {stop != nullptr ? stop->Fd() : -1, POLLIN, 0}};
            const int r = poll(p, 2, limit.PollTimeout());
            if (r < 0 && errno == EINTR) {
                continue;
            }
            if (r < 0) {
                error = errno;
            } else if ((p[1].revents & POLLIN) != 0) {
                stopped = true;
            } else if (r == 0) {
                timedOut = true;
            } else {
                socklen_t size = sizeof error;
                if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
                    error = errno;
                }
                if (error == 0) {
                    m_fd = fd;
                }
            }
            break;
        }
        if (m_fd < 0) {
            ::close(fd);
        }
        if (stopped || timedOut) {
            break;
        }
    }
    freeaddrinfo(found);

    if (m_fd < 0) {
        if (stopped) {
            return OpenFailure{OpenFailure::Kind::kStopped, "stopped while connecting to " + where};
        }
        std::string why;
        if (timedOut || error == ETIMEDOUT) {
            why = "no answer from " + where + " within " + SecondsText(given);
        } else if (error == ECONNREFUSED) {
            why = "connection refused by " + where;
        } else {
            why = "cannot connect to " + where + ": " + std::strerror(error);
        }
        return OpenFailure{OpenFailure::Kind::kRefused, why};
    }

    if (Telnet()) {
        // We ask for the options we need at once rather than wait for the
        // server's offers; a server that offers them too meets our request
        // half-way and RFC 1143's states keep that from looping.
        m_us[kOptBinary] = m_us[kOptSuppressGoAhead] = m_us[kOptComPort] = OptionState::kWantYes;
        m_him[kOptBinary] = m_him[kOptSuppressGoAhead] = OptionState::kWantYes;
        SendControl({kIac, kWill, kOptComPort, kIac, kWill, kOptBinary, kIac, kDo, kOptBinary, kIac,
                     kWill, kOptSuppressGoAhead, kIac, kDo, kOptSuppressGoAhead});
    }
    if (m_failed) {
        // The connection went down as we asked for the options.
        return OpenFailure{OpenFailure::Kind::kRefused, m_lineError};
    }
    return {};
}

void NetworkPort::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    Reset();
}

void NetworkPort::Abandon() {
    // A socket has no driver state to restore and close() says nothing to
    // the server while the other process still holds it: the same as Close.
    Close();
}

void NetworkPort::Fail(const std::string& why) {
    if (!m_failed) {
        m_failed = true;
        m_lineError = why;
    }
    m_pendingFlags |= kCeIoe;
}

bool NetworkPort::SendFrom(const uint8_t* data, size_t size, size_t& sent) {
    while (sent < size) {
        const ssize_t n = send(m_fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            return true;
        }
        Fail(EndedText(n < 0 ? errno : 0));
        return false;
    }
    return true;
}

bool NetworkPort::Flush() {
    size_t sent = 0;
    const bool ok = SendFrom(m_out.data(), m_out.size(), sent);
    m_out.erase(m_out.begin(), m_out.begin() + static_cast<std::ptrdiff_t>(sent));
    return ok;
}

void NetworkPort::SendControl(std::initializer_list<uint8_t> bytes) {
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    if (m_fd >= 0 && !m_failed) {
        Flush();
    }
}

void NetworkPort::SendComPort(uint8_t code, const std::vector<uint8_t>& value) {
    m_out.insert(m_out.end(), {kIac, kSb, kOptComPort, code});
    for (const uint8_t b : value) {
        m_out.push_back(b);
        if (b == kIac) {
            m_out.push_back(kIac);
        }
    }
    m_out.insert(m_out.end(), {kIac, kSe});
    if (m_fd >= 0 && !m_failed) {
        Flush();
    }
}

bool NetworkPort::Pump() {
    if (m_fd < 0 || m_failed) {
        return false;
    }
    uint8_t buffer[kReadChunk];
    for (;;) {
        const ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            // A server that waits for our acknowledgement before it sends
            // its next small piece (Nagle's rule, ser2net's default) would
            // otherwise wait for the kernel's delayed one, 40 ms, in the
            // middle of most replies. The kernel drops back to delaying
            // after a while, so it is asked again at every read.
            const int quick = 1;
            setsockopt(m_fd, IPPROTO_TCP, TCP_QUICKACK, &quick, sizeof quick);
            if (Telnet()) {
                Decode(buffer, static_cast<int>(n));
            } else {
                m_in.insert(m_in.end(), buffer, buffer + n);
            }
            if (static_cast<size_t>(n) < sizeof buffer) {
                break;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            break;
        }
        Fail(EndedText(n == 0 ? 0 : errno));
        return false;
    }
    // What the bytes asked us to answer goes out now, not with the next
    // write, which may be a long way off.
    return m_out.empty() || Flush();
}

void NetworkPort::Decode(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        switch (m_rx) {
            case RxState::kCr:
                // Outside binary mode a lone CR travels as CR NUL.
                m_rx = RxState::kData;
                if (b == 0) {
                    break;
                }
                [[fallthrough]];
            case RxState::kData:
                if (b == kIac) {
                    m_rx = RxState::kIac;
                } else {
                    m_in.push_back(b);
                    if (b == '\r' && !BinaryIn()) {
                        m_rx = RxState::kCr;
                    }
                }
                break;
            case RxState::kIac:
                if (b == kIac) {
                    m_in.push_back(kIac);
                    m_rx = RxState::kData;
                } else if (b >= kWill) {
                    m_verb = b;
                    m_rx = RxState::kOption;
                } else if (b == kSb) {
                    m_sub.clear();
                    m_rx = RxState::kSub;
                } else {
                    // NOP, go-ahead and the like mean nothing on a serial line.
                    m_rx = RxState::kData;
                }
                break;
            case RxState::kOption:
                OnCommand(m_verb, b);
                m_rx = RxState::kData;
                break;
            case RxState::kSub:
                if (b == kIac) {
                    m_rx = RxState::kSubIac;
                } else if (m_sub.size() < kSubLimit) {
                    m_sub.push_back(b);
                }
                break;
            case RxState::kSubIac:
                if (b == kIac) {
                    if (m_sub.size() < kSubLimit) {
                        m_sub.push_back(kIac);
                    }
                    m_rx = RxState::kSub;
                } else {
                    OnSubnegotiation();
                    m_rx = RxState::kData;
                    // A command other than SE ends the subnegotiation too
                    // and is taken as the command it is.
                    if (b != kSe) {
                        m_rx = RxState::kIac;
                        --i;
                    }
                }
                break;
        }
    }
}

void NetworkPort::OnCommand(uint8_t verb, uint8_t option) {
    // RFC 1143: answer a request that changes a state, never one that only
    // acknowledges ours, so two sides that both ask never echo for ever.
    const bool request = verb == kDo || verb == kDont;
    OptionState& state = request ? m_us[option] : m_him[option];
    const bool enable = verb == kDo || verb == kWill;
    const bool acceptable = request ? WeAccept(option) : HeAccepts(option);
    const uint8_t yes = request ? kWill : kDo;
    const uint8_t no = request ? kWont : kDont;
    if (enable) {
        switch (state) {
            case OptionState::kNo:
                if (acceptable) {
                    state = OptionState::kYes;
                    SendControl({kIac, yes, option});
                } else {
                    SendControl({kIac, no, option});
                }
                break;
            case OptionState::kWantYes:
                state = OptionState::kYes;
                break;
            case OptionState::kWantNo:
                state = OptionState::kNo;
                break;
            case OptionState::kYes:
                break;
        }
    } else {
        switch (state) {
            case OptionState::kYes:
                state = OptionState::kNo;
                SendControl({kIac, no, option});
                break;
            case OptionState::kWantYes:
            case OptionState::kWantNo:
                state = OptionState::kNo;
                break;
            case OptionState::kNo:
                break;
        }
    }
    if (request && option == kOptComPort && state == OptionState::kYes) {
        // Line errors are worth hearing of; modem lines are not, and each
        // of their notices would only cost the line time.
        SendComPort(kSetLineStateMask, {kLineOverrun | kLineParity | kLineFraming | kLineBreak});
        SendComPort(kSetModemStateMask, {0});
    }
}

void NetworkPort::OnSubnegotiation() {
    if (m_sub.size() < 2 || m_sub[0] != kOptComPort || m_sub[1] < kServerCode) {
        return;
    }
    const uint8_t code = static_cast<uint8_t>(m_sub[1] - kServerCode);
    std::vector<uint8_t> value(m_sub.begin() + 2, m_sub.end());
    if (code == kNotifyLineState) {
        const uint8_t state = value.empty() ? 0 : value[0];
        if ((state & kLineOverrun) != 0)
            m_pendingFlags |= kCeOverrun;
        if ((state & kLineParity) != 0)
            m_pendingFlags |= kCeRxParity;
        if ((state & kLineFraming) != 0)
            m_pendingFlags |= kCeFrame;
        if ((state & kLineBreak) != 0)
            m_pendingFlags |= kCeBreak;
        return;
    }
    if (code >= kSetBaudRate && code <= kSetControl) {
        m_answers.push_back({code, std::move(value)});
    }
}

NetworkPort::Wait NetworkPort::Service(const Deadline& deadline, const StopRequest* stop) {
    if (m_fd < 0 || m_failed) {
        return Wait::kFailed;
    }
    const short events = static_cast<short>(POLLIN | (m_out.empty() ? 0 : POLLOUT));
    pollfd p[2] = {{m_fd, events, 0}, {stop != nullptr ? stop->Fd() : -1, POLLIN, 0}};
    const int r = poll(p, 2, deadline.PollTimeout());
    if (r == 0) {
        return Wait::kTimedOut;
    }
    if (r < 0) {
        if (errno == EINTR) {
            return Wait::kReady;
        }
        Fail(std::strerror(errno));
        return Wait::kFailed;
    }
    if ((p[1].revents & POLLIN) != 0) {
        return Wait::kStopped;
    }
    if ((p[0].revents & POLLOUT) != 0 && !Flush()) {
        return Wait::kFailed;
    }
    // A reset or an end of the stream shows as readable; the read says
    // which it was.
    if ((p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !Pump()) {
        return Wait::kFailed;
    }
    return Wait::kReady;
}

bool NetworkPort::WaitForComPort(const Deadline& deadline) {
    while (m_us[kOptComPort] == OptionState::kWantYes) {
        if (Service(deadline, nullptr) != Wait::kReady) {
            return false;
        }
    }
    return m_us[kOptComPort] == OptionState::kYes;
}

bool NetworkPort::Configure(const SerialDevice::LineSettings& s) {
    if (m_fd < 0 || m_failed) {
        return false;
    }
    if (s.baud <= 0 || s.byteSize < 5 || s.byteSize > 8 || s.stopBits < 0 || s.stopBits > 2 ||
        s.parity < 0 || s.parity > 4) {
        return false;
    }
    if (!Telnet()) {
        return true;
    }
    const Deadline limit = Deadline::Unscaled(kAnswerLimit);
    if (!WaitForComPort(limit)) {
        return false;
    }
    // The device-control-block encodings, in COM-PORT-OPTION's: parity
    // none, odd, even, mark, space are 1 to 5; stop bits one, two, one and
    // a half are 1, 2, 3.
    static constexpr uint8_t kStopSize[] = {1, 3, 2};
    const auto baud = static_cast<uint32_t>(s.baud);
    struct Request {
        uint8_t code;
        std::vector<uint8_t> value;
    };
    const Request requests[] = {
        {kSetBaudRate,
         {static_cast<uint8_t>(baud >> 24), static_cast<uint8_t>(baud >> 16),
          static_cast<uint8_t>(baud >> 8), static_cast<uint8_t>(baud)}},
        {kSetDataSize, {static_cast<uint8_t>(s.byteSize)}},
        {kSetParity, {static_cast<uint8_t>(s.parity + 1)}},
        {kSetStopSize, {kStopSize[s.stopBits]}},
        {kSetControl, {kControlNoFlow}},
        {kSetControl, {kControlDtrOn}},
        {kSetControl, {kControlRtsOn}},
    };
    m_answers.clear();
    for (const Request& r : requests) {
        SendComPort(r.code, r.value);
    }
    // The server answers each request with the value it now has. The
    // modem lines are the exception: a device without them (ser2net
    // serving a pseudo-terminal) leaves DTR and RTS unanswered, which is no
    // fault of the line, as SerialDevice takes a pseudo-terminal's refusal.
    // Their answers, should they come, are told from the flow control's by
    // the value.
    const auto answerTo = [this](const Request& r) -> const Answer* {
        for (const Answer& a : m_answers) {
            const bool flow = a.code == kSetControl && !a.value.empty() && a.value[0] <= 3;
            if (a.code == r.code && (r.code != kSetControl || flow)) {
                return &a;
            }
        }
        return nullptr;
    };
    constexpr size_t kAwaited = 5;
    for (;;) {
        size_t answered = 0;
        for (size_t i = 0; i < kAwaited; ++i) {
            answered += answerTo(requests[i]) != nullptr ? 1 : 0;
        }
        if (answered == kAwaited) {
            break;
        }
        if (Service(limit, nullptr) != Wait::kReady) {
            return false;
        }
    }
    for (size_t i = 0; i < kAwaited; ++i) {
        if (answerTo(requests[i])->value != requests[i].value) {
            m_answers.clear();
            return false;
        }
    }
    m_answers.clear();
    return true;
}

bool NetworkPort::Purge(bool receive, bool transmit) {
    if (m_fd < 0 || m_failed) {
        return false;
    }
    if (receive) {
        // Whatever reached us so far is as stale as what the server holds.
        Pump();
        m_in.clear();
    }
    if (Telnet() && (receive || transmit) && m_us[kOptComPort] != OptionState::kNo) {
        const uint8_t which = receive && transmit ? 3 : receive ? 1 : 2;
        SendComPort(kPurgeData, {which});
    }
    return !m_failed;
}

NetworkPort::Moved NetworkPort::Write(const uint8_t* data, int length, const Deadline& deadline,
                                      const StopRequest* stop) {
    if (m_fd < 0 || m_failed) {
        m_pendingFlags |= kCeIoe;
        return Fault::kFailed;
    }
    // The wire form, and after each of its bytes how many data bytes are
    // out: an escaped byte counts once its second half is.
    std::vector<uint8_t> wire;
    std::vector<int> doneAfter;
    wire.reserve(static_cast<size_t>(length) + 8);
    doneAfter.reserve(static_cast<size_t>(length) + 8);
    for (int i = 0; i < length; ++i) {
        const uint8_t b = data[i];
        wire.push_back(b);
        if (Telnet() && (b == kIac || (b == '\r' && !BinaryOut()))) {
            doneAfter.push_back(i);
            wire.push_back(b == kIac ? kIac : 0);
        }
        doneAfter.push_back(i + 1);
    }

    size_t sent = 0;
    for (;;) {
        // Our own queued bytes go first; they may finish an escape.
        if (!m_out.empty() && !Flush()) {
            return Fault::kFailed;
        }
        if (m_out.empty() && !SendFrom(wire.data(), wire.size(), sent)) {
            return Fault::kFailed;
        }
        if (sent == wire.size() && m_out.empty()) {
            return length;
        }
        if (deadline.Expired()) {
            break;
        }
        // Before the first byte a stop may end the wait for room; after
        // it, the frame is finished whatever is asked.
        const RoomWait wait = WaitForRoom(m_fd, deadline, sent == 0 ? stop : nullptr);
        if (wait == RoomWait::kFailed) {
            Fail(std::strerror(errno));
            return Fault::kFailed;
        }
        if (wait == RoomWait::kHungUp) {
            // The read tells a reset from an orderly close.
            Pump();
            Fail("the server closed the connection");
            return Fault::kFailed;
        }
        if (wait == RoomWait::kStopped) {
            return Fault::kStopped;
        }
    }
    if (sent == 0) {
        return 0;
    }
    int count = doneAfter[sent - 1];
    // The first half of an escape completes no data byte.
    if (sent < wire.size() && count == (sent >= 2 ? doneAfter[sent - 2] : 0)) {
        // A deadline that cut an escape in two: its second half is queued,
        // as the stream would be corrupt without it, and the byte counts as
        // sent.
        m_out.push_back(wire[sent]);
        ++count;
    }
    return count;
}

NetworkPort::Moved NetworkPort::ReadAvailable(uint8_t* data, int length) {
    if (m_fd < 0) {
        return Fault::kFailed;
    }
    if (m_in.empty()) {
        Pump();
    }
    if (m_in.empty() && m_failed) {
        m_pendingFlags |= kCeIoe;
        return Fault::kFailed;
    }
    const int count = std::min(length, static_cast<int>(m_in.size()));
    std::copy_n(m_in.begin(), count, data);
    m_in.erase(m_in.begin(), m_in.begin() + count);
    return count;
}

NetworkPort::Wait NetworkPort::WaitReadable(const Deadline& deadline, const StopRequest* stop) {
    if (m_fd < 0) {
        return Wait::kFailed;
    }
    for (;;) {
        if (!m_in.empty()) {
            return Wait::kReady;
        }
        if (m_failed) {
            m_pendingFlags |= kCeIoe;
            return Wait::kFailed;
        }
        const Wait w = Service(deadline, stop);
        if (w != Wait::kReady) {
            if (w == Wait::kFailed && !m_in.empty()) {
                return Wait::kReady;
            }
            return w;
        }
        // Negotiation alone: wait on for data. A raw socket never comes
        // here empty-handed but on a signal, which ends the wait as
        // SerialDevice's does.
        if (!Telnet() && m_in.empty() && !m_failed) {
            return Wait::kReady;
        }
    }
}

uint32_t NetworkPort::TakeErrorFlags() {
    const uint32_t flags = m_pendingFlags;
    m_pendingFlags = 0;
    return flags;
}

}  // namespace platform
