/*
 * Runs WorldClockClient against a local HTTPS server that is started once for the suite with
 * throwaway certificates. Each route gives one kind of answer: good, malformed, oversized,
 * redirected, slow or hanging. A request runs off the test's thread and its result waits in an
 * EventQueue, so a callback runs only when the test drains that queue. The server, its port and
 * the flags that free hanging handlers are static and shared by the tests, while the queue belongs
 * to a single test.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/services/world_clock_client.h"
#include "test_certificates.h"

namespace rl::services {
namespace {

using namespace std::chrono_literals;

using Certificates = testing::TestCertificates;

// The argument is pasted in as raw JSON, so the caller supplies the quotes of a string; leaving
// them out makes currentDateTime a number.
std::string answer(const std::string& currentDateTime) {
    return R"({"currentDateTime":)" + currentDateTime +
           R"(,"utcOffset":"-05:00:00","dayOfTheWeek":"Wednesday","timeZoneName":"Eastern Standard Time",)"
           R"("currentFileTime":134108028000000000,"ordinalDate":"2026-357","serviceResponse":null})";
}

// Binds to port 0, so the system picks a free port, reads the number back and closes the socket. A
// connection to that port is then refused.
int unusedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);  // nothing listens there any more
    return ntohs(addr.sin_port);
}

// Starts the server once, before the first test, and offers helpers to address it and fetch from
// it. Static members live for the whole suite; a new fixture object, and so a new queue, is made
// for each test.
class WorldClockTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        certs = new Certificates();
        ASSERT_TRUE(certs->ok) << "openssl could not make the test certificates";
        server = new httplib::SSLServer(certs->serverCert.c_str(), certs->serverKey.c_str());
        ASSERT_TRUE(server->is_valid());
        // The inner lambda holds its own copy of the body, because the handler runs long after the
        // setup has returned.
        auto json = [](std::string body) {
            return [body](const httplib::Request&, httplib::Response& res) {
                res.set_content(body, "application/json");
            };
        };
        server->Get("/api/json/est/now", json(answer(R"("2026-12-23T05:00-05:00")")));
        // The body is a good answer, so only the status can make the client refuse it.
        server->Get("/status500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(answer(R"("2026-12-23T05:00-05:00")"), "application/json");
        });
        server->Get("/notjson", json("<html>It works!</html>"));
        server->Get("/array", json(R"(["2026-12-23T05:00-05:00"])"));
        server->Get("/missing", json(R"({"utcOffset":"-05:00:00"})"));
        server->Get("/wrongtype", json(answer("20261223")));
        // The seconds and the Z do not fit the default format; a later test reads this same route
        // with a format that has both.
        server->Get("/badformat", json(answer(R"("2026-12-23T05:00:00Z")")));
        server->Get("/year9999", json(answer(R"("9999-12-23T05:00-05:00")")));
        // In UTC this is 2020-01-01T04:59, yet it must be refused: the year as written counts.
        server->Get("/year2019", json(answer(R"("2019-12-31T23:59-05:00")")));
        server->Get("/deep", json(std::string(5000, '[') + std::string(5000, ']')));
        // Leading spaces are valid JSON, so it is the size limit and not the parser that must stop
        // this one.
        server->Get("/huge",
                    json(std::string(10 * 1024 * 1024, ' ') + answer(R"("2026-12-23T05:00-05:00")")));
        // A chunked answer announces no length, so the client has to count the bytes as they
        // arrive.
        server->Get("/hugechunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 static const std::string block(64 * 1024, ' ');
                                                 // offset is the number of bytes sent so far: after
                                                 // 160 blocks of 64 KiB it reaches 10 MiB and the
                                                 // answer ends.
                                                 if (offset >= 10u * 1024 * 1024) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 // A failed write, as when the client has hung up at
                                                 // its limit, returns false and ends the transfer.
                                                 return sink.write(block.data(), block.size());
                                             });
        });
        server->Get("/tofile", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server->Get("/tohttp", [](const httplib::Request&, httplib::Response& res) {
            // The port is read when the request comes in; it is still 0 when this route is
            // registered.
            res.set_redirect("http://127.0.0.1:" + std::to_string(port) + "/api/json/est/now");
        });
        server->Get("/hang", [](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(hangMutex);
            // Counted under the lock and before the wait, so a test that sees the number knows the
            // request has arrived.
            ++hanging;
            // The condition is checked before sleeping, so a handler that arrives after the
            // release does not block.
            hangReleased.wait(lock, [] { return released || stopping; });
            res.set_content("{}", "application/json");
        });
        server->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Up to 40 steps of 50 ms, about 2 s: well past the 0.3 s limit of the timeout case.
            // The short steps let the teardown end it early.
            for (int i = 0; i < 40 && !stopping; ++i) std::this_thread::sleep_for(50ms);
            res.set_content(answer(R"("2026-12-23T05:00-05:00")"), "application/json");
        });
        // Binding comes before listening so that the port is known before a test builds an
        // address.
        port = server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        // listen_after_bind blocks until stop(), so it needs a thread of its own.
        serverThread = new std::thread([] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(1ms);
    }

    // The flag is not reset, so from here on /hang answers at once for the rest of the suite.
    static void releaseHanging() {
        std::lock_guard lock(hangMutex);
        released = true;
        hangReleased.notify_all();
    }

    // The order matters: handlers are woken first, then the server is stopped and its thread
    // joined, and only then are the objects deleted. A handler still waiting would hold up the
    // join. The pointers may be null if the setup stopped at a failed ASSERT.
    static void TearDownTestSuite() {
        {
            // Although stopping is atomic, it is set under the mutex; otherwise a handler could
            // miss the wakeup between its check and its sleep.
            std::lock_guard lock(hangMutex);
            stopping = true;
        }
        hangReleased.notify_all();
        if (server) server->stop();
        if (serverThread) serverThread->join();
        delete serverThread;
        delete server;
        delete certs;
    }

    // Another host can name the same server: "localhost" reaches it too, but the certificate
    // covers only 127.0.0.1.
    static std::string url(const std::string& path, const std::string& host = "127.0.0.1") {
        return "https://" + host + ":" + std::to_string(port) + path;
    }

    WorldClockSettings settingsFor(const std::string& address) const {
        WorldClockSettings s;
        s.url = address;
        // The test CA is in no system store, so without this path even the good answer would fail
        // on its certificate.
        s.caBundlePath = certs->ca;
        s.connectTimeoutSeconds = 2;
        s.totalTimeoutSeconds = 5;
        return s;
    }

    // Drains the queue as the frame loop would until the result arrives (a safety bound, not a timing check).
    WorldClockResult fetch(const WorldClockSettings& settings) {
        // The client lives only for this call, while the queue, a fixture member, outlives it.
        WorldClockClient client(settings, queue);
        std::optional<WorldClockResult> result;
        client.request([&result](const WorldClockResult& r) { result = r; });
        // 3000 rounds of 5 ms give at least 15 s, well above the 5 s total timeout.
        for (int i = 0; i < 3000 && !result; ++i) {
            std::this_thread::sleep_for(5ms);
            queue.drain();
        }
        EXPECT_TRUE(result.has_value()) << "no answer at all from " << settings.url;
        // Without an answer the test has already failed; the empty result avoids reading an empty
        // optional.
        return result.value_or(WorldClockResult{});
    }

    EventQueue queue;
    static inline Certificates* certs = nullptr;
    static inline httplib::SSLServer* server = nullptr;
    static inline std::thread* serverThread = nullptr;
    static inline int port = 0;
    // Atomic because /slow reads it without the mutex.
    static inline std::atomic<bool> stopping{false};
    static inline std::mutex hangMutex;
    static inline std::condition_variable hangReleased;
    // A plain bool, so it is only touched while hangMutex is held.
    static inline bool released = false;
    // Atomic because the test polls it without the lock.
    static inline std::atomic<int> hanging{0};
};

TEST_F(WorldClockTest, AGoodAnswerGivesTheServicesTime) {
    const WorldClockResult r = fetch(settingsFor(url("/api/json/est/now")));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(*r.time, (DateTime{2026, 12, 23, 5, 0, 0, 0, -300}));
    EXPECT_EQ(r.currentDateTime, "2026-12-23T05:00-05:00");
    EXPECT_EQ(r.error, "");
}

TEST_F(WorldClockTest, BadAnswersAndTransfersAreErrors) {
    // errorContains needs to match only part of the message. Some entries drop the first letter,
    // so "imeout" matches both "Timeout" and "timeout". A case that names no CA or timeout gets
    // the test CA and 5 s.
    struct Case {
        std::string url;
        const char* errorContains;
        std::string caBundle = certs->ca;
        double totalTimeout = 5;
    };
    const Case cases[] = {
        {url("/status500"), "HTTP status 500"},
        {url("/nowhere"), "HTTP status 404"},
        {url("/notjson"), "answer is not JSON"},
        {url("/array"), "not a JSON object"},
        {url("/deep"), "not JSON"},
        {url("/missing"), "no currentDateTime"},
        {url("/wrongtype"), "currentDateTime is not a string"},
        {url("/badformat"), "does not match yyyy-MM-dd'T'HH:mmzzz"},
        {url("/year9999"), "outside the years 2020 to 2100"},
        {url("/year2019"), "outside the years 2020 to 2100"},
        {url("/huge"), "larger than 65536 bytes"},
        {url("/hugechunked"), "larger than 65536 bytes"},
        {url("/tofile"), "forbidden scheme \"file\""},  // redirects stay on https
        {url("/tohttp"), "forbidden scheme \"http\""},
        {url("/slow"), "imeout", certs->ca, 0.3},
        {"https://127.0.0.1:" + std::to_string(unusedPort()) + "/api/json/est/now", "onnect"},
        // The server's certificate, checked against a CA that did not sign it, or the system's.
        {url("/api/json/est/now"), "certificate", certs->otherCa},
        {url("/api/json/est/now"), "certificate", ""},
        // Signed by the right CA, but not for this host name.
        {url("/api/json/est/now", "localhost"), "subject name", certs->ca},
        {"ftp://127.0.0.1/api/json/est/now", "rotocol"},
        {"", "URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " with CA " + c.caBundle);
        WorldClockSettings s = settingsFor(c.url);
        s.caBundlePath = c.caBundle;
        s.totalTimeoutSeconds = c.totalTimeout;
        const WorldClockResult r = fetch(s);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.time.has_value());
        EXPECT_NE(r.error, "");
        EXPECT_NE(r.error.find(c.errorContains), std::string::npos) << r.error;
    }
}

// A plain http:// clock, however it was configured, is never asked: anyone on the way could answer.
TEST_F(WorldClockTest, APlainHttpAddressIsRefusedWithoutARequest) {
    // The second address checks that an upper-case scheme is recognised as well.
    for (const std::string& address :
         {std::string("http://127.0.0.1:") + std::to_string(port) + "/api/json/est/now",
          std::string("HTTP://127.0.0.1:") + std::to_string(port) + "/api/json/est/now"}) {
        const WorldClockResult r = fetch(settingsFor(address));
        EXPECT_FALSE(r.ok()) << address;
        EXPECT_NE(r.error.find("http:// world clock is refused"), std::string::npos) << r.error;
    }
}

TEST_F(WorldClockTest, TheResultWaitsForTheEventStep) {
    WorldClockClient client(settingsFor(url("/api/json/est/now")), queue);
    int calls = 0;
    // Success adds 1 and failure 100, so a final value of 1 means exactly one callback, with a
    // good result.
    client.request([&calls](const WorldClockResult& r) { calls += r.ok() ? 1 : 100; });
    for (int i = 0; i < 2000 && client.inFlight() > 0; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(client.inFlight(), 0u);
    EXPECT_EQ(calls, 0);  // the request is done, but nothing runs off the main thread
    // The finished result sits in the queue as a single event until drain() runs it.
    EXPECT_EQ(queue.pending(), 1u);
    queue.drain();
    EXPECT_EQ(calls, 1);
}

TEST_F(WorldClockTest, DestroyingTheClientMidRequestCancelsWithoutACallback) {
    bool called = false;
    auto client = std::make_unique<WorldClockClient>(
        [this] {
            WorldClockSettings s = settingsFor(url("/hang"));
            // An hour, so that the timeout cannot end the requests in place of the cancel.
            s.totalTimeoutSeconds = 3600;
            return s;
        }(),
        queue);
    client->request([&called](const WorldClockResult&) { called = true; });
    client->request([&called](const WorldClockResult&) { called = true; });
    while (hanging < 2) std::this_thread::sleep_for(1ms);  // both requests are inside the server
    EXPECT_EQ(client->inFlight(), 2u);

    // The server never answers on its own: only a cancel lets the destructor return.
    auto destroyed = std::async(std::launch::async, [&client] { client.reset(); });
    // The destructor runs on another thread, so one that blocks fails the test after 20 s instead
    // of hanging it.
    const bool returned = destroyed.wait_for(20s) == std::future_status::ready;
    // Must come before the wait: a destructor stuck on the server can finish only once the
    // handlers answer.
    releaseHanging();
    destroyed.wait();
    EXPECT_TRUE(returned) << "the destructor waited for the server instead of cancelling";
    // Would run a callback that was queued despite the cancel.
    queue.drain();
    EXPECT_FALSE(called);
    EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(WorldClockTest, AConfiguredDateFormatIsUsed) {
    WorldClockSettings s = settingsFor(url("/badformat"));
    // K reads the Z of this answer as offset 0, the last field of the expected time.
    s.dateFormat = "yyyy-MM-dd'T'HH:mm:ssK";
    const WorldClockResult r = fetch(s);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(*r.time, (DateTime{2026, 12, 23, 5, 0, 0, 0, 0}));

    // Here the format itself is refused, whatever the server answers.
    s.dateFormat = "yyyy-MM-dd hh:mm";
    EXPECT_NE(fetch(s).error.find("cannot be used"), std::string::npos);
}

}  // namespace
}  // namespace rl::services
