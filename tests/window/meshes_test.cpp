// The meshes generated from renderer names: every name the scenes use makes a real, closed-up
// mesh whose faces point outwards (the window culls back faces), the terrain and road follow the
// level's own data, and an unknown name gets the marked fallback box.

#include "app/window/mesh_builder.h"
#include "app/window/mesh_factory.h"
#include "app/window/track_meshes.h"
#include "content/scenes/level_tracks.h"
#include "content/vehicles/vehicle_catalogue.h"
#include "platform/engine/base/log.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace rl::app {
namespace {

Vec3 faceNormal(const MeshData& m, std::size_t t) {
    const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
               c = m.vertices[m.indices[t + 2]].position;
    return glm::cross(b - a, c - a);
}

void expectWellFormed(const MeshData& m) {
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_GT(m.indices.size(), 0u);
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    // The parts one after another from the start; their coarser stand-ins after all of them.
    std::uint32_t covered = 0;
    for (const MeshPart& p : m.parts) {
        EXPECT_EQ(p.firstIndex, covered);
        covered += p.indexCount;
    }
    for (const MeshPart& p : m.parts) {
        std::uint32_t finer = p.indexCount;
        for (const IndexRange& r : p.coarser) {
            EXPECT_EQ(r.firstIndex, covered);
            EXPECT_LT(r.indexCount, finer);
            finer = r.indexCount;
            covered += r.indexCount;
        }
    }
    EXPECT_EQ(covered, m.indices.size());
}

TEST(NamedMeshes, EveryNameTheScenesUseHasItsOwnMesh) {
    const char* names[] = {
        "coin",           "star",   "magnet",        "fuelcan",       "gate",          "marker",
        "finish",         "sky",    "vehicle1.body", "vehicle3.body", "vehicle5.body", "vehicle2",
        "vehicle4.wreck", "wheel1", "wheel5",        "terrain:0",     "road:0"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const MeshData m = buildNamedMesh(name);
        EXPECT_FALSE(m.fallback);
        expectWellFormed(m);
    }
    EXPECT_TRUE(buildNamedMesh("sky").background);
    EXPECT_FALSE(buildNamedMesh("coin").background);
}

TEST(NamedMeshes, AnUnknownNameIsAMarkedBoxAndABadLevelSaysWhy) {
    for (const char* name :
         {"teapot", "vehicle6.body", "vehicle0", "wheel9", "vehicle1.roof", "terrain:x", "road:"}) {
        SCOPED_TRACE(name);
        const MeshData m = buildNamedMesh(name);
        EXPECT_TRUE(m.fallback);
        EXPECT_EQ(m.triangleCount(), 12u);
    }
    Log::clearCapture();
    const MeshData missing = buildNamedMesh("terrain:42");
    EXPECT_TRUE(missing.fallback);
    EXPECT_TRUE(Log::contains("no mesh for 'terrain:42'"));
}

TEST(NamedMeshes, SolidsFaceOutwards) {
    // Closed solids around their centre: every face's normal points away from the middle.
    struct Case {
        const char* name;
        void (*build)(MeshBuilder&);
    };
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.box(Vec3(0), Vec3(1, 2, 3), {}); }},
        {"cylinder", [](MeshBuilder& b) { b.cylinderX(Vec3(0), 1.0f, 0.5f, 12, {}, {}); }},
        {"extrusion",
         [](MeshBuilder& b) {
             b.extrude({{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, 0.5f, {});
         }},
        {"bar", [](MeshBuilder& b) { b.bar(Vec3(-1, -1, 0), Vec3(2, 3, 1), 0.2f, {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder builder;
        c.build(builder);
        const MeshData m = builder.finish();
        const Vec3 middle = m.bounds.centre();
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 centroid = (m.vertices[m.indices[t]].position + m.vertices[m.indices[t + 1]].position +
                                   m.vertices[m.indices[t + 2]].position) /
                                  3.0f;
            EXPECT_GT(glm::dot(faceNormal(m, t), centroid - middle), 0.0f) << "triangle " << t / 3;
            EXPECT_GT(glm::dot(m.vertices[m.indices[t]].normal, centroid - middle), -1e-4f)
                << "triangle " << t / 3;
        }
    }
}

TEST(NamedMeshes, TheFiveVehiclesDifferAndSitOnTheirWheels) {
    std::set<std::pair<std::size_t, int>> shapes;  // vertex count and height in cm
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const MeshData body = buildNamedMesh("vehicle" + std::to_string(n) + ".body");
        shapes.emplace(body.vertices.size(), static_cast<int>(std::lround(body.bounds.max.y * 100.0f)));
        const physics::VehicleTuning t = content::vehicleTuning(n - 1);
        // About the chassis box: no wider than the wheels' track plus a bumper, no longer than it.
        EXPECT_LE(body.bounds.max.x, t.chassisHalfExtents.x * 1.15f);
        EXPECT_LE(body.bounds.max.z, t.chassisHalfExtents.z + 0.4f);
        EXPECT_GT(body.bounds.max.z, t.chassisHalfExtents.z * 0.9f);
        std::set<int> slots;
        for (const MeshVertex& v : body.vertices) slots.insert(static_cast<int>(v.slot));
        EXPECT_TRUE(slots.count(0) && slots.count(2));  // paint and trim
        const MeshData wheel = buildNamedMesh("wheel" + std::to_string(n));
        EXPECT_NEAR(wheel.bounds.max.y, t.wheelRadius, 0.02f);
        const MeshData wreck = buildNamedMesh("vehicle" + std::to_string(n) + ".wreck");
        for (const MeshVertex& v : wreck.vertices)
            ASSERT_EQ(v.slot, 0.0f);  // all in the wreck's one material
        EXPECT_LT(wreck.bounds.max.y - wreck.bounds.min.y, body.bounds.max.y - body.bounds.min.y);
    }
    EXPECT_EQ(shapes.size(), 5u);
}

TEST(TrackMeshes, TheTerrainIsTheHeightfieldInCullableChunks) {
    const content::TrackData& track = content::levelTrack(0);
    const content::Heightfield& h = track.terrain;
    const MeshData m = buildTerrainMesh(h, 32);
    expectWellFormed(m);
    const int chunksX = (h.countX - 1 + 31) / 32, chunksZ = (h.countZ - 1 + 31) / 32;
    ASSERT_EQ(m.parts.size(), static_cast<std::size_t>(chunksX * chunksZ));
    // Full detail: two triangles a cell, plus each chunk's skirt (four triangles per rim cell,
    // facing both ways); then half and quarter detail.
    std::size_t full = 0, skirts = 0;
    for (int cz = 0; cz < chunksZ; ++cz)
        for (int cx = 0; cx < chunksX; ++cx) {
            const int w = std::min(32, h.countX - 1 - cx * 32), d = std::min(32, h.countZ - 1 - cz * 32);
            full += static_cast<std::size_t>(2 * w * d);
            skirts += static_cast<std::size_t>(4 * 2 * (w + d));
        }
    std::size_t drawnAtFull = 0;
    for (const MeshPart& p : m.parts) {
        drawnAtFull += p.indexCount / 3;
        ASSERT_EQ(p.coarser.size(), 2u);
    }
    EXPECT_EQ(drawnAtFull, full + skirts);
    // Every vertex stands on its grid point, in the grid's own frame, or hangs below it as skirt.
    for (std::size_t i = 0; i < m.vertices.size(); i += 97) {
        const Vec3 p = m.vertices[i].position;
        const int ix = static_cast<int>(std::lround(p.x / h.cellSize)),
                  iz = static_cast<int>(std::lround(p.z / h.cellSize));
        ASSERT_NEAR(p.x, static_cast<float>(ix) * h.cellSize, 1e-3f);
        const float below = h.at(ix, iz) - p.y;
        ASSERT_TRUE(std::fabs(below) < 1e-4f || below > 1.0f) << below;
    }
    // The land faces up; only the skirts, hanging below the rim, stand on edge.
    std::size_t up = 0;
    for (std::size_t t = 0; t < m.parts.front().indexCount; t += 3) up += faceNormal(m, t).y > 0.0f ? 1u : 0u;
    EXPECT_EQ(up, m.parts.front().indexCount / 3 - 4 * 2 * 64);
    for (const MeshPart& p : m.parts) EXPECT_LT(p.bounds.max.x - p.bounds.min.x, 32 * h.cellSize + 0.01f);
}

TEST(TrackMeshes, EachSkirtHangsUnderEveryDetailsEdgeAndNoDeeperThanThatNeeds) {
    // 16 x 16 cells in chunks of 8, down to every eighth point: a chunk drawn at any detail next to
    // one drawn at any other leaves no gap at their seam, and flat land gets a shallow skirt.
    static constexpr int kCells = 16, kChunk = 8, kCoarsest = 8;
    static constexpr float kShallow = 1.25f, kDeepest = 6.0f;
    struct Case {
        const char* name;
        std::function<float(int, int)> height;
        float deepestExpected;  // the deepest skirt at least
    };
    const std::vector<Case> cases{
        {"flat", [](int, int) { return 5.0f; }, kShallow},
        // A spike on the seam between the two lower chunks, off every coarser detail's points.
        {"spike on a seam", [](int ix, int iz) { return ix == 8 && iz == 3 ? 3.0f : 0.0f; }, 3.0f + kShallow},
        {"rough", [](int ix, int iz) { return static_cast<float>((ix * 7 + iz * 13) % 5) * 0.8f; }, 3.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content::Heightfield h;
        h.countX = h.countZ = kCells + 1;
        h.cellSize = 2.0f;
        for (int iz = 0; iz <= kCells; ++iz)
            for (int ix = 0; ix <= kCells; ++ix) h.heights.push_back(c.height(ix, iz));
        const MeshData m = buildTerrainMesh(h, kChunk, SkirtFaces::Outward, kCoarsest);
        ASSERT_EQ(m.parts.size(), 4u);
        ASSERT_EQ(m.parts.front().coarser.size(), 3u);
        // A detail's edge at grid point `along` of a side, between that detail's points on it.
        auto edge = [](const std::function<float(int)>& side, int along, int step) {
            const int a = along / step * step, b = std::min(a + step, kChunk);
            return a == b ? side(a) : glm::mix(side(a), side(b), float(along - a) / float(b - a));
        };
        float deepest = 0.0f;
        for (std::size_t p = 0; p < m.parts.size(); ++p) {
            const int x0 = static_cast<int>(p % 2) * kChunk, z0 = static_cast<int>(p / 2) * kChunk;
            // The part's skirt: its vertices below their grid point, by grid point.
            std::map<std::pair<int, int>, float> hung;
            const MeshPart& part = m.parts[p];
            for (std::uint32_t i = part.firstIndex; i < part.firstIndex + part.indexCount; ++i) {
                const Vec3 v = m.vertices[m.indices[i]].position;
                const int ix = static_cast<int>(std::lround(v.x / h.cellSize)),
                          iz = static_cast<int>(std::lround(v.z / h.cellSize));
                if (v.y < h.at(ix, iz) - 1e-4f) hung[{ix, iz}] = v.y;
            }
            // The four sides, each as the heights along it and where its skirt hangs.
            for (int sideIndex = 0; sideIndex < 4; ++sideIndex) {
                auto point = [&](int along) {
                    switch (sideIndex) {
                        case 0:
                            return std::pair{x0 + along, z0};
                        case 1:
                            return std::pair{x0 + kChunk, z0 + along};
                        case 2:
                            return std::pair{x0 + along, z0 + kChunk};
                        default:
                            return std::pair{x0, z0 + along};
                    }
                };
                const std::function<float(int)> top = [&](int along) {
                    const auto [ix, iz] = point(along);
                    return h.at(ix, iz);
                };
                const std::function<float(int)> bottom = [&](int along) {
                    const auto found = hung.find(point(along));
                    return found == hung.end() ? 1e9f : found->second;
                };
                for (int along = 0; along <= kChunk; ++along) {
                    const auto [ix, iz] = point(along);
                    ASSERT_NE(hung.count({ix, iz}), 0u);
                    const float depth = h.at(ix, iz) - hung[{ix, iz}];
                    EXPECT_GE(depth, kShallow - 1e-4f);
                    EXPECT_LE(depth, kDeepest + 1e-4f);
                    deepest = std::max(deepest, depth);
                    float lowestEdge = top(along);
                    for (int step = 2; step <= kCoarsest; step *= 2)
                        lowestEdge = std::min(lowestEdge, edge(top, along, step));
                    // Its skirt as drawn at every detail reaches under all of them here.
                    for (int step = 1; step <= kCoarsest; step *= 2)
                        EXPECT_LE(edge(bottom, along, step), lowestEdge + 1e-4f)
                            << "part " << p << " side " << sideIndex << " point " << along << " step "
                            << step;
                }
            }
        }
        EXPECT_GE(deepest, c.deepestExpected - 1e-4f);
        if (std::string(c.name) == "flat") {
            EXPECT_NEAR(deepest, kShallow, 1e-4f);
        }
    }
}

TEST(TrackMeshes, EachSidesSkirtIsDrawnOnItsOwnAndHangsFromThatSideAlone) {
    // 20 x 13 cells in chunks of 8: the last column is 4 wide, the last row 5 deep, so at the
    // coarser details a stretch of skirt turns those chunks' corners; it goes with the land.
    content::Heightfield h;
    h.countX = 21;
    h.countZ = 14;
    h.cellSize = 2.0f;
    for (int iz = 0; iz < h.countZ; ++iz)
        for (int ix = 0; ix < h.countX; ++ix) h.heights.push_back(static_cast<float>((ix * 5 + iz * 3) % 7));
    const MeshData m = buildTerrainMesh(h, 8, SkirtFaces::Outward, 4);
    expectWellFormed(m);
    ASSERT_EQ(m.parts.size(), 6u);
    EXPECT_EQ(m.partColumns, 3);
    for (std::size_t p = 0; p < m.parts.size(); ++p) {
        const int x0 = static_cast<int>(p % 3) * 8, z0 = static_cast<int>(p / 3) * 8;
        const int x1 = std::min(x0 + 8, 20), z1 = std::min(z0 + 8, 13);
        const MeshPart& part = m.parts[p];
        std::vector<IndexRange> details{IndexRange{part.firstIndex, part.indexCount, part.sideCounts}};
        details.insert(details.end(), part.coarser.begin(), part.coarser.end());
        for (std::size_t d = 0; d < details.size(); ++d) {
            SCOPED_TRACE("part " + std::to_string(p) + " detail " + std::to_string(d));
            const IndexRange& r = details[d];
            const int step = 1 << d;
            std::uint32_t skirts = 0;
            for (const std::uint32_t n : r.sideCounts) skirts += n;
            ASSERT_LE(skirts, r.indexCount);
            auto gridPoint = [&](std::uint32_t index) {
                const Vec3 v = m.vertices[index].position;
                const int ix = static_cast<int>(std::lround(v.x / h.cellSize)),
                          iz = static_cast<int>(std::lround(v.z / h.cellSize));
                return std::tuple{ix, iz, v.y < h.at(ix, iz) - 1e-4f};
            };
            auto onSide = [&](int side, int ix, int iz) {
                return side == kSideNearZ  ? iz == z0
                       : side == kSideFarX ? ix == x1
                       : side == kSideFarZ ? iz == z1
                                           : ix == x0;
            };
            // The land: grid triangles, and skirt only where a stretch turns a corner.
            const std::uint32_t land = r.indexCount - skirts;
            std::size_t turning = 0;
            for (std::uint32_t t = r.firstIndex; t < r.firstIndex + land; t += 3) {
                bool skirt = false;
                for (std::uint32_t k = 0; k < 3; ++k) skirt |= std::get<2>(gridPoint(m.indices[t + k]));
                if (!skirt) continue;
                ++turning;
                int sidesHolding = 0;
                for (int side = 0; side < 4; ++side) {
                    bool all = true;
                    for (std::uint32_t k = 0; k < 3; ++k) {
                        const auto [ix, iz, hung] = gridPoint(m.indices[t + k]);
                        all &= onSide(side, ix, iz);
                    }
                    sidesHolding += all ? 1 : 0;
                }
                EXPECT_EQ(sidesHolding, 0) << "a stretch of skirt along one side went with the land";
            }
            const bool evenSides = (x1 - x0) % step == 0 && (z1 - z0) % step == 0;
            if (evenSides) {
                EXPECT_EQ(turning, 0u);
            }
            // Each side's run: skirt triangles along that side only.
            std::uint32_t at = r.firstIndex + land;
            for (int side = 0; side < 4; ++side) {
                if (evenSides) {
                    EXPECT_GT(r.sideCounts[static_cast<std::size_t>(side)], 0u);
                }
                for (std::uint32_t i = at; i < at + r.sideCounts[static_cast<std::size_t>(side)]; ++i) {
                    const auto [ix, iz, hung] = gridPoint(m.indices[i]);
                    ASSERT_TRUE(onSide(side, ix, iz)) << "side " << side << " vertex at " << ix << ", " << iz;
                }
                at += r.sideCounts[static_cast<std::size_t>(side)];
            }
        }
    }
}

TEST(TrackMeshes, TheRoadLiesOnThePhysicsSurfaceAndFacesUp) {
    const content::TrackData& track = content::levelTrack(0);
    const MeshData m = buildRoadMesh(track, 64);
    expectWellFormed(m);
    EXPECT_EQ(m.parts.size(), (track.road.size() - 1 + 63) / 64);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) ASSERT_GT(faceNormal(m, t).y, 0.0f);
    // Each drawn vertex is on the segment between the physics mesh's two edges at its sample.
    const auto& edges = track.roadMesh.vertices;
    std::size_t checked = 0;
    for (std::size_t i = 0; i < m.vertices.size(); i += 13) {
        const Vec3 p = m.vertices[i].position;
        float best = 1e9f;
        for (std::size_t s = 0; s < track.road.size(); ++s) {
            const Vec3 l = edges[2 * s], r = edges[2 * s + 1];
            const float t = glm::clamp(glm::dot(p - l, r - l) / glm::dot(r - l, r - l), 0.0f, 1.0f);
            best = std::min(best, glm::length(l + (r - l) * t - p));
        }
        ASSERT_LT(best, 1e-3f);
        ++checked;
    }
    EXPECT_GT(checked, 50u);
}

}  // namespace
}  // namespace rl::app
