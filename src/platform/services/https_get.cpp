#include "platform/services/https_get.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace rl::services {
namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

constexpr int kMaxRedirects = 3;
// Debian's bundle, the one the system's tools trust.
constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";

struct Address {
    bool secure = false;
    std::string host;  // IPv6 without its brackets
    int port = 0;
    std::string target;  // path and query, always starting with '/'

    bool ipv6() const { return host.find(':') != std::string::npos; }
    std::string hostPort() const { return (ipv6() ? "[" + host + "]" : host) + ":" + std::to_string(port); }
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

// "scheme:" at the start of a reference, lowercased; empty if it has none.
std::string schemeOf(std::string_view ref) {
    const std::size_t colon = ref.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isAlpha(ref[0])) return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = ref[i];
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    }
    return lowered(ref.substr(0, colon));
}

// Spaces, control bytes and bytes outside ASCII would go onto the request line as they are.
bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b > 0x20 && b < 0x7f;
    });
}

bool hostNameChars(std::string_view host) {
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '.' || c == '_';
    });
}

// The path and query of what follows the authority, without a fragment.
std::string targetOf(std::string_view rest) {
    rest = rest.substr(0, rest.find('#'));
    if (rest.empty() || rest[0] != '/') return "/" + std::string(rest);
    return std::string(rest);
}

// Empty on success, else why the address cannot be used.
std::string parseAddress(std::string_view url, Address& out) {
    if (url.empty()) return "bad URL: it is empty";
    if (!printableAscii(url)) return "bad URL: it holds a space, a control character or a byte outside ASCII";
    const std::size_t sep = url.find("://");
    const std::string scheme =
        sep == std::string_view::npos ? std::string() : schemeOf(url.substr(0, sep + 1));
    if (scheme.empty()) return "bad URL: it does not start with http:// or https://";
    if (scheme != "http" && scheme != "https")
        return "unsupported protocol \"" + scheme + "\" (only http and https)";
    out.secure = scheme == "https";

    const std::string_view rest = url.substr(sep + 3);
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.find('@') != std::string_view::npos)
        return "bad URL: user names in addresses are not supported";

    std::string_view portText;
    bool hasPort = false;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "bad URL: an IPv6 address without its closing bracket";
        out.host = std::string(authority.substr(1, close - 1));
        in6_addr unused{};
        if (inet_pton(AF_INET6, out.host.c_str(), &unused) != 1)
            return "bad URL: not an IPv6 address in brackets";
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') return "bad URL: text after the IPv6 address";
        hasPort = !after.empty();
        if (hasPort) portText = after.substr(1);
    } else {
        const std::size_t colon = authority.find(':');
        out.host = std::string(authority.substr(0, colon));
        hasPort = colon != std::string_view::npos;
        if (hasPort) portText = authority.substr(colon + 1);
        if (!hostNameChars(out.host)) return "bad URL: not a host name";
    }
    if (out.host.empty()) return "bad URL: no host";

    out.port = out.secure ? 443 : 80;
    if (hasPort && !portText.empty()) {
        int port = 0;
        const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return "bad URL: the port is not a number from 1 to 65535";
        out.port = port;
    }
    out.target = targetOf(rest.substr(authorityEnd));
    return {};
}

// Resolves "." and ".." in an absolute path.
std::string withoutDotSegments(std::string_view path) {
    std::vector<std::string_view> kept;
    bool directory = false;
    std::size_t begin = 1;
    while (true) {
        const std::size_t slash = path.find('/', begin);
        const std::string_view segment =
            path.substr(begin, slash == std::string_view::npos ? slash : slash - begin);
        const bool last = slash == std::string_view::npos;
        directory = false;
        if (segment == "..") {
            if (!kept.empty()) kept.pop_back();
            directory = true;
        } else if (segment == ".") {
            directory = true;
        } else {
            kept.push_back(segment);
        }
        if (last) break;
        begin = slash + 1;
    }
    std::string out;
    for (const auto& s : kept) out += "/" + std::string(s);
    if (out.empty() || directory) out += "/";
    return out;
}

// A Location header, absolute or relative, against the address that sent it.
std::string resolveLocation(const Address& base, std::string_view location, Address& out) {
    if (location.empty()) return "redirect without an address";
    const std::string scheme = schemeOf(location);
    if (!scheme.empty() && scheme != "http" && scheme != "https")
        return "redirect to a forbidden scheme \"" + scheme + "\" (only http and https)";
    if (!printableAscii(location)) return "bad redirect address: it holds a space or a control character";
    std::string error;
    if (!scheme.empty()) {
        error = parseAddress(location, out);
    } else if (location.substr(0, 2) == "//") {
        error = parseAddress((base.secure ? "https:" : "http:") + std::string(location), out);
    } else {
        out = base;
        const std::string ref = std::string(location.substr(0, location.find('#')));
        const std::string basePath = base.target.substr(0, base.target.find('?'));
        if (ref.empty()) {
            out.target = base.target;
        } else if (ref[0] == '?') {
            out.target = basePath + ref;
        } else {
            const std::size_t query = ref.find('?');
            const std::string path = ref.substr(0, query);
            const std::string rest = query == std::string::npos ? std::string() : ref.substr(query);
            const std::string merged =
                path[0] == '/' ? path : basePath.substr(0, basePath.rfind('/') + 1) + path;
            out.target = withoutDotSegments(merged) + rest;
        }
    }
    if (!error.empty()) return "bad redirect address (" + error + ")";
    return {};
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// NaN and anything below 1 ms become 1 ms: a zero limit would mean no wait at all, or none at all.
Micros limitOf(double seconds) {
    if (!(seconds > 0.001)) return std::chrono::milliseconds(1);
    return Micros(static_cast<std::int64_t>(std::ceil(std::min(seconds, 3600.0) * 1e6)));
}

long long millisecondsOf(Micros d) { return static_cast<long long>(std::llround(d.count() / 1000.0)); }

// For the library's time-outs: whole milliseconds, rounded up, as its socket waits truncate to them
// (0.9 ms would be no wait at all).
std::pair<time_t, time_t> secondsAndMicros(Micros d) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return {static_cast<time_t>(ms / 1000), static_cast<time_t>(ms % 1000 * 1000)};
}

// A write to a socket the server has closed raises SIGPIPE, which would end the game: held back on
// this thread (and the watchdog it starts) while the request runs, and dropped afterwards.
class SigpipeHeld {
public:
    SigpipeHeld() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        m_held = pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old) == 0;
    }
    ~SigpipeHeld() {
        if (!m_held) return;
        sigset_t pending;
        sigemptyset(&pending);
        if (!m_wasPending && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            sigtimedwait(&m_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t m_pipe{};
    sigset_t m_old{};
    bool m_wasPending = false;
    bool m_held = false;
};

enum class Stopped { No, Cancelled, Deadline };

// While the library connects, shakes hands or waits for an answer nothing of ours runs, and its own
// time-outs cover one wait each: this thread shuts the request's sockets down once cancel is set or
// the whole request's deadline has passed, which ends any wait on them at once. It shuts copies of
// them (dup), closed only by release(): the library closes its own whenever it likes, and a number
// it closed may already be another socket of the game's.
class Watchdog {
public:
    Watchdog(const std::atomic<bool>& cancel, Clock::time_point deadline)
        : m_cancel(cancel), m_deadline(deadline), m_thread([this] { run(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
        release();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // A socket the library has just made, before it connects.
    void adopt(int socket) {
        const int copy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
        if (copy < 0) return;  // that socket is then bounded by the library's time-outs alone
        std::lock_guard lock(m_mutex);
        m_sockets.push_back(copy);
        if (m_stopped.load() != Stopped::No) ::shutdown(copy, SHUT_RDWR);
    }
    // Once the library is done with the sockets adopted so far.
    void release() {
        std::lock_guard lock(m_mutex);
        for (int s : m_sockets) ::close(s);
        m_sockets.clear();
    }
    Stopped stopped() const { return m_stopped.load(); }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        while (!m_done && m_stopped.load() == Stopped::No) {
            const auto now = Clock::now();
            if (m_cancel.load())
                m_stopped = Stopped::Cancelled;
            else if (now >= m_deadline)
                m_stopped = Stopped::Deadline;
            else
                m_wake.wait_until(lock, std::min(now + std::chrono::milliseconds(10), m_deadline));
        }
        if (m_stopped.load() == Stopped::No) return;
        // From here adopt() shuts every later socket itself.
        for (int s : m_sockets) ::shutdown(s, SHUT_RDWR);
    }

    const std::atomic<bool>& m_cancel;
    const Clock::time_point m_deadline;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<int> m_sockets;
    bool m_done = false;
    std::atomic<Stopped> m_stopped{Stopped::No};
    std::thread m_thread;  // last: starts once the rest is set up
};

// The reason of OpenSSL's last error on this thread, in brackets, or nothing.
std::string tlsDetail() {
    const unsigned long code = ERR_peek_last_error();
    const char* reason = code ? ERR_reason_error_string(code) : nullptr;
    return reason ? std::string(" (") + reason + ")" : std::string();
}

std::string certificateRefused(const Address& address, long verifyResult) {
    if (verifyResult == X509_V_OK || verifyResult == X509_V_ERR_HOSTNAME_MISMATCH ||
        verifyResult == X509_V_ERR_IP_ADDRESS_MISMATCH)
        return "server certificate refused: no subject name matches " + address.host;
    return std::string("server certificate refused: ") + X509_verify_cert_error_string(verifyResult);
}

struct Request {
    const HttpsGetOptions& options;
    const std::atomic<bool>& cancel;
    Clock::time_point deadline;
    Micros total;
    Micros connect;
    std::string caBundle;  // empty: the library's default store
};

std::string totalTimeout(const Request& request) {
    return "timeout: the request took longer than " + std::to_string(millisecondsOf(request.total)) + " ms";
}

std::string connectTimeout(const Request& request, const std::string& what) {
    return "timeout: cannot " + what + " within " + std::to_string(millisecondsOf(request.connect)) + " ms";
}

bool ipLiteral(const std::string& host) {
    in6_addr ipv6{};
    in_addr ipv4{};
    return inet_pton(AF_INET6, host.c_str(), &ipv6) == 1 || inet_pton(AF_INET, host.c_str(), &ipv4) == 1;
}

struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int code = 0;
    std::vector<std::string> addresses;
};

enum class Outcome { Done, Redirect, Failed, Unreachable };

// getaddrinfo has no time limit and cannot be interrupted: it runs on a thread of its own, left to
// finish alone when the request gives up on it. Its addresses, in the system's order of preference.
Outcome resolve(const Request& request, const std::string& host, Clock::time_point until,
                std::vector<std::string>& addresses, HttpsGetResult& result) {
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* list = nullptr;
        const int code = getaddrinfo(host.c_str(), nullptr, &hints, &list);
        std::vector<std::string> found;
        for (const addrinfo* a = code == 0 ? list : nullptr; a; a = a->ai_next) {
            char text[INET6_ADDRSTRLEN] = {};
            const void* raw =
                a->ai_family == AF_INET6
                    ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr)
                    : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
            if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) ||
                !inet_ntop(a->ai_family, raw, text, sizeof text))
                continue;
            if (std::find(found.begin(), found.end(), text) == found.end()) found.emplace_back(text);
        }
        if (list) freeaddrinfo(list);
        {
            std::lock_guard lock(lookup->mutex);
            lookup->code = code;
            lookup->addresses = std::move(found);
            lookup->finished = true;
        }
        lookup->done.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished) {
        const auto now = Clock::now();
        if (request.cancel.load()) {
            result.error = "request cancelled";
            return Outcome::Failed;
        }
        if (now >= until) {
            result.error = now >= request.deadline ? totalTimeout(request)
                                                   : connectTimeout(request, "resolve the host name " + host);
            return Outcome::Failed;
        }
        lookup->done.wait_until(lock, std::min(now + std::chrono::milliseconds(10), until));
    }
    if (lookup->code != 0 || lookup->addresses.empty()) {
        result.error = "cannot resolve the host name " + host;
        return Outcome::Failed;
    }
    addresses = lookup->addresses;
    return Outcome::Done;
}

// One request to one address of the host, which must connect by connectBy; a redirect leaves its
// Location in location. Unreachable: no connection, another address may do.
Outcome attempt(const Request& request, const Address& address, const std::string& ip,
                Clock::time_point connectBy, Watchdog& watchdog, HttpsGetResult& result,
                std::string& location) {
    const auto start = Clock::now();
    const Micros left = std::chrono::duration_cast<Micros>(request.deadline - start);
    const Micros connectLimit = std::chrono::duration_cast<Micros>(connectBy - start);
    if (left <= Micros::zero()) {
        result.error = totalTimeout(request);
        return Outcome::Failed;
    }
    const std::string where = address.hostPort();
    if (connectLimit <= Micros::zero()) {
        result.error = connectTimeout(request, "connect to " + where);
        return Outcome::Failed;
    }

    std::unique_ptr<httplib::ClientImpl> client;
    httplib::SSLClient* tls = nullptr;
    if (address.secure) {
        auto ssl = std::make_unique<httplib::SSLClient>(address.host, address.port);
        SSL_CTX* ctx = ssl->ssl_context();
        if (!ssl->is_valid() || !ctx) {
            result.error = "cannot set up TLS" + tlsDetail();
            return Outcome::Failed;
        }
        ssl->enable_server_certificate_verification(true);
        if (!request.caBundle.empty()) ssl->set_ca_cert_path(request.caBundle);
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        // OpenSSL checks the name within the chain's verification: subject alternative names only
        // (the common name is no name, whatever names the certificate lists), no partial wildcards.
        X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ctx);
        X509_VERIFY_PARAM_set_hostflags(
            param, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT | X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        const int named = ipLiteral(address.host)
                              ? X509_VERIFY_PARAM_set1_ip_asc(param, address.host.c_str())
                              : X509_VERIFY_PARAM_set1_host(param, address.host.c_str(), address.host.size());
        if (named != 1) {
            result.error = "cannot check certificates for " + address.host;
            return Outcome::Failed;
        }
        tls = ssl.get();
        client = std::move(ssl);
    } else {
        client = std::make_unique<httplib::ClientImpl>(address.host, address.port);
    }
    // The name stays the host's (Host header, SNI, certificate check); only the socket uses the address.
    if (ip != address.host) client->set_hostname_addr_map({{address.host, ip}});
    client->set_keep_alive(false);
    client->set_follow_location(false);  // ours, with our limits
    client->set_decompress(false);       // no Accept-Encoding: the answer is read as it comes
    client->set_url_encode(false);       // the target was checked when parsed
    const auto [connectSec, connectUsec] = secondsAndMicros(std::min(connectLimit, left));
    const auto [leftSec, leftUsec] = secondsAndMicros(left);
    client->set_connection_timeout(connectSec, connectUsec);
    client->set_read_timeout(leftSec, leftUsec);
    client->set_write_timeout(leftSec, leftUsec);

    const httplib::Headers headers{{"Accept", "application/json"}, {"User-Agent", "ridgeline/" RL_VERSION}};
    const std::size_t limit = request.options.maxBodyBytes;
    bool redirect = false;
    bool tooLarge = false;
    bool deadlineSeen = false;
    bool cancelSeen = false;
    const auto onResponse = [&](const httplib::Response& response) {
        result.status = response.status;
        if (isRedirect(response.status) && response.has_header("Location")) {
            location = response.get_header_value("Location");
            redirect = true;
            return false;  // its body is of no use
        }
        const std::string length = response.get_header_value("Content-Length");
        std::uint64_t announced = 0;
        const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), announced);
        if (!length.empty() && ec == std::errc() && end == length.data() + length.size() &&
            announced > limit) {
            tooLarge = true;
            return false;
        }
        return true;
    };
    const auto onBody = [&](const char* data, std::size_t size) {
        if (request.cancel.load()) {
            cancelSeen = true;
            return false;
        }
        if (Clock::now() >= request.deadline) {
            deadlineSeen = true;
            return false;
        }
        if (size > limit - std::min(limit, result.body.size())) {
            tooLarge = true;
            return false;
        }
        result.body.append(data, size);
        return true;
    };

    client->set_socket_options([&watchdog](socket_t socket) { watchdog.adopt(socket); });

    ERR_clear_error();
    const httplib::Result response = client->Get(address.target, headers, onResponse, onBody);
    watchdog.release();
    const auto now = Clock::now();
    const httplib::Error error = response.error();

    if (redirect) return Outcome::Redirect;
    if (tooLarge) {
        result.error = "answer is larger than " + std::to_string(limit) + " bytes";
        result.body.clear();
        return Outcome::Failed;
    }
    if (error == httplib::Error::Success) return Outcome::Done;
    if (cancelSeen || watchdog.stopped() == Stopped::Cancelled || request.cancel.load()) {
        result.error = "request cancelled";
        return Outcome::Failed;
    }
    if (deadlineSeen || watchdog.stopped() == Stopped::Deadline || now >= request.deadline) {
        result.error = totalTimeout(request);
        return Outcome::Failed;
    }
    const bool connectTimedOut = now >= connectBy;
    switch (error) {
        case httplib::Error::Connection:
            if (connectTimedOut) {
                result.error = connectTimeout(request, "connect to " + where);
                break;
            }
            result.error = "cannot connect to " + where + " (connection refused or unreachable)";
            return Outcome::Unreachable;
        case httplib::Error::ConnectionTimeout:
            result.error = connectTimeout(request, "connect to " + where);
            break;
        case httplib::Error::SSLConnection:
            result.error = connectTimedOut ? connectTimeout(request, "connect to " + where)
                                           : "TLS handshake with " + where + " failed" + tlsDetail();
            break;
        case httplib::Error::SSLLoadingCerts:
            result.error = "cannot load the CA certificates " +
                           (request.caBundle.empty() ? std::string("of the system") : request.caBundle);
            break;
        case httplib::Error::SSLServerVerification:
            result.error = certificateRefused(address, tls ? tls->get_openssl_verify_result() : X509_V_OK);
            break;
        case httplib::Error::Read:
            result.error = "the connection to " + where + " broke while reading the answer";
            break;
        case httplib::Error::Write:
            result.error = "the connection to " + where + " broke while sending the request";
            break;
        default:
            result.error = "request to " + where + " failed (" + httplib::to_string(error) + ")";
            break;
    }
    return Outcome::Failed;
}

// One request to one address: its host's addresses in turn until one connects. The connect time-out
// covers the name's look-up and every address tried.
Outcome fetchOnce(const Request& request, const Address& address, Watchdog& watchdog, HttpsGetResult& result,
                  std::string& location) {
    const auto start = Clock::now();
    if (start >= request.deadline) {
        result.error = totalTimeout(request);
        return Outcome::Failed;
    }
    const auto connectBy = std::min(start + request.connect, request.deadline);
    std::vector<std::string> ips{address.host};
    if (!ipLiteral(address.host)) {
        if (resolve(request, address.host, connectBy, ips, result) != Outcome::Done) return Outcome::Failed;
    }
    Outcome outcome = Outcome::Failed;
    for (const std::string& ip : ips) {
        if (request.cancel.load()) {
            result.error = "request cancelled";
            return Outcome::Failed;
        }
        outcome = attempt(request, address, ip, connectBy, watchdog, result, location);
        if (outcome != Outcome::Unreachable) return outcome;
    }
    return Outcome::Failed;  // the error of the last address tried
}

void fetch(const HttpsGetOptions& options, const std::atomic<bool>& cancel, HttpsGetResult& result) {
    const auto start = Clock::now();
    Request request{options,
                    cancel,
                    {},
                    limitOf(options.totalTimeoutSeconds),
                    limitOf(options.connectTimeoutSeconds),
                    options.caBundlePath};
    request.deadline = start + request.total;
    if (request.caBundle.empty()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(kSystemBundle, ec)) request.caBundle = kSystemBundle;
    }

    Address address;
    if (std::string error = parseAddress(options.url, address); !error.empty()) {
        result.error = std::move(error);
        return;
    }
    SigpipeHeld sigpipe;  // before the watchdog, which inherits this thread's signal mask
    Watchdog watchdog(cancel, request.deadline);
    for (int redirects = 0;; ++redirects) {
        if (cancel.load()) {
            result.error = "request cancelled";
            return;
        }
        std::string location;
        const Outcome outcome = fetchOnce(request, address, watchdog, result, location);
        if (outcome != Outcome::Redirect) break;
        if (redirects == kMaxRedirects) {
            result.error = "too many redirects (more than " + std::to_string(kMaxRedirects) + ")";
            return;
        }
        Address next;
        if (std::string error = resolveLocation(address, location, next); !error.empty()) {
            result.error = std::move(error);
            return;
        }
        if (address.secure && !next.secure) {
            result.error = "redirect to a forbidden scheme \"http\" (an https request stays on https)";
            return;
        }
        address = std::move(next);
    }
}

}  // namespace

HttpsGetResult httpsGet(const HttpsGetOptions& options, const std::atomic<bool>& cancel) {
    HttpsGetResult result;
    try {
        fetch(options, cancel, result);
    } catch (const std::exception& e) {
        result.error = std::string("request failed: ") + e.what();
    } catch (...) {
        result.error = "request failed";
    }
    ERR_clear_error();  // leave nothing of ours in this thread's queue
    return result;
}

}  // namespace rl::services
