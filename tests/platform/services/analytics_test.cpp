/*
 * Exercises three services that share an event queue: one appends events to a JSON-lines file and
 * counts them, the others deliver injected messages, tokens and opened notifications to handlers.
 * Injecting or requesting something queues it, and handlers run when the test calls drain(), so
 * the tests check both before and after that call. File tests read the text back from a temporary
 * folder, including after a forked writer has been killed. The captured log is shared by the whole
 * process, which is why the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <nlohmann/json.hpp>

#include "platform/engine/base/log.h"
#include "platform/services/analytics.h"
#include "platform/services/manual_device_clock.h"
#include "platform/services/messaging.h"
#include "platform/services/push_service.h"
#include "temp_dir.h"

namespace rl::services {
namespace {

using testing::readFile;
using testing::splitLines;
using testing::TempDir;
using testing::writeFile;

// Gives each test its own folder, queue and clock. The services take the queue and clock by name
// from here, so a test can destroy a service in an inner scope and still drain the queue
// afterwards.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clearCapture(); }

    TempDir dir;
    EventQueue queue;
    double unscaled = 0.0;
    // The clock reads unscaled through this, so setting that field moves time: 2.0 turns
    // 10:00:00.123 into 10:00:02.123. The 1'234'567 ticks of 100 ns are 0.1234567 s, which the
    // file shows cut to .123.
    ManualDeviceClock clock{[this] { return unscaled; }, DateTime{2026, 12, 23, 10, 0, 0, 1'234'567, 0}};
};

TEST_F(AnalyticsTest, AppendsOneJsonLinePerEventAndCounts) {
    {
        // The "state" folder has not been made by the test; the service has to create it before
        // its file can be read below.
        Analytics analytics(dir.path() / "state", queue, clock);
        analytics.logEvent("lvl_0_win");
        unscaled = 2.0;
        analytics.logEvent("lvl_0_lose");
        analytics.logEvent("lvl_0_win");
        analytics.logEvent("");  // refused
        EXPECT_EQ(analytics.count("lvl_0_win"), 2);
        EXPECT_EQ(analytics.count("lvl_0_lose"), 1);
        EXPECT_EQ(analytics.count("lvl_1_win"), 0);
        // Three, not four: the event with the empty name is neither counted nor written.
        EXPECT_EQ(analytics.total(), 3);
        EXPECT_TRUE(Log::contains("without a name"));
    }
    const auto lines = splitLines(readFile(dir.path() / "state" / "analytics.jsonl"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"time":"2026-12-23T10:00:00.123Z","name":"lvl_0_win"})");
    EXPECT_EQ(lines[1], R"({"time":"2026-12-23T10:00:02.123Z","name":"lvl_0_lose"})");

    // A later process appends; counts start again.
    Analytics again(dir.path() / "state", queue, clock);
    // Counts live in the object while the file keeps growing, so the total is 1 but the file holds
    // 3 + 1 = 4 lines.
    again.logEvent("lvl_1_win");
    EXPECT_EQ(again.total(), 1);
    EXPECT_EQ(splitLines(readFile(again.filePath())).size(), 4u);
}

TEST_F(AnalyticsTest, TimesAreWrittenInUtcAndOddNamesStayOneLine) {
    // 05:00 at -300 minutes is 10:00 UTC, the time expected in the file.
    clock.set(DateTime{2026, 12, 23, 5, 0, 0, 0, -300});
    Analytics analytics(dir.path(), queue, clock);
    // The line feed must be escaped in the JSON, or one event would take two lines and break
    // reading line by line.
    analytics.logEvent("a \"quoted\"\nname");
    const auto lines = splitLines(readFile(analytics.filePath()));
    ASSERT_EQ(lines.size(), 1u);
    const auto j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j["time"], "2026-12-23T10:00:00.000Z");
    EXPECT_EQ(j["name"], "a \"quoted\"\nname");
}

TEST_F(AnalyticsTest, ALineCutOffByAnEarlierCrashDoesNotSpoilTheNext) {
    // The text has no closing line feed. The service must end that line before it appends,
    // otherwise the new event would be glued to the fragment and neither could be parsed.
    writeFile(dir.path() / "analytics.jsonl", "{\"time\":\"2026-12-23T09:00:00.000Z\",\"na");
    Analytics analytics(dir.path(), queue, clock);
    analytics.logEvent("lvl_2_win");
    const auto lines = splitLines(readFile(analytics.filePath()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "lvl_2_win");
}

// The kernel may cut a write at a page boundary when the process is killed, so the last line can be left
// short; every line before it must be whole, and the next run must carry on after it on a fresh line.
TEST_F(AnalyticsTest, AKilledProcessCutsAtMostItsLastLineAndTheNextRunCarriesOn) {
    const auto file = dir.path() / "analytics.jsonl";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop, so it cannot return into the test framework and run the
    // rest of the tests a second time. It ends by the signal below.
    if (child == 0) {
        EventQueue q;
        Analytics analytics(dir.path(), q, clock);
        std::string name = "lvl_";
        for (unsigned i = 0;; ++i) {
            // Cuts the name back to "lvl_" before padding it again; for i = 99 the padding is 99 %
            // 97 = 2 characters, giving "lvl_xx99".
            name.resize(4);
            name.append(i % 97, 'x');  // lines of many lengths, so some cross a page boundary
            analytics.logEvent(name + std::to_string(i));
        }
    }
    // Let it write for a while, then kill it without any chance to flush.
    for (int i = 0; i < 400 && readFile(file).size() < 200'000; ++i) ::usleep(5'000);
    ::kill(child, SIGKILL);
    // Waiting for the child to end matters before the file is read: after that nothing appends to
    // it, so text stays a fixed base for the comparisons below.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string text = readFile(file);
    // The last line feed separates the whole lines, which must all parse, from the fragment that
    // the kill may have left.
    const std::size_t wholeEnd = text.rfind('\n');
    ASSERT_NE(wholeEnd, std::string::npos);
    const auto lines = splitLines(text.substr(0, wholeEnd + 1));
    EXPECT_GT(lines.size(), 100u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With exceptions turned off, a bad line gives a discarded value that is not an object, so
        // the assertion can print the line instead of the parser throwing.
        const auto j = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(j.is_object() && j.contains("name") && j.contains("time"))
            << "line " << i << ": " << lines[i];
    }
    const std::string cut = text.substr(wholeEnd + 1);
    // The fragment may be longer than the opening of a record or shorter, such as {"ti, so the
    // prefix test is made in both directions.
    EXPECT_TRUE(cut.empty() || cut.starts_with("{\"time\":") || std::string("{\"time\":").starts_with(cut))
        << "what follows the last whole line: " << cut;

    {
        Analytics next(dir.path(), queue, clock);
        next.logEvent("lvl_1_win");
    }
    const std::string after = readFile(file);
    // The next run may only append: every byte that was there, the fragment included, must be
    // unchanged.
    ASSERT_TRUE(after.starts_with(text));
    const auto added = splitLines(after.substr(text.size()));
    ASSERT_FALSE(added.empty());
    // Takes the last added line because the added text can begin with the line feed that closes
    // the fragment, which leaves an empty first item.
    EXPECT_EQ(nlohmann::json::parse(added.back())["name"], "lvl_1_win");
    EXPECT_EQ(after.back(), '\n');
    if (!cut.empty()) {
        // The whole lines occupy indexes 0 to lines.size() - 1, so the fragment sits at
        // lines.size().
        EXPECT_EQ(splitLines(after).at(lines.size()), cut) << "the cut line stands alone";
    }
}

TEST_F(AnalyticsTest, AFolderThatCannotBeCreatedStillCounts) {
    // A regular file in the path makes creating the folder below it fail. Logging must then go on
    // counting in memory and report the file problem in the log.
    writeFile(dir.path() / "blocker", "a file where the folder should be");
    Analytics analytics(dir.path() / "blocker" / "state", queue, clock);
    analytics.logEvent("lvl_0_win");
    EXPECT_EQ(analytics.count("lvl_0_win"), 1);
    EXPECT_TRUE(Log::contains("Analytics: cannot open"));
}

TEST_F(AnalyticsTest, DependencyCheckCompletesAtTheNextDrainEvenAfterTheServiceIsGone) {
    std::vector<DependencyStatus> seen;
    {
        Analytics analytics(dir.path(), queue, clock);
        analytics.checkAndFixDependenciesAsync([&seen](DependencyStatus s) { seen.push_back(s); });
        analytics.checkAndFixDependenciesAsync([&seen](DependencyStatus s) { seen.push_back(s); });
        // Callbacks do not run inside the request, so a caller can finish its own setup first.
        EXPECT_TRUE(seen.empty());
        queue.drain();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], DependencyStatus::Available);
        // Queued just before the service is destroyed and still delivered by the later drain, so
        // the queued work must not use the service object.
        analytics.checkAndFixDependenciesAsync([&seen](DependencyStatus s) { seen.push_back(s); });
    }
    queue.drain();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_STREQ(dependencyStatusName(DependencyStatus::UpdateRequired), "UpdateRequired");
}

TEST_F(AnalyticsTest, TheMessagingTokenReachesHandlersButNeverTheLogOrTheFile) {
    const std::string token = "tok-3f9a-secret-registration";
    Analytics analytics(dir.path(), queue, clock);
    Messaging messaging(queue);
    std::vector<std::string> tokens;
    // Logging an event here makes sure the file has content, so the later search for the token in
    // it is a real check.
    messaging.addTokenHandler([&](const TokenEvent& e) {
        tokens.push_back(e.token);
        analytics.logEvent("token_received");
    });
    messaging.injectToken(token);
    EXPECT_TRUE(tokens.empty());  // not inside the call
    queue.drain();
    ASSERT_EQ(tokens, std::vector<std::string>{token});
    EXPECT_TRUE(Log::contains("a registration token arrived"));
    // Searches for a fragment rather than the full token, so a shortened token in the log would be
    // caught as well.
    EXPECT_FALSE(Log::contains("3f9a"));
    EXPECT_EQ(readFile(analytics.filePath()).find("3f9a"), std::string::npos);
}

TEST(Messaging, HandlersAddedRemovedAndDroppedWithTheService) {
    EventQueue queue;
    std::vector<std::string> calls;
    {
        Messaging messaging(queue);
        // Captured by reference because the first handler is registered before the second has an
        // id; by the time of the drain it holds the real one.
        Messaging::HandlerId second = 0;
        messaging.addMessageHandler([&](const MessageEvent& m) {
            calls.push_back("first:" + m.from);
            messaging.removeMessageHandler(second);  // removed during delivery: not called for this one
        });
        second =
            messaging.addMessageHandler([&](const MessageEvent& m) { calls.push_back("second:" + m.from); });
        const auto third =
            messaging.addMessageHandler([&](const MessageEvent& m) { calls.push_back("third:" + m.from); });
        // The first removal succeeds and the repeat returns false, so removing twice is harmless.
        EXPECT_TRUE(messaging.removeMessageHandler(third));
        EXPECT_FALSE(messaging.removeMessageHandler(third));
        EXPECT_FALSE(messaging.removeTokenHandler(second));  // an id of the other list

        messaging.injectMessage({"/topics/news", {{"k", "v"}}});
        queue.drain();
        EXPECT_EQ(calls, std::vector<std::string>{"first:/topics/news"});
        // Of three handlers, the third was removed beforehand and the second during delivery,
        // which leaves one.
        EXPECT_EQ(messaging.messageHandlerCount(), 1u);

        // Still queued when the scope ends. Unlike the dependency check, a message is discarded
        // once its service has been destroyed.
        messaging.injectMessage({"late", {}});
    }
    queue.drain();  // the service is gone: the message is dropped, nothing dangles
    EXPECT_EQ(calls.size(), 1u);
}

TEST(PushService, CountsInitialisationsAndCallsTheLatestHandler) {
    EventQueue queue;
    PushService push(queue);
    std::vector<std::string> opened;
    push.injectOpened({"n0", "t", "b", ""});  // before initialisation: nowhere to go
    queue.drain();
    EXPECT_TRUE(opened.empty());

    push.initialize("push-app",
                    [&](const NotificationOpenResult& r) { opened.push_back("old " + r.notificationId); });
    // A second initialisation replaces the handler instead of adding one, so "old" never appears,
    // yet both calls are counted.
    push.initialize("push-app",
                    [&](const NotificationOpenResult& r) { opened.push_back("new " + r.toString()); });
    push.setInFocusDisplaying(InFocusDisplay::Notification);
    EXPECT_EQ(push.initializedCount(), 2);
    EXPECT_EQ(push.appId(), "push-app");
    EXPECT_EQ(push.inFocusDisplaying(), InFocusDisplay::Notification);

    push.injectOpened({"n1", "Daily reward", "Come back", "open"});
    EXPECT_TRUE(opened.empty());
    queue.drain();
    // One entry also proves that n0 was not kept and replayed after initialisation.
    EXPECT_EQ(opened,
              std::vector<std::string>{R"(new id="n1" title="Daily reward" body="Come back" action="open")"});
}

}  // namespace
}  // namespace rl::services
