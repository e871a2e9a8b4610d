#pragma once
// The addresses an HTTP(S) GET may use: only http and https, checked before anything is sent, and
// the Location of a redirect resolved against the address that sent it. Used by https_get.cpp.

#include <string>
#include <string_view>

namespace rl::services {

struct Address {
    bool secure = false;
    std::string host;  // IPv6 without its brackets
    int port = 0;
    std::string target;  // path and query, always starting with '/'

    bool ipv6() const { return host.find(':') != std::string::npos; }
    std::string hostPort() const { return (ipv6() ? "[" + host + "]" : host) + ":" + std::to_string(port); }
};

// Empty on success, else why the address cannot be used ("bad URL: no host").
std::string parseAddress(std::string_view url, Address& out);

// A Location header, absolute or relative, against the address that sent it; empty on success.
std::string resolveLocation(const Address& base, std::string_view location, Address& out);

// 301, 302, 303, 307 or 308.
bool isRedirect(int status);

// An IPv4 or IPv6 address written out (no brackets), which needs no look-up.
bool ipLiteral(const std::string& host);

}  // namespace rl::services
