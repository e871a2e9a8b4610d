#include "app/window/far_range_feet.h"

#include <algorithm>
#include <cmath>

namespace rl::app {

float LandHorizon::rise(const Vec3& eye, Vec2 direction, float reach) const {
    float best = kNone;
    if (m_blocks.empty()) return best;
    bool entered = false;
    // Finer near the eye, where a block's lowest point says little, coarser further out.
    for (float d = 3.0f; d <= reach; d += std::max(3.0f, d * 0.04f)) {
        const float low = m_blocks.lowestAt(eye.x + direction.x * d, eye.z + direction.y * d);
        if (low <= kNone) {
            if (entered) break;  // out of the land's far edge: nothing more this way
            continue;
        }
        entered = true;
        best = std::max(best, (low - eye.y) / d);
    }
    return best;
}

namespace {

// The pairs of one layer: [first, end) of the built mesh's (foot, top) pairs at one distance.
struct Layer {
    std::size_t first, end;
    float radius;
};

std::vector<Layer> layersOf(const std::vector<MeshVertex>& built) {
    std::vector<Layer> layers;
    for (std::size_t p = 0; 2 * p + 1 < built.size(); ++p) {
        const Vec3& foot = built[2 * p].position;
        const float r = glm::length(Vec2(foot.x, foot.z));
        if (layers.empty() || std::abs(r - layers.back().radius) > layers.back().radius * 0.01f)
            layers.push_back(Layer{p, p, r});
        layers.back().end = p + 1;
    }
    return layers;
}

Vec2 directionOf(const MeshVertex& v) {
    const Vec2 d(v.position.x, v.position.z);
    const float length = glm::length(d);
    return length > 0.0f ? d / length : Vec2(1.0f, 0.0f);
}

}  // namespace

std::vector<float> farRangeFootings(const std::vector<MeshVertex>& built, const Vec3& origin, const Vec3& eye,
                                    float skyDip, const LandHorizon* land, float reach, ViewCone view) {
    const float eyeY = eye.y - origin.y;  // in the mesh's frame, which stands round the eye
    const float skySlope = skyDip / std::sqrt(std::max(1.0f - skyDip * skyDip, 1e-6f)) * 1.2f;
    std::vector<float> footings(built.size() / 2, 0.0f);
    const std::vector<Layer> layers = layersOf(built);
    // The land's rise along each column of the first layer and between it and the next (every
    // layer stands at the same angles): the lowest of them on either side of a column.
    std::vector<float> landRise;
    for (const Layer& layer : layers) {
        const std::size_t columns = layer.end - layer.first;
        if (land && (landRise.size() != columns)) {
            auto riseAlong = [&](Vec2 d) {
                d /= std::max(glm::length(d), 1e-6f);
                // A little wider than the view: a column just out of it still edges a stretch in it.
                if (glm::dot(d, view.ahead) < view.widest - 0.1f) return LandHorizon::kNone;
                return land->rise(eye, d, reach);
            };
            std::vector<float> atColumn(columns);
            for (std::size_t k = 0; k < columns; ++k)
                atColumn[k] = riseAlong(directionOf(built[2 * (layer.first + k)]));
            std::vector<float> between(columns, LandHorizon::kNone);  // the lowest from k to k + 1
            for (std::size_t k = 0; k + 1 < columns; ++k) {
                const Vec2 a = directionOf(built[2 * (layer.first + k)]);
                const Vec2 b = directionOf(built[2 * (layer.first + k + 1)]);
                between[k] = std::min({atColumn[k], atColumn[k + 1], riseAlong(glm::mix(a, b, 1.0f / 3.0f)),
                                       riseAlong(glm::mix(a, b, 2.0f / 3.0f))});
            }
            // A ring closes on itself: its last column stands where its first does.
            const std::size_t segments = columns - 1;
            const bool ring = segments > 0 && glm::length(directionOf(built[2 * layer.first]) -
                                                          directionOf(built[2 * (layer.end - 1)])) < 1e-3f;
            landRise.assign(columns, LandHorizon::kNone);
            for (std::size_t k = 0; k < columns && segments > 0; ++k) {
                const float before = k > 0 ? between[k - 1] : ring ? between[segments - 1] : between[0];
                const float after = k < segments ? between[k] : ring ? between[0] : between[segments - 1];
                landRise[k] = std::min(before, after);
            }
        }
        const Layer* nearer = nullptr;
        for (const Layer& other : layers)
            if (other.radius < layer.radius && other.end - other.first == columns &&
                (!nearer || other.radius > nearer->radius))
                nearer = &other;
        for (std::size_t k = 0; k < columns; ++k) {
            const std::size_t p = layer.first + k;
            const float r = glm::length(Vec2(built[2 * p].position.x, built[2 * p].position.z));
            float footing = eyeY - r * skySlope;
            // A little under the land's line: between the looks the line may dip a little.
            if (land && landRise.size() == columns && landRise[k] > LandHorizon::kNone)
                footing = std::max(footing, eyeY + (landRise[k] - 0.006f) * r);
            if (nearer) {
                const MeshVertex& top = built[2 * (nearer->first + k) + 1];
                footing = std::max(footing, eyeY + (top.position.y - eyeY) * r / nearer->radius - 2.0f);
            }
            footings[p] = footing;
        }
    }
    return footings;
}

std::vector<RangeCover> farRangeCover(const std::vector<MeshVertex>& built, const Vec3& origin,
                                      const Vec3& eye) {
    const float eyeY = eye.y - origin.y;
    std::vector<RangeCover> cover;
    const std::vector<Layer> layers = layersOf(built);
    if (layers.empty()) return cover;
    const std::size_t columns = layers.front().end - layers.front().first;
    for (std::size_t k = 0; k < columns; ++k) {
        float rise = LandHorizon::kNone;
        for (const Layer& layer : layers) {
            if (layer.end - layer.first != columns) continue;
            const MeshVertex& top = built[2 * (layer.first + k) + 1];
            rise = std::max(rise, (top.position.y - eyeY) / layer.radius);
        }
        cover.push_back(RangeCover{directionOf(built[2 * (layers.front().first + k)]), rise});
    }
    return cover;
}

std::vector<MeshVertex> raisedFarRangeFeet(const std::vector<MeshVertex>& built,
                                           const std::vector<float>& footings) {
    std::vector<MeshVertex> out = built;
    for (std::size_t i = 0; i + 1 < out.size() && i / 2 < footings.size(); i += 2) {
        const float lowest = footings[i / 2];
        MeshVertex& foot = out[i];
        const MeshVertex& top = built[i + 1];
        const float span = top.position.y - built[i].position.y;
        if (foot.position.y >= lowest || span <= 0.0f) continue;
        const float t = std::min((lowest - built[i].position.y) / span, 1.0f);
        foot.position = glm::mix(built[i].position, top.position, t);
        foot.uv = glm::mix(built[i].uv, top.uv, t);
        foot.tint = glm::mix(built[i].tint, top.tint, t);
    }
    return out;
}

}  // namespace rl::app
