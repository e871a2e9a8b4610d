/*
 * Makes one GET over HTTP or HTTPS under a total deadline, a connect time-out, a size limit and a
 * cancel flag, and follows a few redirects itself. Control runs from httpsRequest to fetch, which
 * loops over redirects, to fetchOnce, which loops over a host's addresses, to attempt, which talks
 * to one of them. The Outcome each step returns tells the loop above whether to stop, follow or
 * try the next address; the status, body and error text gather in one shared result. A watchdog
 * tied to the cancel flag and the deadline serves the whole chain.
 */
#include "app/net_module/https_request.h"

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/net_module/host_lookup.h"
#include "app/net_module/http_address.h"
#include "app/net_module/request_watchdog.h"
#include "app/net_module/sigpipe_held.h"

namespace rl::services {
namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

// Redirects followed, not requests made: up to four requests can go out.
constexpr int kMaxRedirects = 3;
// Debian's bundle, the one the system's tools trust.
constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";

// NaN and anything below 1 ms become 1 ms: a zero limit would mean no wait at all, or none at all.
Micros limitOf(double seconds) {
    // Written as a negated comparison because any comparison with NaN is false.
    if (!(seconds > 0.001)) return std::chrono::milliseconds(1);
    // The cap of one hour also takes in infinity and keeps the conversion to an integer within
    // range. 0.0015 s becomes 1500 microseconds.
    return Micros(static_cast<std::int64_t>(std::ceil(std::min(seconds, 3600.0) * 1e6)));
}

// Rounded to the nearest millisecond, for messages only.
long long millisecondsOf(Micros d) { return static_cast<long long>(std::llround(d.count() / 1000.0)); }

// For the library's time-outs: whole milliseconds, rounded up, as its socket waits truncate to them
// (0.9 ms would be no wait at all).
std::pair<time_t, time_t> secondsAndMicros(Micros d) {
    // 1,234,567 microseconds round up to 1235 ms, which gives 1 s and 235,000 microseconds.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
    return {static_cast<time_t>(ms / 1000), static_cast<time_t>(ms % 1000 * 1000)};
}

// The reason of OpenSSL's last error on this thread, in brackets, or nothing.
std::string tlsDetail() {
    // Peeking leaves the error in the queue. The text describes the current request only because
    // attempt empties the queue before its Get.
    const unsigned long code = ERR_peek_last_error();
    const char* reason = code ? ERR_reason_error_string(code) : nullptr;
    return reason ? std::string(" (") + reason + ")" : std::string();
}

// A verify result of OK also lands on the name message: the chain had no error of its own, so the
// refusal is put down to the name. Other codes are given in OpenSSL's words.
std::string certificateRefused(const Address& address, long verifyResult) {
    if (verifyResult == X509_V_OK || verifyResult == X509_V_ERR_HOSTNAME_MISMATCH ||
        verifyResult == X509_V_ERR_IP_ADDRESS_MISMATCH)
        return "server certificate refused: no subject name matches " + address.host;
    return std::string("server certificate refused: ") + X509_verify_cert_error_string(verifyResult);
}

// What stays the same across redirects and addresses. The options and the cancel flag are
// references to the caller's objects, which must outlive the request; the deadline is a fixed
// point in time, so no redirect extends it.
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

// Unreachable alone lets fetchOnce go on to another address; Failed comes with an error text
// already set and ends the request.
enum class Outcome { Done, Redirect, Failed, Unreachable };

// The name's addresses, looked up within the connect time-out (until).
Outcome resolve(const Request& request, const std::string& host, Clock::time_point until,
                std::vector<std::string>& addresses, HttpsGetResult& result) {
    HostLookup lookup = lookUpHost(host, until, request.cancel);
    switch (lookup.end) {
        case HostLookup::End::Found:
            addresses = std::move(lookup.addresses);
            return Outcome::Done;
        case HostLookup::End::Cancelled:
            result.error = "request cancelled";
            break;
        case HostLookup::End::TimedOut:
            // The limit passed in is the earlier of the connect limit and the deadline, so the
            // time at which the wait ended tells which one ran out. With a connect limit of 5 s
            // and a total of 3 s, the message names the total.
            result.error = lookup.endedAt >= request.deadline
                               ? totalTimeout(request)
                               : connectTimeout(request, "resolve the host name " + host);
            break;
        case HostLookup::End::NotFound:
            result.error = "cannot resolve the host name " + host;
            break;
    }
    return Outcome::Failed;
}

// One request to one address of the host, which must connect by connectBy; a redirect leaves its
// Location in location. Unreachable: no connection, another address may do.
Outcome attempt(const Request& request, const Address& address, const std::string& ip,
                Clock::time_point connectBy, RequestWatchdog& watchdog, HttpsGetResult& result,
                std::string& location) {
    const auto start = Clock::now();
    // Both remainders come from the same clock reading. The total is tested first, so a request
    // out of time altogether is not reported as a slow connection.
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
    // A second, non-owning view of the client, kept because the verify result can be read only
    // through the TLS type. It stays null for plain http.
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
        // Servers that offer nothing newer than TLS 1.1 fail in the handshake.
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
        // OpenSSL checks the name within the chain's verification: subject alternative names only
        // (the common name is no name, whatever names the certificate lists), no partial wildcards.
        X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ctx);
        X509_VERIFY_PARAM_set_hostflags(
            param, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT | X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        // An address literal is compared with the certificate's IP entries and a name with its DNS
        // entries; the two kinds do not match each other.
        const int named = ipLiteral(address.host)
                              ? X509_VERIFY_PARAM_set1_ip_asc(param, address.host.c_str())
                              : X509_VERIFY_PARAM_set1_host(param, address.host.c_str(), address.host.size());
        // Without an expected name set, verification would accept a valid certificate issued for
        // another host, so the request ends here.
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
    // The library applies these limits to each wait on the socket, not to the whole exchange. A
    // server that sends a byte now and then would keep renewing them, which is why the deadline is
    // also enforced by the watchdog and in onBody.
    client->set_read_timeout(leftSec, leftUsec);
    client->set_write_timeout(leftSec, leftUsec);

    const httplib::Headers headers{{"Accept", "application/json"}, {"User-Agent", "ridgeline/" RL_VERSION}};
    const std::size_t limit = request.options.maxBodyBytes;
    // A callback can stop the transfer only by returning false, which the library reports as a
    // plain cancel. These flags keep the real reason for the checks after the Get.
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
        // Refuses an oversized answer before its body is read. A header that is absent or not a
        // clean number is passed over, as onBody counts the bytes that really arrive.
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
        // Compares with the room left instead of adding the sizes, so nothing can overflow. With a
        // limit of 100 and 90 bytes held, a piece of 10 fits and one of 11 is refused whole.
        if (size > limit - std::min(limit, result.body.size())) {
            tooLarge = true;
            return false;
        }
        result.body.append(data, size);
        return true;
    };

    // The library calls this when it creates the socket, before connecting, so the watchdog has it
    // during the connection and the handshake too.
    client->set_socket_options([&watchdog](socket_t socket) { watchdog.adopt(socket); });

    // An error left by earlier TLS work on this thread would otherwise show up in tlsDetail as
    // this request's reason.
    ERR_clear_error();
    const httplib::Result response = client->Get(address.target, headers, onResponse, onBody);
    watchdog.release();
    const auto now = Clock::now();
    const httplib::Error error = response.error();

    // The flags set in onResponse and onBody come before the library's error, since a transfer
    // stopped by a callback counts as failed there.
    if (redirect) return Outcome::Redirect;
    if (tooLarge) {
        result.error = "answer is larger than " + std::to_string(limit) + " bytes";
        result.body.clear();
        return Outcome::Failed;
    }
    // A complete answer stands even if the cancel or the deadline arrived just after it.
    if (error == httplib::Error::Success) return Outcome::Done;
    // A stop from outside can surface as a read, write or connection error, so cancel and deadline
    // are ruled out before the error code is put into words. Cancel wins if both apply.
    if (cancelSeen || watchdog.stopped() == RequestWatchdog::Stopped::Cancelled || request.cancel.load()) {
        result.error = "request cancelled";
        return Outcome::Failed;
    }
    if (deadlineSeen || watchdog.stopped() == RequestWatchdog::Stopped::Deadline || now >= request.deadline) {
        result.error = totalTimeout(request);
        return Outcome::Failed;
    }
    // Running out of connect time can also appear as a plain connection error or a failed
    // handshake; the clock tells these apart.
    const bool connectTimedOut = now >= connectBy;
    switch (error) {
        case httplib::Error::Connection:
            if (connectTimedOut) {
                result.error = connectTimeout(request, "connect to " + where);
                break;
            }
            result.error = "cannot connect to " + where + " (connection refused or unreachable)";
            // The one case worth another address: the connection failed with connect time to
            // spare. After a time-out the next address would have no time left either.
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
Outcome fetchOnce(const Request& request, const Address& address, RequestWatchdog& watchdog,
                  HttpsGetResult& result, std::string& location) {
    const auto start = Clock::now();
    if (start >= request.deadline) {
        result.error = totalTimeout(request);
        return Outcome::Failed;
    }
    // One limit for look-up and connections together: with 5 s allowed and 2 s spent on the name,
    // the addresses share the remaining 3 s. It is cut to the deadline, so it never reaches past
    // the total.
    const auto connectBy = std::min(start + request.connect, request.deadline);
    // Holds the host itself, which is all an address literal needs; for a name, resolve replaces
    // the list.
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
        // Anything but Unreachable is final, a failed certificate or a time-out included: the
        // other addresses are not tried after it.
        if (outcome != Outcome::Unreachable) return outcome;
    }
    return Outcome::Failed;  // the error of the last address tried
}

// Sets the limits once for the whole chain, then loops until an answer, an error or one redirect
// too many. The result belongs to httpsRequest and is filled in place, so what was gathered is
// still there if an exception cuts this short.
void fetch(const HttpsGetOptions& options, const std::atomic<bool>& cancel, HttpsGetResult& result) {
    const auto start = Clock::now();
    Request request{options,
                    cancel,
                    {},
                    limitOf(options.totalTimeoutSeconds),
                    limitOf(options.connectTimeoutSeconds),
                    options.caBundlePath};
    // Set after the struct is built because it needs the clamped total. The count starts on entry,
    // so parsing the address is inside the limit.
    request.deadline = start + request.total;
    // Used only when the caller names no bundle. The error_code form does not throw on a file
    // system error; if the file is not there, the path stays empty and the library's default store
    // applies.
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
    RequestWatchdog watchdog(cancel, request.deadline);
    for (int redirects = 0;; ++redirects) {
        if (cancel.load()) {
            result.error = "request cancelled";
            return;
        }
        std::string location;
        const Outcome outcome = fetchOnce(request, address, watchdog, result, location);
        if (outcome != Outcome::Redirect) break;
        // Tested after the request, so the third redirect is still followed and a fourth is an
        // error.
        if (redirects == kMaxRedirects) {
            result.error = "too many redirects (more than " + std::to_string(kMaxRedirects) + ")";
            return;
        }
        // A separate object, because resolveLocation reads the current address while it writes the
        // new one.
        Address next;
        if (std::string error = resolveLocation(address, location, next); !error.empty()) {
            result.error = std::move(error);
            return;
        }
        // Compares with the previous hop: http may lead to https, but from then on the chain
        // cannot go back.
        if (address.secure && !next.secure) {
            result.error = "redirect to a forbidden scheme \"http\" (an https request stays on https)";
            return;
        }
        address = std::move(next);
    }
}

}  // namespace

// No exception leaves this function: failures come back as text in the error field, those thrown
// by the library or by an allocation included.
HttpsGetResult httpsRequest(const HttpsGetOptions& options, const std::atomic<bool>& cancel) {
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
