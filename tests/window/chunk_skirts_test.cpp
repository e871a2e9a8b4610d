// Which skirts a terrain chunk hangs: only towards a neighbour drawn at another detail, and the
// index runs that draw a chunk's land with just those sides.

#include "app/window/chunk_skirts.h"

#include <gtest/gtest.h>

namespace rl::app {
namespace {

constexpr std::uint8_t bit(ChunkSide side) { return static_cast<std::uint8_t>(1u << side); }

TEST(ChunkSkirts, ASideHangsOnlyTowardsANeighbourDrawnAtAnotherDetail) {
    constexpr int N = kNotDrawn;
    // A grid three chunks to a row; the last row is short (the land's far end).
    struct Case {
        const char* name;
        std::vector<int> details;
        std::size_t part;
        std::uint8_t sides;
    };
    const std::vector<Case> cases{
        {"all at one detail", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 4, 0},
        {"finer above, coarser to the right",
         {0, 0, 0, 1, 1, 2, 1, 1, 1},
         4,
         static_cast<std::uint8_t>(bit(kSideNearZ) | bit(kSideFarX))},
        {"every neighbour otherwise", {1, 0, 1, 2, 1, 3, 1, 2, 1}, 4, kAllSides},
        {"neighbours not drawn need nothing", {N, N, N, N, 0, N, N, N, N}, 4, 0},
        {"a chunk not drawn hangs nothing", {0, 1, 0, 2, N, 2, 0, 1, 0}, 4, 0},
        {"the grid's corner has only two neighbours",
         {0, 1, 1, 2, 1, 1, 1, 1, 1},
         0,
         static_cast<std::uint8_t>(bit(kSideFarX) | bit(kSideFarZ))},
        {"over the short last row", {1, 1, 1, 1, 1, 1, 0}, 3, bit(kSideFarZ)},
        {"under a missing chunk of the short row", {1, 1, 1, 1, 0, 1, 0}, 5, bit(kSideNearX)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sidesToHang(c.details, 3, c.part), c.sides);
    }
    EXPECT_EQ(sidesToHang({0, 1}, 0, 0), 0) << "not a grid";
    EXPECT_EQ(sidesToHang({0, 1}, 2, 5), 0) << "no such chunk";
}

TEST(ChunkSkirts, TheRunsDrawTheLandAndTheWantedSidesEachOnce) {
    // 60 indices of land, then sides of 6, 9, 12 and 15.
    const IndexRange range{100, 60 + 6 + 9 + 12 + 15, {6, 9, 12, 15}};
    struct Case {
        const char* name;
        std::uint8_t sides;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // first, count
    };
    const std::vector<Case> cases{
        {"all sides: one run", kAllSides, {{100, 102}}},
        {"no sides: the land alone", 0, {{100, 60}}},
        {"the first side joins the land", bit(kSideNearZ), {{100, 66}}},
        {"the last side alone", bit(kSideNearX), {{100, 60}, {187, 15}}},
        {"every other side",
         static_cast<std::uint8_t>(bit(kSideFarX) | bit(kSideNearX)),
         {{100, 60}, {166, 9}, {187, 15}}},
        {"two together", static_cast<std::uint8_t>(bit(kSideFarX) | bit(kSideFarZ)), {{100, 60}, {166, 21}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnRuns drawn = drawnRuns(range, c.sides);
        ASSERT_EQ(drawn.count, c.runs.size());
        std::uint32_t total = 0;
        for (std::size_t i = 0; i < drawn.count; ++i) {
            EXPECT_EQ(drawn.runs[i].firstIndex, c.runs[i].first);
            EXPECT_EQ(drawn.runs[i].indexCount, c.runs[i].second);
            total += c.runs[i].second;
        }
        EXPECT_EQ(drawn.indices(), total);
    }
    // A range without sides (any mesh but the terrain) is drawn whole whatever is asked.
    const DrawnRuns plain = drawnRuns(IndexRange{30, 90, {}}, 0);
    ASSERT_EQ(plain.count, 1u);
    EXPECT_EQ(plain.runs[0].firstIndex, 30u);
    EXPECT_EQ(plain.runs[0].indexCount, 90u);
}

}  // namespace
}  // namespace rl::app
