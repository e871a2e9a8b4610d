#pragma once
// A mesh as the code generates it, before it reaches the GPU: vertices with a material slot (the
// index into the renderer's material list) and a tint, triangles, and parts that can be culled
// one by one (the terrain's chunks).

#include "platform/engine/math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rl::app {

struct MeshVertex {
    Vec3 position{0.0f};  // metres, in the object's frame
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};      // texture coordinates, 1 per texture repeat
    Vec3 tint{1.0f};    // multiplies the material colour (1 = the colour itself)
    float slot = 0.0f;  // material index 0..3; a missing one draws in that slot's default colour
};

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    bool empty = true;
    void add(const Vec3& p);
    Vec3 centre() const { return (min + max) * 0.5f; }
    float radius() const;  // of the sphere around the box
};

// The indices of a terrain chunk's range end with the skirts hung from its four sides, in the
// order of `ChunkSide`, this many indices each; a side's skirt only closes a gap where the
// neighbour over it is drawn at another detail, so the drawer may leave the others out.
enum ChunkSide : std::uint8_t { kSideNearZ = 0, kSideFarX = 1, kSideFarZ = 2, kSideNearX = 3 };
using SideCounts = std::array<std::uint32_t, 4>;
constexpr std::uint8_t kAllSides = 0b1111;

struct IndexRange {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    SideCounts sideCounts{};
};

// A range of indices drawn together; the whole mesh is one part unless it was split. A part may
// have coarser stand-ins for when it is far away (the terrain's chunks at half and quarter detail).
struct MeshPart {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    SideCounts sideCounts{};
    Bounds bounds;
    std::vector<IndexRange> coarser;  // each with fewer triangles than the one before
};

// How the world shader paints a mesh (see scene_shaders.h).
enum class Surface { Plain = 0, Terrain = 1, Road = 2, Shoulder = 3, FarRange = 4 };

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
    std::vector<MeshPart> parts;         // cover the indices in order; coarser stand-ins come after
    Bounds bounds;
    bool unlit = false;       // drawn without light and fog (the sky)
    bool background = false;  // drawn first, around the camera, behind everything (the sky)
    bool fallback = false;    // the box for a name no generator knows
    Surface surface = Surface::Plain;
    // Parts laid out as a grid of chunks, row by row, this many to a row (0: not a grid).
    int partColumns = 0;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace rl::app
