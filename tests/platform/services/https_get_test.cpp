/*
 * Runs httpsGet against real httplib servers that live in the same process and listen on loopback
 * ports picked by the system. The suite starts them once, each on its own thread, and stops them
 * after the last test. Each test takes its options from optionsFor, changes what it needs and
 * compares the status, body and error that come back. The handlers share the flags stopping and
 * released and the counter hanging with the tests, which is how a test knows that a request is
 * inside a handler and how a blocked handler gets free. Nothing sets released back to false, so
 * /hang blocks only until the cancel test has released it.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "platform/services/https_get.h"
#include "test_certificates.h"

namespace rl::services {
namespace {

using namespace std::chrono_literals;

// Percent-encodes everything but unreserved characters, for an address inside a query.
std::string queryEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // std::isalnum is undefined for negative values other than EOF, and a negative char would
        // also give a negative index into hex after the shift, so the byte is made unsigned first.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits pick the first digit and the low four the second: "/" is 0x2F, so
            // indexes 2 and 15 give "%2F".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A TCP port that accepts connections (the kernel completes them) but never reads or answers:
// a TLS handshake there waits forever.
class SilentListener {
public:
    SilentListener() {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the kernel to pick a free one when
        // the socket is bound.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_socket, 16);
        // getsockname reads len as the size of the buffer and writes the real size back. It is
        // what fills in the port the kernel chose, so it has to come after the bind.
        socklen_t len = sizeof addr;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~SilentListener() { ::close(m_socket); }
    // The object owns its descriptor, and a copy would close the same number twice.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// Finds a port where a connection is refused: the kernel picks a free one, its number is noted,
// and the socket is closed without ever listening. This holds as long as nothing else takes the
// port in the meantime.
int closedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

// An https and an http server on 127.0.0.1 with the same routes, and an http one on [::1] when the
// machine has IPv6. The server's certificate names localhost as its common name but lists only
// 127.0.0.1 as a subject name, so "localhost" must be refused.
class HttpsGetTest : public ::testing::Test {
protected:
    // Binds all the servers before starting a thread, so that the ports are known by the time a
    // handler reads them. An assertion that fails here returns at once and leaves the later
    // servers null, which the tear-down has to cope with.
    static void SetUpTestSuite() {
        certs = new testing::TestCertificates("/CN=localhost", "IP:127.0.0.1");
        ASSERT_TRUE(certs->ok) << "openssl could not make the test certificates";
        tls = new httplib::SSLServer(certs->serverCert.c_str(), certs->serverKey.c_str());
        ASSERT_TRUE(tls->is_valid());
        plain = new httplib::Server();
        plain6 = new httplib::Server();
        // The cast gives the list a single element type, without which the range-for could not
        // deduce it.
        for (httplib::Server* s : {static_cast<httplib::Server*>(tls), plain, plain6}) routes(*s);
        tlsPort = tls->bind_to_any_port("127.0.0.1");
        plainPort = plain->bind_to_any_port("127.0.0.1");
        // This port is not asserted, since a machine without IPv6 has no ::1 to bind. The server
        // is then not started, and the header test skips its IPv6 half.
        plain6Port = plain6->bind_to_any_port("::1");
        ASSERT_GT(tlsPort, 0);
        ASSERT_GT(plainPort, 0);
        for (httplib::Server* s : {static_cast<httplib::Server*>(tls), plain, plain6}) {
            if (s == plain6 && plain6Port <= 0) continue;
            // The lambda copies s because the loop variable moves on while the thread runs. The
            // wait after it makes sure that each server is up before the first test sends a
            // request.
            threads.emplace_back([s] { s->listen_after_bind(); });
            while (!s->is_running()) std::this_thread::sleep_for(1ms);
        }
    }

    static void TearDownTestSuite() {
        {
            // The lock is needed although stopping is atomic. Without it the flag could change
            // just after a /hang handler has tested it and before that handler sleeps, so the
            // notification would be lost and the handler would not wake.
            std::lock_guard lock(hangMutex);
            stopping = true;
        }
        hangReleased.notify_all();
        // Servers that the set-up did not get to are still null, hence the check; deleting a null
        // pointer further down does nothing.
        for (httplib::Server* s : {static_cast<httplib::Server*>(tls), plain, plain6})
            if (s) s->stop();
        // The threads run inside the server objects, so they must have ended before those are
        // deleted.
        for (auto& t : threads) t.join();
        threads.clear();
        delete tls;
        delete plain;
        delete plain6;
        delete certs;
    }

    // The location is sent as given, relative or absolute, so resolving it is left to the client
    // under test.
    static void redirect(httplib::Response& res, const std::string& location) {
        res.status = 302;
        res.set_header("Location", location);
    }

    // Puts the path and the parsed parameters back together, so the body tells which address the
    // client asked for in the end. Values appear decoded, not as they were sent.
    static void echo(const httplib::Request& req, httplib::Response& res) {
        std::string text = req.path;
        for (auto it = req.params.begin(); it != req.params.end(); ++it)
            text += (it == req.params.begin() ? "?" : "&") + it->first + "=" + it->second;
        res.set_content(text, "text/plain");
    }

    static void routes(httplib::Server& s) {
        // /hop/N redirects N times (relative Locations) before it answers.
        s.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // For /hop/3 the client is sent to /hop/2, /hop/1 and /hop/0, which makes three
            // redirects and a fourth request that gets the body.
            const int n = std::stoi(req.matches[1]);
            if (n > 0)
                redirect(res, "/hop/" + std::to_string(n - 1));
            else
                res.set_content("arrived", "text/plain");
        });
        // Likewise, but each answer takes 200 ms.
        s.Get(R"(/slowhop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The 200 ms are slept in twenty short steps so that the tear-down does not have to
            // sit out the whole delay.
            for (int i = 0; i < 20 && !stopping; ++i) std::this_thread::sleep_for(10ms);
            const int n = std::stoi(req.matches[1]);
            if (n > 0)
                redirect(res, "/slowhop/" + std::to_string(n - 1));
            else
                res.set_content("arrived", "text/plain");
        });
        // Redirects to the Location in its query; without one it says where it was reached.
        s.Get("/a/b/redirect", [](const httplib::Request& req, httplib::Response& res) {
            // A location such as "?q=2" leads back to this same path without a "to" parameter, and
            // the echo then ends the chain.
            if (req.has_param("to"))
                redirect(res, req.get_param_value("to"));
            else
                echo(req, res);
        });
        // /to/http/REST and /to/https/REST: to REST on the other servers on 127.0.0.1.
        s.Get(R"(/to/(https?)/(.*))", [](const httplib::Request& req, httplib::Response& res) {
            // The ports are read when a request arrives, because they are still 0 while the routes
            // are being added. The rest of the path may name this route again:
            // /to/https/to/http/hop/0 goes to https first, and from there tries to go back to
            // http.
            const bool secure = req.matches[1] == "https";
            redirect(res, std::string(secure ? "https" : "http") + "://127.0.0.1:" +
                              std::to_string(secure ? tlsPort : plainPort) + "/" + req.matches[2].str());
        });
        s.Get(R"(/big/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
        // No Content-Length to go by: the size shows only while reading.
        s.Get(R"(/bigchunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t size = std::stoul(req.matches[1]);
            // The provider is called after this handler has returned, so it holds its own copy of
            // size.
            res.set_chunked_content_provider(
                "text/plain", [size](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= size) {
                        sink.done();
                        return true;
                    }
                    // Pieces of 7 bytes keep the limit away from a piece boundary: 100 bytes go
                    // out as 14 full pieces and one of 2, and 101 bytes end with one of 3. The
                    // reader therefore has to notice the excess in the middle of a piece.
                    const std::string piece(std::min<std::size_t>(7, size - offset), 'x');
                    return sink.write(piece.data(), piece.size());
                });
        });
        s.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            // The count of User-Agent headers shows whether the HTTP library added its own beside
            // ours, which would make it 2.
            res.set_content("Accept=" + req.get_header_value("Accept") +
                                ";User-Agent=" + req.get_header_value("User-Agent") +
                                ";agents=" + std::to_string(req.get_header_value_count("User-Agent")) +
                                ";Host=" + req.get_header_value("Host"),
                            "text/plain");
        });
        s.Get("/hang", [](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(hangMutex);
            // Tells the cancel test that a request has got this far. That test polls the counter
            // without the lock, so it is atomic.
            ++hanging;
            // The condition is tested before sleeping and after each wake-up, so a request that
            // comes in after the release is answered at once and a spurious wake-up does no harm.
            hangReleased.wait(lock, [] { return released || stopping; });
            res.set_content("late", "text/plain");
        });
        // httplib tries the handlers in the order they were added, so this catch-all has to stay
        // last or it would hide those added after it.
        s.Get(".*", echo);
    }

    // The host can be changed so that the same server is reached under a name its certificate does
    // not cover.
    static std::string https(const std::string& path, const std::string& host = "127.0.0.1") {
        return "https://" + host + ":" + std::to_string(tlsPort) + path;
    }
    static std::string http(const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(plainPort) + path;
    }

    // The defaults trust the test CA and keep both time limits short, so a request that gets stuck
    // fails its test within seconds.
    static HttpsGetOptions optionsFor(const std::string& url) {
        HttpsGetOptions o;
        o.url = url;
        o.caBundlePath = certs->ca;
        o.connectTimeoutSeconds = 2;
        o.totalTimeoutSeconds = 5;
        return o;
    }

    // For requests that nobody cancels: the flag lives on this stack frame and stays false for the
    // whole call.
    static HttpsGetResult get(const HttpsGetOptions& options) {
        std::atomic<bool> cancel{false};
        return httpsGet(options, cancel);
    }

    // The suite owns these raw pointers. They are static because the set-up and tear-down of a
    // suite are static functions that run outside any one test object.
    static inline testing::TestCertificates* certs = nullptr;
    static inline httplib::SSLServer* tls = nullptr;
    static inline httplib::Server* plain = nullptr;
    static inline httplib::Server* plain6 = nullptr;
    static inline std::vector<std::thread> threads;
    static inline int tlsPort = 0, plainPort = 0, plain6Port = 0;
    // Atomic because /slowhop reads it without taking hangMutex.
    static inline std::atomic<bool> stopping{false};
    static inline std::mutex hangMutex;
    static inline std::condition_variable hangReleased;
    // A plain bool, so it may be read or written only while hangMutex is held.
    static inline bool released = false;
    static inline std::atomic<int> hanging{0};
};

TEST_F(HttpsGetTest, RedirectsAreFollowedUpToThreeAndNeverFromHttpsToHttp) {
    struct Case {
        std::string url;
        long status;
        std::string body;
        std::string error;
    };
    // Three redirects are allowed, so /hop/3 arrives and /hop/4 is stopped at its fourth. A chain
    // that is refused reports the status of the redirect it stopped at, 302, and no body.
    const Case cases[] = {
        {https("/hop/3"), 200, "arrived", ""},
        {https("/hop/4"), 302, "", "too many redirects (more than 3)"},
        {http("/hop/3"), 200, "arrived", ""},
        {https("/to/http/hop/0"), 302, "", "redirect to a forbidden scheme \"http\""},
        // From http up to https is fine, and from there it stays on https.
        {http("/to/https/hop/0"), 200, "arrived", ""},
        {http("/to/https/to/http/hop/0"), 302, "", "redirect to a forbidden scheme \"http\""},
        {https("/a/b/redirect?to=" + queryEncoded("file:///etc/passwd")), 302, "",
         "redirect to a forbidden scheme \"file\""},
        {https("/a/b/redirect?to=" + queryEncoded("https://[::1")), 302, "", "bad redirect address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const HttpsGetResult r = get(optionsFor(c.url));
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // An empty expectation is compared exactly, because searching for an empty text would
        // succeed in any error. The other rows look only for the part of the message that matters.
        if (c.error.empty())
            EXPECT_EQ(r.error, "");
        else
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST_F(HttpsGetTest, ARelativeLocationResolvesAgainstTheAddressThatSentIt) {
    const std::string self = "127.0.0.1:" + std::to_string(tlsPort);
    // The sending address is /a/b/redirect, so "../c" drops "redirect" and then "b" to give /a/c.
    // In "../../../../c" the steps beyond the root are ignored, which leaves /c. The fragment
    // "#part" is not sent to the server, so it is missing from the echoed address.
    const std::pair<std::string, std::string> cases[] = {
        {"/x/y?z=1", "/x/y?z=1"},
        {"c", "/a/b/c"},
        {"sub/", "/a/b/sub/"},
        {"../c", "/a/c"},
        {"./c/../d?e=f", "/a/b/d?e=f"},
        {"../../../../c", "/c"},
        {"?q=2", "/a/b/redirect?q=2"},
        {"//" + self + "/x", "/x"},
        {"https://" + self + "/x#part", "/x"},
    };
    for (const auto& [location, reached] : cases) {
        SCOPED_TRACE(location);
        // The location has to be encoded: a raw "#" would be cut off as the fragment of the outer
        // address, and a raw "&" would end the parameter.
        const HttpsGetResult r = get(optionsFor(https("/a/b/redirect?to=" + queryEncoded(location))));
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, reached);
    }
}

TEST_F(HttpsGetTest, TheTotalTimeoutCoversTheWholeRedirectChain) {
    // Each answer (200 ms) fits the 500 ms easily; four of them in a row do not.
    HttpsGetOptions options = optionsFor(https("/slowhop/0"));
    options.totalTimeoutSeconds = 0.5;
    HttpsGetResult r = get(options);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, "arrived");

    // This chain needs four answers of 200 ms, 800 ms in all, so the limit runs out during the
    // third. A limit that began anew with each hop would let it through.
    options.url = https("/slowhop/3");
    r = get(options);
    EXPECT_EQ(r.error, "timeout: the request took longer than 500 ms");
    EXPECT_EQ(r.body, "");
}

TEST_F(HttpsGetTest, AnAnswerOverTheLimitIsAnErrorAndNoBody) {
    struct Case {
        std::string path;
        bool fits;
    };
    // The limit is inclusive: 100 bytes fit and 101 do not. Each size is sent once with a declared
    // length and once in chunks, as the excess shows up at a different moment in each.
    const Case cases[] = {
        {"/big/100", true},
        {"/big/101", false},
        {"/bigchunked/100", true},
        {"/bigchunked/101", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpsGetOptions options = optionsFor(https(c.path));
        options.maxBodyBytes = 100;
        const HttpsGetResult r = get(options);
        // The status stays 200 for an answer that is too large, so the error text is what tells a
        // caller that the body was dropped.
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.error, c.fits ? "" : "answer is larger than 100 bytes");
        EXPECT_EQ(r.body, c.fits ? std::string(100, 'x') : "");
    }
}

TEST_F(HttpsGetTest, ConnectionAndCertificateFailuresSayWhatHappened) {
    // Has to outlive the loop below, since several rows connect to its port.
    const SilentListener silent;
    const std::string silentAt = "127.0.0.1:" + std::to_string(silent.port());
    const int closed = closedPort();
    struct Case {
        std::string url;
        std::string error;
        // Rows that give just an address and an error get the right CA and a limit of 2 seconds
        // from these defaults.
        std::string ca = certs->ca;
        double connectTimeout = 2;
    };
    // An empty CA path still ends in a refusal, so leaving it out does not switch the certificate
    // check off. Zero and NaN seconds both come out as a limit of 1 ms. Names under .invalid are
    // reserved and do not resolve.
    const Case cases[] = {
        // The common name says localhost, but the subject names do not.
        {https("/hop/0", "localhost"), "server certificate refused: no subject name matches localhost"},
        {https("/hop/0"), "server certificate refused: unable to get local issuer certificate",
         certs->otherCa},
        {https("/hop/0"), "server certificate refused: unable to get local issuer certificate", ""},
        {https("/hop/0"), "cannot load the CA certificates /nonexistent/ca.pem", "/nonexistent/ca.pem"},
        {"https://127.0.0.1:" + std::to_string(closed) + "/",
         "cannot connect to 127.0.0.1:" + std::to_string(closed) + " (connection refused or unreachable)"},
        {"https://" + silentAt + "/", "timeout: cannot connect to " + silentAt + " within 200 ms", certs->ca,
         0.2},
        // No limit is no wait at all, never an endless one.
        {"https://" + silentAt + "/", "timeout: cannot connect to " + silentAt + " within 1 ms", certs->ca,
         0},
        {"https://" + silentAt + "/", "timeout: cannot connect to " + silentAt + " within 1 ms", certs->ca,
         std::nan("")},
        {"https://no-such-host.invalid/", "cannot resolve the host name no-such-host.invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " with CA " + c.ca);
        HttpsGetOptions options = optionsFor(c.url);
        options.caBundlePath = c.ca;
        options.connectTimeoutSeconds = c.connectTimeout;
        const HttpsGetResult r = get(options);
        EXPECT_EQ(r.error, c.error);
        // A status of 0 means that no HTTP answer came in, which sets these failures apart from a
        // refused redirect.
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.body, "");
    }
}

TEST_F(HttpsGetTest, AddressesOtherThanHttpOrHttpsAreRefusedUnsent) {
    const std::string port = std::to_string(tlsPort);
    // The ports 0 and 65536 lie just outside the valid range on either side. Several rows name the
    // port of the running server, so a request that was sent in spite of the bad address could get
    // an answer and a status other than 0.
    const std::pair<std::string, std::string> cases[] = {
        {"", "bad URL: it is empty"},
        {"ftp://127.0.0.1/x", "unsupported protocol \"ftp\" (only http and https)"},
        {"127.0.0.1:" + port + "/hop/0", "bad URL: it does not start with http:// or https://"},
        {"https:///hop/0", "bad URL: no host"},
        {"https://127.0.0.1:0/", "bad URL: the port is not a number from 1 to 65535"},
        {"https://127.0.0.1:65536/", "bad URL: the port is not a number from 1 to 65535"},
        {"https://127.0.0.1:44x/", "bad URL: the port is not a number from 1 to 65535"},
        {"https://me@127.0.0.1:" + port + "/", "bad URL: user names in addresses are not supported"},
        {"https://[::1:" + port + "/", "bad URL: an IPv6 address without its closing bracket"},
        {"https://[127.0.0.1]:" + port + "/", "bad URL: not an IPv6 address in brackets"},
        {"https://127.0.0.1:" + port + "/a b",
         "bad URL: it holds a space, a control character or a byte outside ASCII"},
        {"https://127.0.0.1:" + port + "/a\r\nX-Injected: 1",
         "bad URL: it holds a space, a control character or a byte outside ASCII"},
    };
    for (const auto& [url, error] : cases) {
        SCOPED_TRACE(url);
        const HttpsGetResult r = get(optionsFor(url));
        EXPECT_EQ(r.error, error);
        EXPECT_EQ(r.status, 0);
    }
}

TEST_F(HttpsGetTest, TheRequestCarriesOurHeadersAndTheRightHost) {
    // RL_VERSION is a string literal that the compiler joins to its neighbours. The Host value is
    // added per request, because it has to name the port whenever that is not the scheme's
    // default.
    const std::string expected = "Accept=application/json;User-Agent=ridgeline/" RL_VERSION ";agents=1;Host=";
    HttpsGetResult r = get(optionsFor("HTTPS://127.0.0.1:" + std::to_string(tlsPort) + "/headers"));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, expected + "127.0.0.1:" + std::to_string(tlsPort));

    // The https half has been checked by now; the skip drops just the IPv6 half, though the whole
    // test is then reported as skipped.
    if (plain6Port <= 0) GTEST_SKIP() << "no IPv6 loopback here";
    const std::string host6 = "[::1]:" + std::to_string(plain6Port);
    r = get(optionsFor("http://" + host6 + "/headers"));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, expected + host6);
}

TEST_F(HttpsGetTest, CancelStopsARequestWaitingForItsAnswer) {
    std::atomic<bool> cancel{true};
    // The counter keeps growing over the whole suite, so the test compares it with its value at
    // the start instead of with 0.
    const int before = hanging;
    HttpsGetResult r = httpsGet(optionsFor(https("/hang")), cancel);
    EXPECT_EQ(r.error, "request cancelled");
    EXPECT_EQ(hanging, before) << "a cancelled request reached the server";

    cancel = false;
    HttpsGetOptions options = optionsFor(https("/hang"));
    // With an hour to go, the time limit cannot be what ends the request, so an early return must
    // come from the cancel flag.
    options.totalTimeoutSeconds = 3600;
    // The lambda holds options and cancel by reference, so options must not change until the
    // result has been collected.
    auto pending = std::async(std::launch::async, [&] { return httpsGet(options, cancel); });
    while (hanging == before) std::this_thread::sleep_for(1ms);  // the request is inside the server
    cancel = true;
    // The outcome is stored and not asserted yet. Leaving the test here would skip the release
    // below, and the destructor of a future from std::async waits for its task, which might still
    // be waiting for the server.
    const bool returned = pending.wait_for(20s) == std::future_status::ready;
    {
        // Same rule as in the tear-down: the flag changes under the lock, so that a handler about
        // to sleep does not miss the notification.
        std::lock_guard lock(hangMutex);
        released = true;
    }
    hangReleased.notify_all();
    r = pending.get();
    EXPECT_TRUE(returned) << "the request waited for the server instead of stopping";
    EXPECT_EQ(r.error, "request cancelled");
    EXPECT_EQ(r.status, 0);

    // Likewise in the middle of a TLS handshake that would never end.
    const SilentListener silent;
    // The first request has finished, so the flag and the options can be used again for the second
    // one.
    cancel = false;
    options.url = "https://127.0.0.1:" + std::to_string(silent.port()) + "/";
    // Both limits are now an hour, so neither can end the handshake before the cancel does.
    options.connectTimeoutSeconds = 3600;
    pending = std::async(std::launch::async, [&] { return httpsGet(options, cancel); });
    // The silent listener gives no sign that a client has connected, so a short sleep stands in
    // for the counter used above.
    std::this_thread::sleep_for(100ms);  // the socket is made and connected by now, or soon after
    cancel = true;
    ASSERT_EQ(pending.wait_for(20s), std::future_status::ready) << "the handshake was not cut short";
    EXPECT_EQ(pending.get().error, "request cancelled");
}

}  // namespace
}  // namespace rl::services
