/*
 * Checks that an address opener passes an allowed web address to a launcher as one argument and
 * refuses other text before the launcher is reached. A recording lambda stands in for the
 * launcher, so nothing is started in the first two tests, and refusals are read back from the
 * captured log. The last test calls the static spawn function itself and watches for the file that
 * the child creates.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/base/log.h"
#include "platform/services/address_opener.h"
#include "temp_dir.h"

namespace rl::services {
namespace {

TEST(AddressOpener, OnlyHttpAndHttpsGoOutAsOneArgument) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"https://store.example.com/app/ridgeline", true},
        {"http://example.com", true},
        {"HTTPS://Example.COM/path?q=1&r=2#top", true},
        {"HtTp://a", true},
        {"https://example.com/$(touch%20x);rm", true},  // no shell sees it: harmless characters
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"; rm -rf /", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://?q", false},
        {"https://exa mple.com", false},
        {"https://example.com\n", false},
        {"https://example.com\t/x", false},
        {std::string("https://example.com\0.evil", 25), false},
        {" https://example.com", false},
        {"https://ex\xc3\xa4mple.com", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"httpx://example.com", false},
        {"http:/example.com", false},
        {"--help", false},
        {"https://" + std::string(5000, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each case, or the log line of an earlier refusal would satisfy the check for
        // a later one.
        Log::clearCapture();
        std::vector<std::vector<std::string>> launched;
        AddressOpener opener([&launched](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        EXPECT_EQ(opener.openAddress(c.url), c.opened);
        EXPECT_EQ(AddressOpener::isAllowed(c.url), c.opened);
        if (c.opened) {
            // An ASSERT, since launched[0] below must exist.
            ASSERT_EQ(launched.size(), 1u);
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty());
            EXPECT_TRUE(Log::contains("Not opening")) << "a refusal is logged";
        }
    }
}

TEST(AddressOpener, ALauncherThatFailsIsReported) {
    Log::clearCapture();
    AddressOpener opener([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(opener.openAddress("https://example.com"));
    EXPECT_TRUE(Log::contains("Could not start xdg-open"));
}

TEST(AddressOpener, TheRealSpawnPassesArgumentsWithoutAShell) {
    testing::TempDir dir;
    // A name a shell would split and run; spawned directly it is one file name.
    const auto target = dir.path() / "a;b $(echo c) 'd'";
    // Success means the program started, not that it finished, so the loop below polls for up to
    // 400 * 5 ms = 2 s.
    ASSERT_TRUE(AddressOpener::spawnDetached({"touch", target.string()}));
    for (int i = 0; i < 400 && !std::filesystem::exists(target); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(target));
    // Exactly one entry shows that the name was not split into several files.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()),
        1);

    // A program that cannot be started is reported to the caller even though the child is
    // detached; an empty argument list is refused too.
    EXPECT_FALSE(AddressOpener::spawnDetached({"/nonexistent/ridgeline-no-such-program"}));
    EXPECT_FALSE(AddressOpener::spawnDetached({}));
}

}  // namespace
}  // namespace rl::services
