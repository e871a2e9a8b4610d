// The record lines read like the level's clock beside them: times are cut to the hundredth, never
// rounded up past what the clock shows.

#include "game/replay/record_text.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

TEST(RecordText, TimesAreCutToTheHundredthLikeTheClock) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0:00.00"},  {39.996f, "0:39.99"}, {59.999f, "0:59.99"},
        {60.0f, "1:00.00"}, {125.5f, "2:05.50"},  {-3.0f, "0:00.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(recordTimeText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(winRecordText(true, true, 38.1f, 39.95f).rfind("New record! 0:38.10", 0), 0u);
}

}  // namespace
}  // namespace game::test
