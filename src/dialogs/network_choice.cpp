/*
 * Turns the host and port text of a network choice into the device name the session opens, or into
 * a refusal that names the field. Blanks and IPv6 brackets are stripped, the host is checked
 * either as an IPv6 address or as a plain host name, the port must be 1 to 65535, and the scheme
 * comes from kind.
 */
#include "dialogs/network_choice.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace {

constexpr int kLastPort = 65535;

// The schemes as the session's line takes them.
constexpr const char* kRfc2217Name = "rfc2217";
constexpr const char* kRawTcpName = "tcp";

// All blanks give an empty string; otherwise the text between the first and last non-blank, so "
// cam1 \n" gives "cam1".
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool IsHostNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_';
}

// An IPv6 address: hex digits, colons and a dotted IPv4 tail, with an
// optional zone ("fe80::1%eth0"). The resolver judges the rest.
bool LooksLikeIpv6(std::string_view host) {
    const size_t zone = host.find('%');
    const std::string_view address = host.substr(0, zone);
    if (address.find(':') == std::string_view::npos) {
        return false;
    }
    for (char c : address) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0 && c != ':' && c != '.') {
            return false;
        }
    }
    if (zone == std::string_view::npos) {
        return true;
    }
    const std::string_view name = host.substr(zone + 1);
    // A '%' with nothing after it, as in "fe80::1%", is refused.
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        if (!IsHostNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string CNetworkChoice::Host() const {
    std::string text = Trimmed(host);
    // Trimmed first, so " [::1] " gives "::1".
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

int CNetworkChoice::PortNumber() const {
    const std::string text = Trimmed(port);
    // More digits than the largest port has would only overflow.
    if (text.empty() || text.size() > 5) {
        return 0;
    }
    int number = 0;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number <= kLastPort ? number : 0;
}

std::string CNetworkChoice::DeviceName(std::string& problem, Field& field) const {
    problem.clear();
    field = Field::kNone;
    const std::string name = Host();
    // Sets both outputs and returns the empty name, so each refusal is a single return.
    const auto refuse = [&problem, &field](Field where, std::string why) {
        problem = std::move(why);
        field = where;
        return std::string();
    };
    if (name.empty()) {
        return refuse(Field::kHost,
                      "Enter the name or address of the computer that serves the camera's "
                      "port (the one running ser2net) in Host.");
    }
    if (name.find("://") != std::string::npos) {
        return refuse(Field::kHost,
                      "Enter the computer's name or address alone in Host, without "
                      "\"rfc2217://\" or \"tcp://\": RFC 2217 or Raw TCP chooses that.");
    }
    const bool ipv6 = LooksLikeIpv6(name);
    if (!ipv6) {
        if (name.find(':') != std::string::npos) {
            return refuse(Field::kHost, "\"" + name +
                                            "\" is no host name or address. Enter the port "
                                            "number in Port, not after the host.");
        }
        for (char c : name) {
            if (!IsHostNameCharacter(c)) {
                return refuse(Field::kHost,
                              "\"" + name +
                                  "\" is no host name or address: it may hold letters, "
                                  "digits, dots and hyphens only.");
            }
        }
    }
    const int number = PortNumber();
    if (number < 1) {
        return refuse(Field::kPort,
                      "Enter the TCP port that ser2net serves the camera's port on in Port: "
                      "a number from 1 to 65535.");
    }
    const std::string address = ipv6 ? "[" + name + "]" : name;
    return std::string(KindName(kind)) + "://" + address + ":" + std::to_string(number);
}

const char* CNetworkChoice::KindName(Kind kind) {
    return kind == Kind::kRawTcp ? kRawTcpName : kRfc2217Name;
}

// Only the exact "tcp" maps to raw TCP, so KindNamed(KindName(k)) gives k back for both kinds.
CNetworkChoice::Kind CNetworkChoice::KindNamed(const std::string& name) {
    return name == kRawTcpName ? Kind::kRawTcp : Kind::kRfc2217;
}
