/*
 * Lays out a level's scenery once, as one mesh and one list of copies per kind, then picks the
 * copies to show on request. gather() and gatherNear() refill the same `shown` list and instance
 * buffer of a kind, so what one picked must be drawn before the next call for that kind. The far
 * range is kept both on the GPU and as built, so that its feet can be refitted as the eye moves.
 */
#include "app/window/level_dressing.h"

#include "app/window/far_range_feet.h"
#include "app/window/scenery_meshes.h"
#include "content/scenes/level_tracks.h"

#include <cmath>

namespace rl::app {

LevelDressing::LevelDressing(int levelIndex, float density, float snowLine, float coniferShare,
                             float roadside)
    : m_level(levelIndex), m_density(density) {
    const content::TrackData& track = content::levelTrack(levelIndex);
    m_band = content::heightBandOf(track.terrain);
    content::SceneryRules rules;
    rules.density = density;
    rules.snowLine = snowLine;
    rules.coniferShare = coniferShare;
    rules.roadside = roadside;
    for (const content::SceneryItem& item : content::layoutScenery(track, rules))
        m_kinds[index(item.kind)].all.push_back(
            InstanceData{item.position, item.scale, item.yaw, item.shade});
    for (int k = 0; k < content::kSceneryKinds; ++k) {
        Kind& kind = m_kinds[static_cast<std::size_t>(k)];
        const MeshData data = buildSceneryMesh(static_cast<content::SceneryKind>(k));
        // Measured from the mesh's origin at scale 1; the gather methods multiply it by each
        // copy's scale.
        kind.radius = std::max(glm::length(data.bounds.max), glm::length(data.bounds.min));
        kind.mesh = std::make_unique<GpuMesh>(data);
        // The buffer gets its storage only in upload(). Attaching it once is enough, since the
        // vertex array refers to it by name.
        gl::GenBuffers(1, &kind.buffer);
        kind.mesh->attachInstances(kind.buffer);
    }
    m_shoulders = std::make_unique<GpuMesh>(buildShoulderMesh(track));
    MeshData range = buildFarRangeMesh(levelIndex, kFarRangeRadius);
    // The upload has to come before the move on the next line, which empties range.vertices. The
    // vertices kept are the unraised ones, so each fit starts from them and raises never add up.
    m_farRange = std::make_unique<GpuMesh>(range);
    m_farRangeBuilt = std::move(range.vertices);
    m_landHorizon = std::make_unique<LandHorizon>(track.terrain);
    m_occlusion = std::make_unique<LandOcclusion>(track.terrain);
}

void LevelDressing::fitFarRange(const Vec3& origin, const Vec3& eye, float skyDip, float reach,
                                ViewCone view) {
    std::vector<float> footings =
        farRangeFootings(m_farRangeBuilt, origin, eye, skyDip, m_landHorizon.get(), reach, view);
    // A metre's change is not worth the upload.
    bool moved = footings.size() != m_farRangeFootings.size();
    // Compared with the footings last uploaded, not last computed, so slow drift still counts: at
    // 0.3 m a call, the fourth call reaches 1.2 and uploads. A changed number of footings uploads
    // at once.
    for (std::size_t i = 0; !moved && i < footings.size(); ++i)
        moved = std::abs(footings[i] - m_farRangeFootings[i]) >= 1.0f;
    if (!moved) return;
    m_farRangeFootings = std::move(footings);
    m_farRange->updateVertices(raisedFarRangeFeet(m_farRangeBuilt, m_farRangeFootings));
}

// Only the instance buffers need freeing by hand; the meshes free their own GL objects when their
// owners are destroyed.
LevelDressing::~LevelDressing() {
    for (Kind& kind : m_kinds)
        if (kind.buffer) gl::DeleteBuffers(1, &kind.buffer);
}

std::size_t LevelDressing::itemCount() const {
    std::size_t n = 0;
    for (const Kind& kind : m_kinds) n += kind.all.size();
    return n;
}

// Returns the number of copies to draw. With none shown the buffer keeps its old contents, so a
// caller must go by the returned 0.
std::size_t LevelDressing::upload(content::SceneryKind which) {
    Kind& kind = m_kinds[index(which)];
    if (kind.shown.empty()) return 0;
    gl::BindBuffer(GL_ARRAY_BUFFER, kind.buffer);
    // Fresh storage each time lets the driver keep the old one for draws still reading it.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kind.shown.size() * sizeof(InstanceData)),
                   kind.shown.data(), GL_STREAM_DRAW);
    return kind.shown.size();
}

// Tests run from cheap to costly: squared distance to the copy's origin, then frustum, then
// occlusion. A null `occlusion` skips the last. hides() answers for the eye of the latest look(),
// so that should have run for this same eye.
std::size_t LevelDressing::gather(content::SceneryKind which, const Frustum& frustum, const Vec3& eye,
                                  float maxDistance, const LandOcclusion* occlusion) {
    Kind& kind = m_kinds[index(which)];
    kind.shown.clear();
    const float far2 = maxDistance * maxDistance;
    for (const InstanceData& c : kind.all) {
        const Vec3 d = c.position - eye;
        if (glm::dot(d, d) > far2) continue;
        const float r = kind.radius * c.scale;
        Bounds b;
        b.add(c.position - Vec3(r));
        b.add(c.position + Vec3(r));
        if (frustum.intersects(b) && !(occlusion && occlusion->hides(b))) kind.shown.push_back(c);
    }
    return upload(which);
}

// Distance is measured over the ground, so height does not matter, and a copy exactly at `radius`
// is left out. An empty `keep` accepts every copy within it; otherwise `keep` judges the same kind
// of box as gather() builds.
std::size_t LevelDressing::gatherNear(content::SceneryKind which, const Vec3& centre, float radius,
                                      const std::function<bool(const Bounds&)>& keep) {
    Kind& kind = m_kinds[index(which)];
    kind.shown.clear();
    for (const InstanceData& c : kind.all) {
        const float dx = c.position.x - centre.x, dz = c.position.z - centre.z;
        if (dx * dx + dz * dz >= radius * radius) continue;
        if (keep) {
            const float r = kind.radius * c.scale;
            Bounds b;
            b.add(c.position - Vec3(r));
            b.add(c.position + Vec3(r));
            if (!keep(b)) continue;
        }
        kind.shown.push_back(c);
    }
    return upload(which);
}

}  // namespace rl::app
