/*
 * Turns a 2D path into a road with heights and then into a strip of triangles. buildRoadSamples
 * smooths the land under the path, follows it with a limited grade, and derives tangents from the
 * finished positions; buildRoadMesh uses those tangents to place the two edges.
 */
#include "content/track/road_builder.h"

#include <algorithm>
#include <cmath>

namespace rl::content {
namespace {

// Moving average over 2r+1 points, clamped at the ends.
std::vector<float> boxFilter(const std::vector<float>& in, int r) {
    const int n = static_cast<int>(in.size());
    // Running sums make each average cost the same whatever r is. They are doubles because
    // subtracting two large float sums would lose the small differences between heights.
    std::vector<double> prefix(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 0; i < n; ++i)
        prefix[static_cast<std::size_t>(i) + 1] =
            prefix[static_cast<std::size_t>(i)] + in[static_cast<std::size_t>(i)];
    std::vector<float> out(in.size());
    for (int i = 0; i < n; ++i) {
        // The window shrinks at the ends instead of repeating the end value: with r = 3, the first
        // point averages 4 points.
        const int a = std::max(0, i - r);
        const int b = std::min(n - 1, i + r);
        out[static_cast<std::size_t>(i)] = static_cast<float>(
            (prefix[static_cast<std::size_t>(b) + 1] - prefix[static_cast<std::size_t>(a)]) / (b - a + 1));
    }
    return out;
}

}  // namespace

std::vector<RoadSample> buildRoadSamples(const std::vector<glm::vec2>& path, float spacing, float width,
                                         const MountainNoise& land, const ProfileSettings& settings) {
    const std::size_t n = path.size();
    std::vector<RoadSample> road(n);
    if (n == 0) return road;
    std::vector<float> ground(n);
    for (std::size_t i = 0; i < n; ++i) ground[i] = land.height(path[i].x, path[i].y);
    const int r = std::max(1, static_cast<int>(settings.smoothing / spacing));
    // A second pass turns the even weights into a triangle that favours the nearest points, which
    // smooths out the kinks a single pass leaves.
    ground = boxFilter(boxFilter(ground, r), r);

    // Follow the averaged land with a grade that is limited and changes gradually.
    const float maxGrade = std::tan(settings.maxSlopeDegrees * 0.01745329f) * settings.slopeMargin;
    // Going from level to the steepest grade takes gradeRamp metres: with a ramp of 40 m and
    // samples 2 m apart, 20 steps.
    const float gradeStep = maxGrade * spacing / settings.gradeRamp;
    std::vector<float> height(n);
    height[0] = ground[0];
    float grade = 0.0f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float s = static_cast<float>(i) * spacing;
        // The slope of the land plus a correction that closes the height gap over roughly `relax`
        // metres: a road 3 m too low with relax = 60 climbs 0.05 steeper.
        float wanted = (ground[i + 1] - ground[i]) / spacing + (ground[i] - height[i]) / settings.relax;
        // A level stretch starts gradeRamp metres early, because the grade can only fall by
        // gradeStep per sample and needs that distance to reach zero by `from`.
        bool level = s < settings.flatUntil || s >= settings.flatFrom;
        for (const auto& [from, to] : settings.levelStretches)
            level = level || (s >= from - settings.gradeRamp && s <= to);
        if (level) wanted = 0.0f;
        wanted = std::clamp(wanted, -maxGrade, maxGrade);
        grade = std::clamp(grade + std::clamp(wanted - grade, -gradeStep, gradeStep), -maxGrade, maxGrade);
        height[i + 1] = height[i] + grade * spacing;
    }

    for (std::size_t i = 0; i < n; ++i) {
        road[i].position = glm::vec3(path[i].x, height[i], path[i].y);
        road[i].width = width;
    }
    float distance = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        // Measured between the 2D path points, so distance is horizontal and leaves out the climb.
        if (i > 0) distance += glm::length(path[i] - path[i - 1]);
        road[i].distance = distance;
        // The tangent spans both neighbours, or just one at either end. A lone sample has no
        // direction and gets +z.
        const std::size_t a = i == 0 ? 0 : i - 1;
        const std::size_t b = std::min(i + 1, n - 1);
        const glm::vec3 d = road[b].position - road[a].position;
        const float len = glm::length(d);
        road[i].tangent = len > 1e-6f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
    }
    return road;
}

RoadMesh buildRoadMesh(const std::vector<RoadSample>& road) {
    RoadMesh mesh;
    mesh.vertices.reserve(road.size() * 2);
    for (const RoadSample& s : road) {
        // The slope is taken out so that both edges sit at the height of the centre line and the
        // road does not bank.
        glm::vec3 flat(s.tangent.x, 0.0f, s.tangent.z);
        const float len = glm::length(flat);
        flat = len > 1e-6f ? flat / len : glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 left(flat.z, 0.0f, -flat.x);
        mesh.vertices.push_back(s.position + left * (0.5f * s.width));
        mesh.vertices.push_back(s.position - left * (0.5f * s.width));
    }
    // Written as i + 1 < size because size() - 1 would wrap around on an empty road.
    for (std::uint32_t i = 0; i + 1 < road.size(); ++i) {
        const std::uint32_t l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * i + 2, r1 = 2 * i + 3;
        // Both triangles are wound to face up; swapping two indices would turn one over.
        mesh.indices.insert(mesh.indices.end(), {l0, r0, l1, r0, r1, l1});
    }
    return mesh;
}

}  // namespace rl::content
