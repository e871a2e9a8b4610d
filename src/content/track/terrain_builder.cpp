/*
 * Builds the height grid by holding natural mountain heights between two bounds that start at the
 * road. Vertices near the road are tied to their closest road sample, which either fixes their
 * height or gives them a highest and a lowest allowed height. spreadBounds carries those bounds
 * across the rest of the grid, loosening with distance, and the last loop clamps the noise between
 * them. The spread needs all seeds in place first, and the clamp needs the finished spread.
 */
#include "content/track/terrain_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rl::content {
namespace {

constexpr float open = 1e30f;  // no bound

struct Grid {
    int nx;
    int nz;
    std::size_t index(int ix, int iz) const {
        return static_cast<std::size_t>(iz) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(ix);
    }
};

// Spreads an upper bound outwards with slope `rise` (a cone around every seed) and a lower bound with
// slope `fall`, in two raster sweeps. Locked vertices keep their values.
void spreadBounds(const Grid& g, float cell, float rise, float fall, const std::vector<char>& locked,
                  std::vector<float>& upper, std::vector<float>& lower) {
    // A diagonal step is longer, so it allows more height change: with 3 m cells and a rise of
    // 1.8, 5.4 m straight and about 7.6 m diagonally.
    const float diag = cell * 1.41421356f;
    struct Step {
        int dx, dz;
        float length;
    };
    // The forward steps read the four neighbours the first sweep has already passed, the backward
    // steps the other four. Table and sweep direction belong together, or a bound would not travel
    // across the grid in one pass.
    const Step forward[4] = {{-1, 0, cell}, {-1, -1, diag}, {0, -1, cell}, {1, -1, diag}};
    const Step backward[4] = {{1, 0, cell}, {1, 1, diag}, {0, 1, cell}, {-1, 1, diag}};
    auto relax = [&](int ix, int iz, const Step* steps) {
        const std::size_t v = g.index(ix, iz);
        // Locked vertices do not change, but their neighbours still read them, so they act as
        // sources of the spread.
        if (locked[v]) return;
        float u = upper[v];
        float l = lower[v];
        for (int k = 0; k < 4; ++k) {
            const int jx = ix + steps[k].dx, jz = iz + steps[k].dz;
            if (jx < 0 || jz < 0 || jx >= g.nx || jz >= g.nz) continue;
            const std::size_t n = g.index(jx, jz);
            u = std::min(u, upper[n] + rise * steps[k].length);
            l = std::max(l, lower[n] - fall * steps[k].length);
        }
        upper[v] = u;
        lower[v] = l;
    };
    for (int iz = 0; iz < g.nz; ++iz)
        for (int ix = 0; ix < g.nx; ++ix) relax(ix, iz, forward);
    for (int iz = g.nz - 1; iz >= 0; --iz)
        for (int ix = g.nx - 1; ix >= 0; --ix) relax(ix, iz, backward);
}

}  // namespace

Heightfield buildTerrain(const std::vector<RoadSample>& road, const std::vector<Hazard>& hazards,
                         const MountainNoise& land, const TerrainSettings& settings) {
    Heightfield field;
    field.cellSize = settings.cellSize;
    // The bounds below start from the first sample, so an empty road leaves with only the cell
    // size set.
    if (road.empty()) return field;
    glm::vec2 lo(road.front().position.x, road.front().position.z), hi = lo;
    for (const RoadSample& s : road) {
        lo = glm::min(lo, glm::vec2(s.position.x, s.position.z));
        hi = glm::max(hi, glm::vec2(s.position.x, s.position.z));
    }
    const float cell = settings.cellSize;
    // Both corners snap outwards to multiples of the cell, so the margin is never cut short: with
    // 3 m cells, a lowest x of 11 and a margin of 130 give -119, which becomes -120.
    field.origin = glm::floor((lo - settings.margin) / cell) * cell;
    const glm::vec2 far = glm::ceil((hi + settings.margin) / cell) * cell;
    field.countX = static_cast<int>(std::lround((far.x - field.origin.x) / cell)) + 1;
    field.countZ = static_cast<int>(std::lround((far.y - field.origin.y) / cell)) + 1;
    const Grid g{field.countX, field.countZ};
    const std::size_t count = static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.nz);
    auto vertex = [&](int ix, int iz) {
        return field.origin + glm::vec2(static_cast<float>(ix), static_cast<float>(iz)) * cell;
    };

    // Nearest road sample of every vertex near the road; wider where a hazard is cut beside it.
    std::vector<float> nearest2(count, open);
    std::vector<int> nearest(count, -1);
    for (std::size_t i = 0; i < road.size(); ++i) {
        const RoadSample& s = road[i];
        // Two cells past the shelf, so that unlocked vertices beyond it are seeded too: an 8 m
        // road with the default settings reaches 4 + 4.5 + 6 = 14.5 m.
        float reach = 0.5f * s.width + settings.shoulder + 2.0f * cell;
        for (const Hazard& h : hazards)
            if (std::fabs(s.distance - h.distance) <= 0.5f * h.length + 2.0f * cell)
                reach = std::max(reach, 0.5f * s.width + h.width + 2.0f * cell);
        const glm::vec2 c(s.position.x, s.position.z);
        const int x0 = std::max(0, static_cast<int>(std::floor((c.x - reach - field.origin.x) / cell)));
        const int x1 = std::min(g.nx - 1, static_cast<int>(std::ceil((c.x + reach - field.origin.x) / cell)));
        const int z0 = std::max(0, static_cast<int>(std::floor((c.y - reach - field.origin.y) / cell)));
        const int z1 = std::min(g.nz - 1, static_cast<int>(std::ceil((c.y + reach - field.origin.y) / cell)));
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) {
                const glm::vec2 d = vertex(ix, iz) - c;
                const float d2 = glm::dot(d, d);
                const std::size_t v = g.index(ix, iz);
                if (d2 <= reach * reach && d2 < nearest2[v]) {
                    nearest2[v] = d2;
                    nearest[v] = static_cast<int>(i);
                }
            }
    }

    // Seeds: the shelf is locked level with the road, pits are locked at their floor, and a band
    // beyond the shelf starts the cuttings and embankments.
    std::vector<float> upper(count, open);
    std::vector<float> lower(count, -open);
    std::vector<char> locked(count, 0);
    for (std::size_t v = 0; v < count; ++v) {
        const int i = nearest[v];
        // Vertices out of reach of the road stay unbounded until the spread.
        if (i < 0) continue;
        const RoadSample& s = road[static_cast<std::size_t>(i)];
        const int ix = static_cast<int>(v % static_cast<std::size_t>(g.nx));
        const int iz = static_cast<int>(v / static_cast<std::size_t>(g.nx));
        const glm::vec2 offset = vertex(ix, iz) - glm::vec2(s.position.x, s.position.z);
        glm::vec2 forward(s.tangent.x, s.tangent.z);
        const float flat = glm::length(forward);
        forward = flat > 1e-6f ? forward / flat : glm::vec2(0.0f, 1.0f);
        // Points towards +x when the road runs along +z; a hazard with a positive side lies on
        // this hand.
        const glm::vec2 left(forward.y, -forward.x);
        const float along = glm::dot(offset, forward);
        const float across = glm::dot(offset, left);
        const float distance = std::sqrt(nearest2[v]);
        // A vertex can lie ahead of or behind its sample, so the road height is carried along the
        // slope: 2 m ahead on a rise of 0.1 per metre adds 0.2 m.
        const float surface = s.position.y + along * (flat > 1e-6f ? s.tangent.y / flat : 0.0f);
        const float halfWidth = 0.5f * s.width;

        bool inPit = false;
        for (const Hazard& h : hazards) {
            const float out = across * static_cast<float>(h.side);
            if (std::fabs(s.distance + along - h.distance) <= 0.5f * h.length && out >= halfWidth - 0.5f &&
                out <= halfWidth + h.width) {
                upper[v] = lower[v] = h.floorHeight;
                locked[v] = 1;
                inPit = true;
                break;
            }
        }
        // Pits are settled before the shelf; the shelf would otherwise lock the shoulder level and
        // fill the pit's inner part.
        if (inPit) continue;
        const float shelf = halfWidth + settings.shoulder;
        const float base = surface - settings.clearance;
        if (distance <= shelf) {
            upper[v] = lower[v] = base;
            locked[v] = 1;
        } else {
            // With the default slopes, a vertex 2 m past the shelf may stand up to 3.6 m above the
            // base or 2.4 m below it.
            upper[v] = base + settings.cutSlope * (distance - shelf);
            lower[v] = base - settings.fillSlope * (distance - shelf);
        }
    }
    spreadBounds(g, cell, settings.cutSlope, settings.fillSlope, locked, upper, lower);

    // The mountains have no detail finer than about 50 m: evaluate them on every other vertex and
    // interpolate, a quarter of the work.
    const int cx = (g.nx + 2) / 2, cz = (g.nz + 2) / 2;
    // The coarse grid reaches the last vertex for odd and even counts: 5 vertices take samples at
    // 0, 2 and 4, while 6 take one more at 6, past the edge, so that vertex 5 has something to
    // interpolate towards.
    std::vector<float> coarse(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cz));
    for (int jz = 0; jz < cz; ++jz)
        for (int jx = 0; jx < cx; ++jx) {
            const glm::vec2 p = vertex(2 * jx, 2 * jz);
            coarse[static_cast<std::size_t>(jz) * static_cast<std::size_t>(cx) +
                   static_cast<std::size_t>(jx)] = land.height(p.x, p.y);
        }
    auto natural = [&](int ix, int iz) {
        const int jx = ix / 2, jz = iz / 2;
        const int kx = std::min(jx + 1, cx - 1), kz = std::min(jz + 1, cz - 1);
        const float tx = (ix % 2) * 0.5f, tz = (iz % 2) * 0.5f;
        auto c = [&](int x, int z) {
            return coarse[static_cast<std::size_t>(z) * static_cast<std::size_t>(cx) +
                          static_cast<std::size_t>(x)];
        };
        const float a = c(jx, jz) + (c(kx, jz) - c(jx, jz)) * tx;
        const float b = c(jx, kz) + (c(kx, kz) - c(jx, kz)) * tx;
        return a + (b - a) * tz;
    };

    field.heights.resize(count);
    for (int iz = 0; iz < g.nz; ++iz)
        for (int ix = 0; ix < g.nx; ++ix) {
            const std::size_t v = g.index(ix, iz);
            // The upper bound is applied last, so where the two bounds cross the lower ground
            // wins.
            field.heights[v] = locked[v] ? upper[v] : std::min(std::max(natural(ix, iz), lower[v]), upper[v]);
        }
    return field;
}

}  // namespace rl::content
