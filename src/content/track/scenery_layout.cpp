#include "content/track/scenery_layout.h"

#include "content/track/track_random.h"

#include <algorithm>
#include <cmath>

namespace rl::content {
namespace {

// Metres from each spot of a coarse grid to the road's nearest edge, as far as `reach`: the
// scatter asks it for every candidate.
class RoadDistance {
public:
    RoadDistance(const Heightfield& terrain, const std::vector<RoadSample>& road, float reach)
        : m_origin(terrain.origin),
          m_cell(2.0f),
          m_countX(static_cast<int>(terrain.sizeX() / m_cell) + 2),
          m_countZ(static_cast<int>(terrain.sizeZ() / m_cell) + 2),
          m_distance(static_cast<std::size_t>(m_countX) * static_cast<std::size_t>(m_countZ), reach) {
        const int span = static_cast<int>(std::ceil((reach + 7.0f) / m_cell));
        for (const RoadSample& s : road) {
            const int cx = static_cast<int>((s.position.x - m_origin.x) / m_cell);
            const int cz = static_cast<int>((s.position.z - m_origin.y) / m_cell);
            for (int z = std::max(cz - span, 0); z <= std::min(cz + span, m_countZ - 1); ++z)
                for (int x = std::max(cx - span, 0); x <= std::min(cx + span, m_countX - 1); ++x) {
                    const float wx = m_origin.x + static_cast<float>(x) * m_cell;
                    const float wz = m_origin.y + static_cast<float>(z) * m_cell;
                    const float d = std::hypot(wx - s.position.x, wz - s.position.z) - s.width * 0.5f;
                    float& slot = m_distance[index(x, z)];
                    slot = std::min(slot, std::max(d, 0.0f));
                }
        }
    }
    float at(float x, float z) const {
        const int cx = std::clamp(static_cast<int>(std::lround((x - m_origin.x) / m_cell)), 0, m_countX - 1);
        const int cz = std::clamp(static_cast<int>(std::lround((z - m_origin.y) / m_cell)), 0, m_countZ - 1);
        return m_distance[index(cx, cz)];
    }

private:
    std::size_t index(int x, int z) const {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(m_countX) + static_cast<std::size_t>(x);
    }
    glm::vec2 m_origin;
    float m_cell;
    int m_countX, m_countZ;
    std::vector<float> m_distance;
};

float slopeAt(const Heightfield& h, float x, float z) {
    const float e = h.cellSize;
    const float dx = (h.heightAt(x + e, z) - h.heightAt(x - e, z)) / (2.0f * e);
    const float dz = (h.heightAt(x, z + e) - h.heightAt(x, z - e)) / (2.0f * e);
    return std::sqrt(dx * dx + dz * dz);
}

// The roadside rows: a spot every couple of metres down each edge, a little past the clearance,
// mostly grass tufts with bushes and rocks between. Their own random stream, so the land's scatter
// stays as it was.
void addRoadside(const TrackData& track, const SceneryRules& rules, const HeightBand& band,
                 const RoadDistance& road, std::vector<SceneryItem>& items) {
    const Heightfield& h = track.terrain;
    const auto& samples = track.road;
    if (rules.roadside <= 0.0f || samples.size() < 2) return;
    TrackRandom random(TrackRandom::mix(static_cast<std::uint64_t>(track.levelIndex) + 1u, 0x7f0ad5u));
    constexpr float step = 1.6f;
    float next = samples.front().distance;
    for (const RoadSample& s : samples) {
        if (s.distance < next) continue;
        next = s.distance + step;
        const glm::vec3 across = glm::normalize(glm::vec3(s.tangent.z, 0.0f, -s.tangent.x));
        for (const float side : {-1.0f, 1.0f}) {
            const float out = s.width * 0.5f + rules.clearance + random.range(0.2f, 4.5f);
            const float slide = random.range(-0.9f, 0.9f);
            const float roll = random.range(0.0f, 1.0f);
            const float pick = random.range(0.0f, 1.0f);
            const float yaw = random.range(0.0f, 6.2831853f);
            const float size = random.range(0.7f, 1.25f);
            const float shade = random.range(0.85f, 1.15f);
            if (roll >= rules.roadside * 0.8f) continue;
            const glm::vec3 at = s.position + across * (side * out) + s.tangent * slide;
            if (h.insideMargin(at.x, at.z) < 4.0f || road.at(at.x, at.z) < rules.clearance + 0.3f) continue;
            const float y = h.heightAt(at.x, at.z);
            if (band.share(y) >= rules.snowLine - 0.04f) continue;
            // Over a drop or up a bank, far off the road's own level, nobody sees it from the road.
            if (std::fabs(y - s.position.y) > 4.0f) continue;
            const bool steep = slopeAt(h, at.x, at.z) > 0.75f;
            SceneryItem item;
            item.kind = steep || pick > 0.88f ? SceneryKind::Rock
                        : pick > 0.66f        ? SceneryKind::Bush
                                              : SceneryKind::Tuft;
            item.position = glm::vec3(at.x, y, at.z);
            item.yaw = yaw;
            item.scale = item.kind == SceneryKind::Rock ? size * 0.6f : size;
            item.shade = shade;
            items.push_back(item);
        }
    }
}

}  // namespace

HeightBand heightBandOf(const Heightfield& terrain) {
    HeightBand band;
    if (terrain.heights.empty()) return band;
    // The pits and cliffs below the land, and a few spikes above it, do not stretch the range.
    std::vector<float> sorted(terrain.heights);
    std::sort(sorted.begin(), sorted.end());
    band.low = sorted[sorted.size() / 10];
    band.range = std::max(sorted[sorted.size() - 1 - sorted.size() / 100] - band.low, 1.0f);
    return band;
}

std::vector<SceneryItem> layoutScenery(const TrackData& track, const SceneryRules& rules) {
    std::vector<SceneryItem> items;
    const Heightfield& h = track.terrain;
    if (h.countX < 2 || h.countZ < 2 || rules.density <= 0.0f || rules.spacing <= 0.0f) return items;
    const HeightBand band = heightBandOf(h);
    const RoadDistance road(h, track.road, 60.0f);
    TrackRandom random(TrackRandom::mix(static_cast<std::uint64_t>(track.levelIndex) + 1u, 0x5ce7e4u));
    const float spacing = rules.spacing;
    const int countX = static_cast<int>(h.sizeX() / spacing), countZ = static_cast<int>(h.sizeZ() / spacing);
    for (int gz = 0; gz < countZ; ++gz)
        for (int gx = 0; gx < countX; ++gx) {
            // A spot jittered inside its grid cell, so no rows show.
            const float x = h.origin.x + (static_cast<float>(gx) + random.range(0.1f, 0.9f)) * spacing;
            const float z = h.origin.y + (static_cast<float>(gz) + random.range(0.1f, 0.9f)) * spacing;
            const float roll = random.range(0.0f, 1.0f);
            const float pick = random.range(0.0f, 1.0f);
            const float yaw = random.range(0.0f, 6.2831853f);
            const float size = random.range(0.75f, 1.3f);
            const float shade = random.range(0.82f, 1.18f);
            if (h.insideMargin(x, z) < 4.0f) continue;
            const float fromRoad = road.at(x, z);
            if (fromRoad < rules.clearance) continue;
            const float y = h.heightAt(x, z);
            const float share = band.share(y);
            if (share >= rules.snowLine - 0.04f) continue;
            const float slope = slopeAt(h, x, z);
            // Groves: a slow wave over the land decides where the woods are.
            const float grove = 0.5f + 0.5f * std::sin(x * 0.021f + std::sin(z * 0.017f) * 2.0f) *
                                           std::cos(z * 0.019f - std::sin(x * 0.013f) * 1.5f);
            const float valley = std::clamp(1.15f - share, 0.15f, 1.0f);
            SceneryKind kind;
            float chance;
            if (slope > 0.75f) {
                kind = SceneryKind::Rock;  // only rocks cling to the steep faces
                chance = 0.10f;
            } else if (fromRoad < 9.0f) {
                // The roadside: low things that leave the view of the road open, a fence here and there.
                const bool fenced =
                    std::fmod(std::fabs(x * 0.013f + z * 0.007f), 1.0f) < 0.18f && slope < 0.3f;
                kind = fenced         ? SceneryKind::Fence
                       : pick < 0.45f ? SceneryKind::Bush
                       : pick < 0.75f ? SceneryKind::Tuft
                                      : SceneryKind::Rock;
                chance = fenced ? 0.6f : 0.12f;
            } else {
                const float trees = grove * valley * (1.0f - std::clamp((slope - 0.35f) * 2.5f, 0.0f, 1.0f));
                if (pick < 0.78f) {
                    kind = random.range(0.0f, 1.0f) < rules.coniferShare ? SceneryKind::Conifer
                                                                         : SceneryKind::Broadleaf;
                    chance = 0.55f * trees;
                } else if (pick < 0.93f) {
                    kind = SceneryKind::Bush;
                    chance = 0.35f * valley;
                } else {
                    kind = SceneryKind::Rock;
                    chance = 0.3f;
                }
            }
            if (roll >= chance * rules.density) continue;
            SceneryItem item;
            item.kind = kind;
            item.position = glm::vec3(x, y, z);
            item.yaw = yaw;
            item.scale = size;
            item.shade = shade;
            if (kind == SceneryKind::Fence) {
                // Fences run along the road: the fence's local z (across it) turned down the
                // slope of the distance to the road, its length (local x) beside the road.
                item.scale = 1.0f;
                item.yaw = std::atan2(road.at(x + 2.0f, z) - road.at(x - 2.0f, z),
                                      road.at(x, z + 2.0f) - road.at(x, z - 2.0f));
            }
            items.push_back(item);
        }
    addRoadside(track, rules, band, road, items);
    return items;
}

}  // namespace rl::content
