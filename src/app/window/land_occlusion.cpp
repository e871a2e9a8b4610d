#include "app/window/land_occlusion.h"

#include <algorithm>
#include <cmath>

namespace rl::app {
namespace {

constexpr float kTurn = 4.0f;  // a whole turn in `turnOf`'s units
constexpr float kSliverWidth = kTurn / static_cast<float>(LandOcclusion::kSlivers);
constexpr float kFirstRing = 16.0f;  // metres
constexpr float kRingStep = 1.2f;    // each ring this much farther out than the one before
constexpr float kNone = LandBlocks::kNone;
constexpr float kWorthSpanning = 2.0f * 6.2831853f / static_cast<float>(LandOcclusion::kSlivers);  // radians

// A direction over the ground as a number that grows with its angle, 0 to 4 round the turn:
// cheaper than an arc tangent, and any such measure parts the turn into slivers as well.
float turnOf(float x, float z) {
    if (z >= 0.0f) return x >= 0.0f ? z / (x + z + 1e-20f) : 1.0f - x / (z - x);
    return x < 0.0f ? 2.0f - z / (-x - z) : 3.0f + x / (x - z);
}

int wrapped(int sliver) {
    const int s = sliver % LandOcclusion::kSlivers;
    return s < 0 ? s + LandOcclusion::kSlivers : s;
}

// A rectangle over the ground seen from an eye outside it: how near and how far its points are,
// and the directions it spans (in turnOf's units; `to` may pass 4 and `from` go under 0).
struct Sight {
    float nearest, farthest, from, to;
};

Sight sightOf(Vec2 eye, Vec2 min, Vec2 max) {
    const Vec2 nearest = glm::clamp(eye, min, max);
    Sight s{glm::length(nearest - eye), 0.0f, 0.0f, 0.0f};
    const Vec2 centre = (min + max) * 0.5f - eye;
    const float middle = turnOf(centre.x, centre.y);
    float lo = 0.0f, hi = 0.0f;
    for (const Vec2 corner : {min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)}) {
        const Vec2 d = corner - eye;
        s.farthest = std::max(s.farthest, glm::length(d));
        // Seen from outside, every corner is within half a turn of the middle.
        float t = turnOf(d.x, d.y) - middle;
        if (t > kTurn * 0.5f) t -= kTurn;
        if (t < -kTurn * 0.5f) t += kTurn;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    s.from = middle + lo;
    s.to = middle + hi;
    return s;
}

// Ring k stands kFirstRing * kRingStep^k out: the first ring at least `distance` out, and the
// last one no farther.
int ringOutside(float distance) {
    if (distance <= kFirstRing) return 0;
    return static_cast<int>(std::ceil(std::log(distance / kFirstRing) / std::log(kRingStep) - 1e-4f));
}
int ringInside(float distance) {
    if (distance < kFirstRing) return -1;
    return static_cast<int>(std::floor(std::log(distance / kFirstRing) / std::log(kRingStep) + 1e-4f));
}

}  // namespace

LandOcclusion::LandOcclusion(const content::Heightfield& land)
    : m_blocks{LandBlocks(land, 2), LandBlocks(land, 4), LandBlocks(land, 8)},
      m_land(land),
      m_landMax(land.origin + Vec2(land.sizeX(), land.sizeZ())) {
    static_assert(kTerrainChunkCells % kTerrainCoarsestStep == 0 && kTerrainCoarsestStep == 8);
    m_horizon.assign(static_cast<std::size_t>(kRings) * kSlivers, kNone);
    if (land.countX < 2 || land.countZ < 2 || land.heights.empty()) return;
    const int cellsX = land.countX - 1, cellsZ = land.countZ - 1;
    m_chunkColumns = (cellsX + kTerrainChunkCells - 1) / kTerrainChunkCells;
    m_chunkRows = (cellsZ + kTerrainChunkCells - 1) / kTerrainChunkCells;
    for (int cz = 0; cz < m_chunkRows; ++cz)
        for (int cx = 0; cx < m_chunkColumns; ++cx) {
            Chunk c{1e9f, -1e9f};
            for (int iz = cz * kTerrainChunkCells; iz <= std::min((cz + 1) * kTerrainChunkCells, cellsZ);
                 ++iz)
                for (int ix = cx * kTerrainChunkCells; ix <= std::min((cx + 1) * kTerrainChunkCells, cellsX);
                     ++ix) {
                    c.lowest = std::min(c.lowest, land.at(ix, iz));
                    c.highest = std::max(c.highest, land.at(ix, iz));
                }
            m_chunks.push_back(c);
        }
}

bool LandOcclusion::clearOfLand(const Vec3& eye) const {
    // The corners of every cell within kNearLand of the eye: no land over a cell is higher.
    const float cell = m_land.cellSize;
    auto index = [&](float v, float origin) { return static_cast<int>(std::floor((v - origin) / cell)); };
    const int x0 = index(eye.x - kNearLand, m_land.origin.x),
              x1 = index(eye.x + kNearLand, m_land.origin.x) + 1;
    const int z0 = index(eye.z - kNearLand, m_land.origin.y),
              z1 = index(eye.z + kNearLand, m_land.origin.y) + 1;
    float top = kNone;
    for (int iz = std::max(z0, 0); iz <= std::min(z1, m_land.countZ - 1); ++iz)
        for (int ix = std::max(x0, 0); ix <= std::min(x1, m_land.countX - 1); ++ix)
            top = std::max(top, m_land.at(ix, iz));
    return eye.y >= top + kClearance;
}

void LandOcclusion::addOccluder(Vec2 min, Vec2 max, float lowest, float reach) {
    const Sight s = sightOf(Vec2(m_eye.x, m_eye.z), min, max);
    if (s.nearest < 1.0f || s.farthest > reach) return;  // round the eye, or maybe not drawn
    const int ring = ringOutside(s.farthest);
    if (ring >= kRings) return;
    const float rise = lowest - m_eye.y;
    // The lowest slope at which a ray in its span still passes under its lowest height.
    const float slope = rise < 0.0f ? rise / s.nearest : rise / s.farthest;
    const int first = static_cast<int>(std::ceil(s.from / kSliverWidth));
    const int last = static_cast<int>(std::floor(s.to / kSliverWidth)) - 1;  // slivers wholly spanned
    for (int k = first; k <= last; ++k) {
        float& h = horizon(ring, wrapped(k));
        h = std::max(h, slope);
    }
}

void LandOcclusion::look(const Vec3& eye, float reach, const ViewCone& view, const LandDetails& details) {
    m_eye = eye;
    m_active = false;
    if (m_chunks.empty() || !clearOfLand(eye)) return;
    std::fill(m_horizon.begin(), m_horizon.end(), kNone);
    const Vec2 at(eye.x, eye.z);
    const float chunkSize = m_land.cellSize * static_cast<float>(kTerrainChunkCells);
    for (int cz = 0; cz < m_chunkRows; ++cz)
        for (int cx = 0; cx < m_chunkColumns; ++cx) {
            const Vec2 min = m_land.origin + Vec2(static_cast<float>(cx), static_cast<float>(cz)) * chunkSize;
            const Vec2 max = glm::min(min + Vec2(chunkSize), m_landMax);  // the last chunks end with the land
            const Vec2 toCentre = (min + max) * 0.5f - at;
            const float centreDistance = glm::length(toCentre);
            // Out of view, with room for its width: it could only hide what is not drawn.
            const float halfWidth = glm::length(max - min) * 0.5f;
            if (view.widest > -1.0f && centreDistance > halfWidth &&
                glm::dot(toCentre / centreDistance, view.ahead) <
                    view.widest - 2.0f * halfWidth / centreDistance)
                continue;
            // The detail it is drawn at is no coarser than at the farthest its box may be: its land's
            // height range (the box reaches lower still, by the skirts).
            const Chunk& c =
                m_chunks[static_cast<std::size_t>(cz) * static_cast<std::size_t>(m_chunkColumns) +
                         static_cast<std::size_t>(cx)];
            const float across = glm::length(glm::clamp(at, min, max) - at);
            if (across > reach) continue;
            const float below = std::max({0.0f, c.lowest - eye.y, eye.y - c.highest});
            const float distance = std::sqrt(across * across + below * below);
            std::size_t level = distance < details.half ? 0 : distance < details.quarter ? 1 : 2;
            // A block too narrow to span two slivers from here hides next to nothing: no finer.
            while (level < 2 && m_blocks[level].size < across * kWorthSpanning) ++level;
            const LandBlocks& blocks = m_blocks[level];
            const int per = kTerrainChunkCells / blocks.cells;
            for (int bz = cz * per; bz < std::min((cz + 1) * per, blocks.countZ); ++bz)
                for (int bx = cx * per; bx < std::min((cx + 1) * per, blocks.countX); ++bx) {
                    const Vec2 bmin =
                        blocks.origin + Vec2(static_cast<float>(bx), static_cast<float>(bz)) * blocks.size;
                    addOccluder(bmin, glm::min(bmin + Vec2(blocks.size), m_landMax), blocks.lowestOf(bx, bz),
                                reach);
                }
        }
    // A ring's horizon holds the land of the rings inside it too.
    for (int ring = 1; ring < kRings; ++ring)
        for (int k = 0; k < kSlivers; ++k)
            horizon(ring, k) = std::max(horizon(ring, k), horizon(ring - 1, k));
    m_active = true;
}

bool LandOcclusion::hides(const Bounds& box) const {
    if (!m_active || box.empty) return false;
    const Vec2 at(m_eye.x, m_eye.z);
    const Sight s = sightOf(at, Vec2(box.min.x, box.min.z), Vec2(box.max.x, box.max.z));
    if (s.nearest < 1.0f) return false;
    const int ring = std::min(ringInside(s.nearest), kRings - 1);
    if (ring < 0) return false;
    // The steepest any point of the box is seen at.
    const float rise = box.max.y - m_eye.y;
    const float slope = rise > 0.0f ? rise / s.nearest : rise / s.farthest;
    const int first = static_cast<int>(std::floor(s.from / kSliverWidth));
    const int last = static_cast<int>(std::floor(s.to / kSliverWidth));
    if (last - first >= kSlivers) return false;
    for (int k = first; k <= last; ++k)
        if (!(horizon(ring, wrapped(k)) > slope + 1e-3f)) return false;
    return true;
}

}  // namespace rl::app
