#pragma once
// What the window adds to a level beyond its scene objects: the scattered scenery (drawn
// instanced, one draw per kind for the copies in view), the road's shoulders and the far
// mountain ranges around the horizon. Built once per level when its terrain is first drawn.

#include "app/window/far_range_feet.h"
#include "app/window/frustum.h"
#include "app/window/gpu_mesh.h"
#include "app/window/land_occlusion.h"
#include "content/track/scenery_layout.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace rl::app {

class LevelDressing {
public:
    // `density` scales the scatter (the quality level's share times the level look's), `roadside`
    // fills the roadside rows (the look's share: every quality keeps them).
    LevelDressing(int levelIndex, float density, float snowLine, float coniferShare, float roadside = 1.0f);
    ~LevelDressing();
    LevelDressing(const LevelDressing&) = delete;
    LevelDressing& operator=(const LevelDressing&) = delete;

    int levelIndex() const { return m_level; }
    float density() const { return m_density; }
    const content::HeightBand& heightBand() const { return m_band; }
    std::size_t itemCount() const;

    // Copies of `kind` within `maxDistance` of `eye`, in `frustum` and not hidden by the land
    // (`occlusion`, if any), uploaded to the kind's instance buffer; returns how many. Draw them
    // with mesh(kind).drawInstanced.
    std::size_t gather(content::SceneryKind kind, const Frustum& frustum, const Vec3& eye, float maxDistance,
                       const LandOcclusion* occlusion = nullptr);
    // Copies of `kind` within `radius` (horizontally) of `centre` whose box passes `keep` (none:
    // all): for the shadow pass, which may redraw only a part of its map.
    std::size_t gatherNear(content::SceneryKind kind, const Vec3& centre, float radius,
                           const std::function<bool(const Bounds&)>& keep = nullptr);
    const GpuMesh& mesh(content::SceneryKind kind) const { return *m_kinds[index(kind)].mesh; }
    const GpuMesh& shoulders() const { return *m_shoulders; }
    const GpuMesh& farRange() const { return *m_farRange; }
    // Raises each far range column's foot as far as it can go unseen from `eye` (world), the
    // ranges standing round it at `origin` (world), the land drawn to `reach`; or lowers it back,
    // as far as the mesh reaches (far_range_feet.h).
    void fitFarRange(const Vec3& origin, const Vec3& eye, float skyDip, float reach, ViewCone view = {});
    // What the ranges round `eye` cover, standing round it at `origin` (far_range_feet.h).
    std::vector<RangeCover> farRangeCover(const Vec3& origin, const Vec3& eye) const {
        return rl::app::farRangeCover(m_farRangeBuilt, origin, eye);
    }
    static constexpr float kFarRangeRadius = 1750.0f;
    // What the level's land hides from the eye this frame (look() it first).
    LandOcclusion& occlusion() { return *m_occlusion; }

private:
    static std::size_t index(content::SceneryKind kind) { return static_cast<std::size_t>(kind); }
    std::size_t upload(content::SceneryKind kind);
    struct Kind {
        std::unique_ptr<GpuMesh> mesh;
        float radius = 1.0f;  // of the mesh around its base, for culling
        std::vector<InstanceData> all;
        std::vector<InstanceData> shown;
        GLuint buffer = 0;
    };
    int m_level = 0;
    float m_density = 1.0f;
    content::HeightBand m_band;
    std::array<Kind, content::kSceneryKinds> m_kinds;
    std::unique_ptr<GpuMesh> m_shoulders;
    std::unique_ptr<GpuMesh> m_farRange;
    std::vector<MeshVertex> m_farRangeBuilt;  // as made, feet all the way down
    std::vector<float> m_farRangeFootings;    // what the feet were last raised to
    std::unique_ptr<LandHorizon> m_landHorizon;
    std::unique_ptr<LandOcclusion> m_occlusion;
};

}  // namespace rl::app
