#include "app/window/track_meshes.h"

#include "app/window/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rl::app {
namespace {

// Metres a chunk's rim hangs down: at least the most its edge drawn at one detail runs above the
// same edge at another (the gap a neighbour drawn otherwise leaves), and a little more, up to a
// cap. A deep skirt costs: every chunk's rim facing the eye is drawn, behind the land or not.
constexpr float kSkirtSpare = 1.25f;
constexpr float kSkirtDeepest = 6.0f;

// Tints over the rock colour: grass on gentle low ground, bare rock on steep faces, snow up high.
// `slope` is rise over run (1 at 45 degrees).
Vec3 terrainTint(float slope, float heightShare) {
    const Vec3 grass(0.78f, 1.18f, 0.55f);
    const Vec3 rock(1.0f, 1.0f, 1.0f);
    const Vec3 snow(2.2f, 2.3f, 2.45f);
    const float steep = glm::smoothstep(0.45f, 0.9f, slope);
    Vec3 tint = glm::mix(grass, rock, steep);
    const float high = glm::smoothstep(0.86f, 0.97f, heightShare) * (1.0f - steep * 0.7f);
    return glm::mix(tint, snow, high);
}

// The height of rim point `k` along the rim's straight run through it drawn at every `step`
// points: between the run's grid points at that step (the chunk's corners are on every step's).
float rimHeightAt(const content::Heightfield& terrain, const std::vector<std::pair<int, int>>& rim,
                  std::size_t k, std::size_t step) {
    const std::size_t before = k - k % step;
    const std::size_t after = std::min(before + step, rim.size()) % rim.size();
    const float t = static_cast<float>(k - before) / static_cast<float>(step);
    return glm::mix(terrain.at(rim[before].first, rim[before].second),
                    terrain.at(rim[after].first, rim[after].second), t);
}

// The height of grid point (ix, iz) on the rim of the chunk [x0, x1] x [z0, z1] along the edge of
// its triangles drawn at every `step` points (counted from the chunk's x0 and z0, as the
// neighbour's are along the shared side).
float gridEdgeHeightAt(const content::Heightfield& terrain, int ix, int iz, int x0, int z0, int x1, int z1,
                       int step) {
    if (iz == z0 || iz == z1) {
        const int a = x0 + (ix - x0) / step * step, b = std::min(a + step, x1);
        if (a == b) return terrain.at(ix, iz);
        return glm::mix(terrain.at(a, iz), terrain.at(b, iz),
                        static_cast<float>(ix - a) / static_cast<float>(b - a));
    }
    const int a = z0 + (iz - z0) / step * step, b = std::min(a + step, z1);
    if (a == b) return terrain.at(ix, iz);
    return glm::mix(terrain.at(ix, a), terrain.at(ix, b),
                    static_cast<float>(iz - a) / static_cast<float>(b - a));
}

// How deep the skirt of the chunk [x0, x1] x [z0, z1] has to hang at each point of its rim: the
// largest spread, within a coarsest step of the point, of the heights its edge and its skirt's top
// are drawn at over the details (every `step` from 1 to `coarsestStep`). A skirt's stretch between
// two points it hangs from then reaches under every detail's edge all along.
std::vector<float> skirtDepths(const content::Heightfield& terrain,
                               const std::vector<std::pair<int, int>>& rim, int x0, int z0, int x1, int z1,
                               int coarsestStep) {
    std::vector<float> spread(rim.size(), 0.0f);
    for (std::size_t k = 0; k < rim.size(); ++k) {
        const auto [ix, iz] = rim[k];
        float low = terrain.at(ix, iz), high = low;
        for (int step = 2; step <= coarsestStep; step *= 2) {
            for (const float h : {rimHeightAt(terrain, rim, k, static_cast<std::size_t>(step)),
                                  gridEdgeHeightAt(terrain, ix, iz, x0, z0, x1, z1, step)}) {
                low = std::min(low, h);
                high = std::max(high, h);
            }
        }
        spread[k] = high - low;
    }
    const auto n = static_cast<std::ptrdiff_t>(rim.size());
    std::vector<float> depths(rim.size());
    for (std::ptrdiff_t k = 0; k < n; ++k) {
        float deepest = 0.0f;
        for (std::ptrdiff_t d = -coarsestStep; d <= coarsestStep; ++d)
            deepest = std::max(deepest, spread[static_cast<std::size_t>(((k + d) % n + n) % n)]);
        depths[static_cast<std::size_t>(k)] = std::min(deepest + kSkirtSpare, kSkirtDeepest);
    }
    return depths;
}

}  // namespace

MeshData buildTerrainMesh(const content::Heightfield& terrain, int chunkCells, SkirtFaces skirtFaces,
                          int coarsestStep, const std::vector<std::uint8_t>* hidden) {
    MeshBuilder builder;
    if (terrain.countX < 2 || terrain.countZ < 2 ||
        terrain.heights.size() < std::size_t(terrain.countX) * std::size_t(terrain.countZ))
        return builder.finish();
    chunkCells = std::max(chunkCells, 1);
    const float cell = terrain.cellSize;
    // Snow only on the true tops: pits and cliffs below the land do not count towards the range.
    std::vector<float> sorted(terrain.heights);
    std::sort(sorted.begin(), sorted.end());
    const float low = sorted[sorted.size() / 10];
    const float range = std::max(sorted[sorted.size() - 1 - sorted.size() / 100] - low, 1.0f);
    const int cellsX = terrain.countX - 1;
    const int cellsZ = terrain.countZ - 1;
    const bool haveHidden =
        hidden && hidden->size() == static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsZ);
    auto hiddenCell = [&](int ix, int iz) {
        return haveHidden && (*hidden)[static_cast<std::size_t>(iz) * static_cast<std::size_t>(cellsX) +
                                       static_cast<std::size_t>(ix)];
    };
    std::size_t part = 0;
    for (int z0 = 0; z0 < cellsZ; z0 += chunkCells) {
        for (int x0 = 0; x0 < cellsX; x0 += chunkCells) {
            const int x1 = std::min(x0 + chunkCells, cellsX);
            const int z1 = std::min(z0 + chunkCells, cellsZ);
            const int rowLength = x1 - x0 + 1;
            const auto base = static_cast<std::uint32_t>(builder.vertexCount());
            auto at = [&](int ix, int iz) {
                return base + static_cast<std::uint32_t>((iz - z0) * rowLength + (ix - x0));
            };
            for (int iz = z0; iz <= z1; ++iz) {
                for (int ix = x0; ix <= x1; ++ix) {
                    const float h = terrain.at(ix, iz);
                    const float dx = (terrain.at(ix + 1, iz) - terrain.at(ix - 1, iz)) / (2.0f * cell);
                    const float dz = (terrain.at(ix, iz + 1) - terrain.at(ix, iz - 1)) / (2.0f * cell);
                    MeshVertex v;
                    v.position = Vec3(static_cast<float>(ix) * cell, h, static_cast<float>(iz) * cell);
                    v.normal = glm::normalize(Vec3(-dx, 1.0f, -dz));
                    v.uv = Vec2(static_cast<float>(ix), static_cast<float>(iz)) * (cell / 8.0f);
                    v.tint = terrainTint(std::sqrt(dx * dx + dz * dz), (h - low) / range);
                    builder.addVertex(v);
                }
            }
            // The chunk's rim hung down as a skirt: where a neighbour is drawn coarser, the skirts
            // close the gap along the seam.
            std::vector<std::pair<int, int>> rim;
            for (int ix = x0; ix < x1; ++ix) rim.emplace_back(ix, z0);
            for (int iz = z0; iz < z1; ++iz) rim.emplace_back(x1, iz);
            for (int ix = x1; ix > x0; --ix) rim.emplace_back(ix, z1);
            for (int iz = z1; iz > z0; --iz) rim.emplace_back(x0, iz);
            std::vector<std::uint32_t> hung(rim.size());
            const std::vector<float> depths = skirtDepths(terrain, rim, x0, z0, x1, z1, coarsestStep);
            for (std::size_t k = 0; k < rim.size(); ++k) {
                MeshVertex v = builder.vertex(at(rim[k].first, rim[k].second));
                v.position.y -= depths[k];
                hung[k] = builder.addVertex(v);
            }
            // Where each side's run of rim points ends (the rim goes round from (x0, z0)).
            const std::array<std::size_t, 4> sideEnds{
                static_cast<std::size_t>(x1 - x0), static_cast<std::size_t>(x1 - x0 + z1 - z0),
                static_cast<std::size_t>(2 * (x1 - x0) + z1 - z0), rim.size()};
            // Triangles at every `step` cells (1 full detail); the last row and column close the
            // grid whatever its size. The land first, then each side's skirt on its own, so that a
            // side whose neighbour is drawn at the same detail can be left out; a stretch of skirt
            // that turns a corner (a chunk at the grid's end whose sides are no multiple of the
            // step) goes with the land, always drawn.
            auto triangles = [&](int step) {
                std::array<std::vector<std::uint32_t>, 5> groups;  // the land, then the four sides
                auto emit = [&](std::size_t group, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                    groups[group].insert(groups[group].end(), {a, b, c});
                };
                for (int iz = z0; iz < z1; iz += step) {
                    const int izn = std::min(iz + step, z1);
                    for (int ix = x0; ix < x1; ix += step) {
                        const int ixn = std::min(ix + step, x1);
                        // The road hides the cells under it; the coarser details draw them all.
                        if (step == 1 && hiddenCell(ix, iz)) continue;
                        // Counter-clockwise seen from above (+z runs down the screen there).
                        emit(0, at(ix, iz), at(ix, izn), at(ixn, izn));
                        emit(0, at(ix, iz), at(ixn, izn), at(ixn, iz));
                    }
                }
                std::size_t side = 0;
                for (std::size_t k = 0; k < rim.size(); k += static_cast<std::size_t>(step)) {
                    while (k >= sideEnds[side]) ++side;
                    const std::size_t end = std::min(k + static_cast<std::size_t>(step), rim.size());
                    const std::size_t group = end <= sideEnds[side] ? side + 1 : 0;
                    const std::size_t next = end % rim.size();
                    const std::uint32_t t0 = at(rim[k].first, rim[k].second),
                                        t1 = at(rim[next].first, rim[next].second);
                    if (skirtFaces == SkirtFaces::Both) {
                        emit(group, t0, hung[k], hung[next]);
                        emit(group, t0, hung[next], t1);
                    }
                    emit(group, t0, hung[next], hung[k]);  // facing out of the chunk
                    emit(group, t0, t1, hung[next]);
                }
                std::vector<std::uint32_t> indices;
                SideCounts sides{};
                for (std::size_t g = 0; g < groups.size(); ++g) {
                    indices.insert(indices.end(), groups[g].begin(), groups[g].end());
                    if (g > 0) sides[g - 1] = static_cast<std::uint32_t>(groups[g].size());
                }
                return std::pair{std::move(indices), sides};
            };
            const auto [full, fullSides] = triangles(1);
            for (std::size_t i = 0; i + 2 < full.size(); i += 3)
                builder.addTriangle(full[i], full[i + 1], full[i + 2]);
            builder.endPart(fullSides);
            for (int step = 2; step <= coarsestStep; step *= 2) {
                const auto [coarse, sides] = triangles(step);
                builder.addCoarser(part, coarse, sides);
            }
            ++part;
        }
    }
    MeshData mesh = builder.finish();
    mesh.surface = Surface::Terrain;
    mesh.partColumns = (cellsX + chunkCells - 1) / chunkCells;
    return mesh;
}

MeshData buildRoadMesh(const content::TrackData& track, int samplesPerPart) {
    MeshBuilder builder;
    const auto& road = track.road;
    const auto& edges = track.roadMesh.vertices;
    // The physics mesh holds a left and a right edge per sample; anything else is drawn as it is.
    if (road.size() < 2 || edges.size() != road.size() * 2) {
        for (const Vec3& p : edges) {
            MeshVertex v;
            v.position = p;
            builder.addVertex(v);
        }
        for (std::size_t i = 0; i + 2 < track.roadMesh.indices.size(); i += 3)
            builder.addTriangle(track.roadMesh.indices[i], track.roadMesh.indices[i + 1],
                                track.roadMesh.indices[i + 2]);
        return builder.finish();
    }
    samplesPerPart = std::max(samplesPerPart, 1);
    const std::size_t n = road.size();
    std::vector<Vec3> normals(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = i + 1 < n ? i + 1 : i - 1;
        Vec3 across = edges[2 * i + 1] - edges[2 * i];
        Vec3 along = edges[2 * j] - edges[2 * i];
        if (j < i) along = -along;
        Vec3 normal = glm::cross(across, along);
        if (normal.y < 0.0f) normal = -normal;
        normals[i] = glm::length(normal) > 0.0f ? glm::normalize(normal) : Vec3(0, 1, 0);
    }
    // One strip from edge to edge: the shader paints the edge lines, the dashes and the tyre
    // tracks from the texture coordinates (x 0..1 across from the left edge, y metres along).
    for (std::size_t start = 0; start + 1 < n; start += static_cast<std::size_t>(samplesPerPart)) {
        const std::size_t end = std::min(start + static_cast<std::size_t>(samplesPerPart), n - 1);
        const auto base = static_cast<std::uint32_t>(builder.vertexCount());
        for (std::size_t i = start; i <= end; ++i) {
            for (int side = 0; side < 2; ++side) {
                MeshVertex v;
                v.position = edges[2 * i + static_cast<std::size_t>(side)];
                v.normal = normals[i];
                v.uv = Vec2(static_cast<float>(side), road[i].distance);
                builder.addVertex(v);
            }
        }
        for (std::size_t i = 0; i < end - start; ++i) {
            const std::uint32_t l0 = base + static_cast<std::uint32_t>(2 * i);
            const std::uint32_t r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
            builder.addTriangle(l0, r0, l1);
            builder.addTriangle(r0, r1, l1);
        }
        builder.endPart();
    }
    MeshData mesh = builder.finish();
    mesh.surface = Surface::Road;
    return mesh;
}

}  // namespace rl::app
