#pragma once
// Behind a ridge the land hides much of a mountain level, but a software renderer pays for every
// triangle sent and every pixel it covers, hidden or not. Each frame the land's horizon round the
// eye is gathered ring by ring outwards from the blocks' lowest heights (land_blocks.h): in each
// narrow sliver of directions, the steepest slope under which every ray from the eye goes under
// the land within a ring's distance. A box wholly under the horizon of the land nearer the eye
// than itself is hidden, and is not drawn.
//
// Why that holds: a ray whose direction falls in a sliver that a block's footprint spans crosses
// the footprint, where no detail of the land is lower than the block's lowest height; a ray under
// that height there has gone under the drawn land before, and everything behind is hidden. The
// land it went under is in view and within the draw distance too, so it is drawn.

#include "app/window/land_blocks.h"
#include "app/window/mesh_data.h"
#include "app/window/view_cone.h"
#include "content/track/heightfield.h"

#include <array>
#include <vector>

namespace rl::app {

// How far from the eye (to the nearest point of its box) the land's chunks are drawn at full
// detail, at half and at a quarter; farther at an eighth. None given: the coarsest everywhere.
struct LandDetails {
    float full = 0.0f, half = 0.0f, quarter = 0.0f;
};

class LandOcclusion {
public:
    explicit LandOcclusion(const content::Heightfield& land);

    // Gathers the horizon round `eye` (world) of the land drawn to `reach` metres over the ground
    // at `details`, in the directions of `view`. An eye under the land, or so near it that the near
    // plane might cut into it, hides nothing this frame.
    void look(const Vec3& eye, float reach, const ViewCone& view = {}, const LandDetails& details = {});
    // True when every point of `box` (world) lies under the horizon of the land nearer the eye than
    // the box is.
    bool hides(const Bounds& box) const;
    bool active() const { return m_active; }

    static constexpr int kSlivers = 360;
    static constexpr int kRings = 26;
    // How high an eye must be over the land within kNearLand of it (metres, over the ground): then
    // no land comes nearer it than kClearance, more than the near plane cuts off.
    static constexpr float kClearance = 0.5f;
    static constexpr float kNearLand = 1.5f;

private:
    float& horizon(int ring, int sliver) {
        return m_horizon[static_cast<std::size_t>(ring) * kSlivers + static_cast<std::size_t>(sliver)];
    }
    float horizon(int ring, int sliver) const {
        return m_horizon[static_cast<std::size_t>(ring) * kSlivers + static_cast<std::size_t>(sliver)];
    }
    bool clearOfLand(const Vec3& eye) const;
    void addOccluder(Vec2 min, Vec2 max, float lowest, float reach);

    // Blocks of 2, 4 and 8 cells: a chunk drawn every `step` cells hides by its blocks of `step`
    // (the full detail's by blocks of 2, fewer to gather).
    std::array<LandBlocks, 3> m_blocks;
    struct Chunk {
        float lowest, highest;
    };
    std::vector<Chunk> m_chunks;  // the terrain mesh's chunks, row by row
    int m_chunkColumns = 0, m_chunkRows = 0;
    content::Heightfield m_land;
    Vec2 m_landMax{0.0f};  // world (x, z) of the grid's far corner
    Vec3 m_eye{0.0f};
    bool m_active = false;
    std::vector<float> m_horizon;  // kRings rows of kSlivers slopes (rise over run)
};

}  // namespace rl::app
