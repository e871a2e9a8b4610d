/*
 * Decides which skirts a chunk needs and turns that into index runs. sidesToHang compares a
 * chunk's detail with its four neighbours and returns a bit mask; drawnRuns uses such a mask to
 * cut the chunk's index range. Both must number the sides alike, in the order of sideCounts.
 */
#include "app/window/chunk_skirts.h"

namespace rl::app {

std::uint8_t sidesToHang(const std::vector<int>& details, int columns, std::size_t part) {
    if (columns <= 0 || part >= details.size() || details[part] == kNotDrawn) return 0;
    const auto column = static_cast<int>(part % static_cast<std::size_t>(columns));
    const auto row = static_cast<int>(part / static_cast<std::size_t>(columns));
    // Rounded up to count a partly filled last row: 10 chunks in 4 columns make 3 rows.
    const int rows = static_cast<int>((details.size() + static_cast<std::size_t>(columns) - 1) /
                                      static_cast<std::size_t>(columns));
    auto differs = [&](int x, int z) {
        // Checked before the index is formed, since column -1 would land on the previous row's
        // last chunk.
        if (x < 0 || z < 0 || x >= columns || z >= rows) return false;
        const auto at =
            static_cast<std::size_t>(z) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x);
        return at < details.size() && details[at] != kNotDrawn && details[at] != details[part];
    };
    std::uint8_t sides = 0;
    if (differs(column, row - 1)) sides |= 1u << kSideNearZ;
    if (differs(column + 1, row)) sides |= 1u << kSideFarX;
    if (differs(column, row + 1)) sides |= 1u << kSideFarZ;
    if (differs(column - 1, row)) sides |= 1u << kSideNearX;
    return sides;
}

std::uint32_t DrawnRuns::indices() const {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < count; ++i) n += runs[i].indexCount;
    return n;
}

DrawnRuns drawnRuns(const IndexRange& range, std::uint8_t sides) {
    DrawnRuns out;
    std::uint32_t skirts = 0;
    for (const std::uint32_t n : range.sideCounts) skirts += n;
    // Skirt indices follow the land. If their counts exceed the whole range, all of it is drawn as
    // land and the loop below is skipped.
    const std::uint32_t land = range.indexCount >= skirts ? range.indexCount - skirts : range.indexCount;
    std::uint32_t start = range.firstIndex, end = range.firstIndex + land;
    auto close = [&] {
        if (end > start && out.count < out.runs.size())
            out.runs[out.count++] = IndexRange{start, end - start};
    };
    for (std::size_t side = 0; side < range.sideCounts.size() && land < range.indexCount; ++side) {
        const std::uint32_t n = range.sideCounts[side];
        // A wanted side lengthens the open run; an unwanted one closes it and starts afresh behind
        // itself. With 600 land indices from 0, four sides of 60 and bits 0 and 2 set, the runs
        // are 0 to 660 and 720 to 780.
        if (sides & (1u << side)) {
            end += n;
            continue;
        }
        close();
        start = end = end + n;
    }
    close();
    return out;
}

}  // namespace rl::app
