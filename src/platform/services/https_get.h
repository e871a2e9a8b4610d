#pragma once
// One HTTP(S) GET, run on the calling thread: certificate and host checks on, only http/https, at
// most 3 redirects (never from https to http), bounded time and size. Used by the world clock's
// worker thread. The request itself is the network module's (net_module.h), over cpp-httplib and
// OpenSSL; a module that cannot be opened is the request's error.

#include <atomic>
#include <cstddef>
#include <string>

namespace rl::services {

struct HttpsGetOptions {
    std::string url;                       // http:// or https://, IPv6 hosts in brackets
    std::string caBundlePath;              // empty: the system's CA store
    double connectTimeoutSeconds = 5.0;    // each connection with its TLS handshake; raised to at least 1 ms
    double totalTimeoutSeconds = 10.0;     // the whole request, redirects included; raised to at least 1 ms
    std::size_t maxBodyBytes = 64 * 1024;  // a larger answer aborts the transfer
};

struct HttpsGetResult {
    long status = 0;    // the HTTP status of the last response, 0 if none arrived
    std::string body;   // at most maxBodyBytes
    std::string error;  // empty when a response arrived whole (whatever its status)
};

// Returns early with an error once cancel becomes true. Never throws.
HttpsGetResult httpsGet(const HttpsGetOptions& options, const std::atomic<bool>& cancel);

}  // namespace rl::services
