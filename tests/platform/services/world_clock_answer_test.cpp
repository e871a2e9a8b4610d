/*
 * Feeds answer bodies straight to parseWorldClockAnswer, without a server or client. A good body
 * must give a time and no error, and a bad one an error text and no crash.
 */
#include <gtest/gtest.h>

#include "platform/services/world_clock_answer.h"

namespace rl::services {
namespace {

// The network-free half of the world clock: what an answer body gives.
TEST(WorldClockAnswer, BracketsInsideStringsDoNotCountAsNesting) {
    const std::string brackets(200, '[');
    // The raw string leaves \" as an escaped quote in the JSON, so the note stays open and the {
    // after it is still text. A nesting check that ignored strings would count over 200 levels
    // here.
    const std::string body = R"({"note":")" + brackets +
                             R"(\"{","currentDateTime":"2026-12-23T05:00-05:00","more":")" + brackets + "\"}";
    const WorldClockResult r = parseWorldClockAnswer(body, defaultWorldClockFormat);
    ASSERT_TRUE(r.ok()) << r.error;
    // The last field is the UTC offset in minutes: -05:00 is -300.
    EXPECT_EQ(*r.time, (DateTime{2026, 12, 23, 5, 0, 0, 0, -300}));
}

TEST(WorldClockAnswer, HostileBodiesAreErrorsNotCrashes) {
    const std::string deep = std::string(300'000, '[') + std::string(300'000, ']');
    // One body has a NUL after its closing brace, which only the explicit length of 46 keeps in
    // the string. The 2020 date fails because February has no 30th day.
    const std::string cases[] = {
        deep,
        R"({"currentDateTime":)" + deep + "}",
        "{\"currentDateTime\":\"2026-12-23T05:00-05:00\xff\"}",  // not UTF-8
        R"({"currentDateTime":"2026-12-23T05:00-05:00")",        // cut off
        std::string("{\"currentDateTime\":\"2026-12-23T05:00-05:00\"}\0", 46),
        R"({"currentDateTime":null})",
        R"({"currentDateTime":["2026-12-23T05:00-05:00"]})",
        R"({"currentDateTime":"2020-02-30T05:00-05:00"})",
        R"({"currentDateTime":"2101-01-01T00:00+00:00"})",
        "",
    };
    for (const auto& body : cases) {
        // Cut to 60 characters, as the deep bodies run to 600,000.
        SCOPED_TRACE(body.substr(0, 60));
        const WorldClockResult r = parseWorldClockAnswer(body, defaultWorldClockFormat);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error, "");
    }
    // The bounds themselves are inside.
    EXPECT_TRUE(
        parseWorldClockAnswer(R"({"currentDateTime":"2020-01-01T00:00+00:00"})", defaultWorldClockFormat)
            .ok());
    EXPECT_TRUE(
        parseWorldClockAnswer(R"({"currentDateTime":"2100-12-31T23:59+00:00"})", defaultWorldClockFormat)
            .ok());
}

}  // namespace
}  // namespace rl::services
