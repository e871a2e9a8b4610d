#include "app/window/track_meshes.h"

#include "app/window/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rl::app {
namespace {

// Tints over the rock colour: grass on gentle low ground, bare rock on steep faces, snow up high.
// `slope` is rise over run (1 at 45 degrees).
Vec3 terrainTint(float slope, float heightShare) {
    const Vec3 grass(0.78f, 1.18f, 0.55f);
    const Vec3 rock(1.0f, 1.0f, 1.0f);
    const Vec3 snow(2.2f, 2.3f, 2.45f);
    const float steep = glm::smoothstep(0.45f, 0.9f, slope);
    Vec3 tint = glm::mix(grass, rock, steep);
    const float high = glm::smoothstep(0.72f, 0.9f, heightShare) * (1.0f - steep * 0.7f);
    return glm::mix(tint, snow, high);
}

} // namespace

MeshData buildTerrainMesh(const content::Heightfield& terrain, int chunkCells) {
    MeshBuilder builder;
    if (terrain.countX < 2 || terrain.countZ < 2 || terrain.heights.size() < std::size_t(terrain.countX) * std::size_t(terrain.countZ))
        return builder.finish();
    chunkCells = std::max(chunkCells, 1);
    const float cell = terrain.cellSize;
    const auto [lowIt, highIt] = std::minmax_element(terrain.heights.begin(), terrain.heights.end());
    const float low = *lowIt;
    const float range = std::max(*highIt - low, 1.0f);
    const int cellsX = terrain.countX - 1;
    const int cellsZ = terrain.countZ - 1;
    for (int z0 = 0; z0 < cellsZ; z0 += chunkCells) {
        for (int x0 = 0; x0 < cellsX; x0 += chunkCells) {
            const int x1 = std::min(x0 + chunkCells, cellsX);
            const int z1 = std::min(z0 + chunkCells, cellsZ);
            const int rowLength = x1 - x0 + 1;
            const auto base = static_cast<std::uint32_t>(builder.vertexCount());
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
            for (int iz = 0; iz < z1 - z0; ++iz) {
                for (int ix = 0; ix < x1 - x0; ++ix) {
                    const std::uint32_t a = base + static_cast<std::uint32_t>(iz * rowLength + ix);
                    const std::uint32_t b = a + 1;
                    const std::uint32_t d = a + static_cast<std::uint32_t>(rowLength);
                    const std::uint32_t c = d + 1;
                    // Counter-clockwise seen from above (+z runs down the screen there).
                    builder.addTriangle(a, d, c);
                    builder.addTriangle(a, c, b);
                }
            }
            builder.endPart();
        }
    }
    return builder.finish();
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
            builder.addTriangle(track.roadMesh.indices[i], track.roadMesh.indices[i + 1], track.roadMesh.indices[i + 2]);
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
    // Bands across the road from its left edge: edge line, gravel, centre dashes, gravel, edge line.
    struct Band {
        float from, to;
        bool dashed;
        Vec3 tint;
    };
    static constexpr std::array<Band, 5> bands{{
        {0.00f, 0.035f, false, Vec3(1.7f)},
        {0.035f, 0.485f, false, Vec3(1.0f)},
        {0.485f, 0.515f, true, Vec3(1.9f, 1.75f, 1.0f)},
        {0.515f, 0.965f, false, Vec3(1.0f)},
        {0.965f, 1.00f, false, Vec3(1.7f)},
    }};
    for (std::size_t start = 0; start + 1 < n; start += static_cast<std::size_t>(samplesPerPart)) {
        const std::size_t end = std::min(start + static_cast<std::size_t>(samplesPerPart), n - 1);
        for (const Band& band : bands) {
            const auto base = static_cast<std::uint32_t>(builder.vertexCount());
            for (std::size_t i = start; i <= end; ++i) {
                const Vec3 left = edges[2 * i], right = edges[2 * i + 1];
                // Dashes 6 m long with 6 m gaps; a gap is plain gravel.
                const bool lit = !band.dashed || std::fmod(road[i].distance, 12.0f) < 6.0f;
                for (float t : {band.from, band.to}) {
                    MeshVertex v;
                    v.position = left + (right - left) * t;
                    v.normal = normals[i];
                    v.uv = Vec2(t, road[i].distance / std::max(road[i].width, 1.0f));
                    v.tint = lit ? band.tint : Vec3(1.0f);
                    builder.addVertex(v);
                }
            }
            for (std::size_t i = 0; i < end - start; ++i) {
                const std::uint32_t l0 = base + static_cast<std::uint32_t>(2 * i);
                const std::uint32_t r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
                builder.addTriangle(l0, r0, l1);
                builder.addTriangle(r0, r1, l1);
            }
        }
        builder.endPart();
    }
    return builder.finish();
}

} // namespace rl::app
