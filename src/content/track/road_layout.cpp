/*
 * Grows a road point by point inside a square region, steering by smooth noise and bending away
 * when the look-ahead finds too little room. Accepted points go into the point list and a fine
 * grid, and every third one into a coarser grid that the look-ahead reads. Their ids must stay in
 * step, because a failed stretch is undone by cutting all three back to one snapshot. A finished
 * line is measured again for separation, and a rejected attempt restarts in a larger square with
 * another random stream. When the attempts run out, a fixed pattern of rows and half turns is
 * returned.
 */
#include "content/track/road_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/track/point_grid.h"
#include "content/track/track_random.h"
#include "content/track/value_noise.h"

namespace rl::content {
namespace {

constexpr float twoPi = 6.28318531f;
constexpr float lookAhead = 120.0f;  // metres the planner looks down each candidate bend
constexpr float probeStep = 10.0f;
constexpr int planEvery = 4;         // points between steering decisions
constexpr int sketchEvery = 3;       // the planner sees every third point of older road: 6 m apart is plenty
constexpr float farDiscount = 0.3f;  // clearance forgiven per metre of look-ahead: far trouble can wait

// Heading 0 points along +z, the second component, and a growing heading swings towards +x.
glm::vec2 direction(float heading) { return {std::sin(heading), std::cos(heading)}; }

struct Planner {
    const LayoutSettings& settings;
    float halfSize;
    float maxCurvature;
    float curvatureStep;  // per point, so a bend builds up over about 12 m
    PointGrid grid;       // every point, for the hard separation check
    PointGrid sketch;     // every sketchEvery-th point, for steering

    // Negative outside the square, so a probe's score keeps falling the further it strays.
    float edgeDistance(glm::vec2 p) const {
        return std::min(halfSize - std::fabs(p.x), halfSize - std::fabs(p.y));
    }

    // Clearance score of holding a target curvature from the current state.
    float score(glm::vec2 p, float heading, float curvature, float target, int index, float best) const {
        float result = 1e9f;
        float k = curvature;
        // With 2 m points a probe is five steps, moved by the same curvature ramp and mid-step
        // heading that planOnce drives with, so the forecast matches the real motion. Spacing must
        // not exceed probeStep, or there are no substeps.
        const int substeps = static_cast<int>(probeStep / settings.spacing);
        for (float ahead = probeStep; ahead <= lookAhead; ahead += probeStep) {
            for (int s = 0; s < substeps; ++s) {
                k += std::clamp(target - k, -curvatureStep, curvatureStep);
                p += settings.spacing * direction(heading + 0.5f * k * settings.spacing);
                heading += k * settings.spacing;
            }
            // Road less than separationArc behind the probe is the bend it came from and must not
            // count. From point 200 with the defaults, the limit is id 155 at 10 m ahead and 195
            // at 90 m; the division below turns it into a sketch id.
            const int olderThan =
                index + static_cast<int>((ahead - settings.separationArc) / settings.spacing);
            const float old = sketch.nearestBelowId(p, settings.clearance, olderThan / sketchEvery);
            const float clear = std::min(edgeDistance(p), old);
            // The tightest spot sets the score: 57 m of room at 10 m ahead and 24 m at 120 m ahead
            // both count as 60.
            result = std::min(result, clear + farDiscount * ahead);
            // The minimum can only fall, so a candidate below the best has lost and its exact
            // score no longer matters.
            if (result < best) break;
        }
        return result;
    }
};

// Drives one attempt; returns false once the retries are spent, leaving points incomplete. The
// planner's grids must come in empty, since only points is cleared here.
bool planOnce(float length, float curviness, std::uint64_t seed, const LayoutSettings& settings,
              Planner& planner, std::vector<glm::vec2>& points) {
    TrackRandom rng(seed);
    const float a = planner.halfSize;
    const float startAngle = rng.range(0.0f, twoPi);
    const glm::vec2 inward = direction(startAngle);
    const glm::vec2 across(inward.y, -inward.x);
    const float inner = a - settings.clearance - 10.0f;

    struct State {
        glm::vec2 p;
        float heading;
        float curvature;
        float target;
        float shift;  // offset into the wander noise: a retried stretch winds differently
    };
    // Starts on the side the road heads away from, at least clearance plus 10 m inside each edge,
    // so the first bends have room.
    State st{glm::clamp(-inward * inner + across * rng.range(-a / 3.0f, a / 3.0f), glm::vec2(-inner),
                        glm::vec2(inner)),
             startAngle + rng.range(-0.3f, 0.3f), 0.0f, 0.0f, 0.0f};
    const std::uint64_t slowNoise = rng.next();
    const std::uint64_t quickNoise = rng.next();

    const int count = static_cast<int>(std::ceil(length / settings.spacing));
    const int arcPoints = static_cast<int>(std::ceil(settings.separationArc / settings.spacing));
    points.clear();
    points.reserve(static_cast<std::size_t>(count) + 1);
    points.push_back(st.p);
    planner.grid.insert(0, st.p);
    planner.sketch.insert(0, st.p);
    // A boxed-in stretch is undone back to an earlier snapshot and driven again, further back each
    // time the same place fails.
    constexpr int snapshotEvery = 25;
    // Counted over the whole attempt, not for each place that fails.
    constexpr int maxRetries = 80;
    std::vector<State> snapshots{st};
    int furthest = 0;
    int stuck = 0;
    int retries = 0;
    const float kMax = planner.maxCurvature;
    for (int i = 1; i <= count; ++i) {
        // Snapshot n is the state at point 25n. The size test prevents a second copy when driving
        // resumes exactly at a snapshot.
        if ((i - 1) % snapshotEvery == 0 && static_cast<int>(snapshots.size()) <= (i - 1) / snapshotEvery)
            snapshots.push_back(st);
        const float s = static_cast<float>(i - 1) * settings.spacing + st.shift;
        const float wobble =
            0.7f * valueNoise1(s / 55.0f, slowNoise) + 0.3f * valueNoise1(s / 21.0f, quickNoise);
        // Curviness 0 gives a straight wander; at 1, a wobble of 0.56 already asks for the
        // tightest bend.
        const float wander = kMax * std::clamp(curviness * 1.8f * wobble, -1.0f, 1.0f);
        if ((i - 1) % planEvery == 0) {
            const float wanted = planner.score(st.p, st.heading, st.curvature, wander, i - 1, -1.0f);
            if (wanted >= settings.clearance) {
                st.target = wander;
            } else {
                // Steer for the most room; among equals, stay close to the wander.
                static constexpr std::array<float, 7> options{-1.0f, -0.6f, -0.3f, 0.0f, 0.3f, 0.6f, 1.0f};
                // The wander itself is the bar to beat: an option must gain more than its penalty,
                // which reaches 4 m of clearance between opposite full bends.
                float bestValue = wanted;
                st.target = wander;
                for (float f : options) {
                    const float k = f * kMax;
                    const float value = planner.score(st.p, st.heading, st.curvature, k, i - 1, bestValue) -
                                        2.0f * std::fabs(k - wander) / kMax;
                    if (value > bestValue) {
                        bestValue = value;
                        st.target = k;
                    }
                }
            }
        }
        st.curvature += std::clamp(st.target - st.curvature, -planner.curvatureStep, planner.curvatureStep);
        st.curvature = std::clamp(st.curvature, -kMax, kMax);
        // The heading halfway through the step follows the arc's chord, and each step stays
        // exactly spacing long.
        st.p += settings.spacing * direction(st.heading + 0.5f * st.curvature * settings.spacing);
        st.heading += st.curvature * settings.spacing;
        if (planner.edgeDistance(st.p) < 10.0f ||
            planner.grid.nearestBelowId(st.p, settings.minSeparation, i - arcPoints) <
                settings.minSeparation) {
            if (++retries > maxRetries) return false;
            if (i > furthest) {
                furthest = i;
                stuck = 0;
            } else {
                ++stuck;
            }
            // The first snapshot is never dropped. A first failure at point 130 has snapshots up
            // to 125, drops two and resumes at 75; the next failure at or before 130 drops three.
            const int back = std::min(static_cast<int>(snapshots.size()) - 1, 2 + stuck);
            snapshots.resize(snapshots.size() - static_cast<std::size_t>(back));
            const int resume = (static_cast<int>(snapshots.size()) - 1) * snapshotEvery;
            st = snapshots.back();
            st.shift = rng.range(0.0f, 10000.0f);
            snapshots.back().shift = st.shift;
            // Points 0 to resume stay. The grids must lose the same ones, or the new stretch would
            // be checked against road that is gone.
            points.resize(static_cast<std::size_t>(resume) + 1);
            planner.grid.truncate(resume + 1);
            planner.sketch.truncate(resume / sketchEvery + 1);
            // The loop's increment then moves on to the point after the snapshot.
            i = resume;
            continue;
        }
        points.push_back(st.p);
        planner.grid.insert(i, st.p);
        if (i % sketchEvery == 0) planner.sketch.insert(i / sketchEvery, st.p);
    }
    return true;
}

// Straight rows joined by half turns: always valid, used when the planner keeps boxing itself in.
std::vector<glm::vec2> serpentine(float length, float minRadius, const LayoutSettings& settings) {
    // Rows lie about two radii apart, so the 30 m floor puts them roughly 60 m apart or more.
    const float radius = std::max({minRadius * 1.08f, 0.5f * settings.minSeparation + 2.0f, 30.0f});
    const float row = 300.0f;
    const int count = static_cast<int>(std::ceil(length / settings.spacing));
    std::vector<glm::vec2> points;
    points.reserve(static_cast<std::size_t>(count) + 1);
    glm::vec2 p(0.0f);
    float heading = 0.0f;
    points.push_back(p);
    const float turn = 3.14159265f * radius;
    for (int i = 1; i <= count; ++i) {
        const float s = static_cast<float>(i - 1) * settings.spacing;
        const float period = row + turn;
        const float inPeriod = std::fmod(s, period);
        const int leg = static_cast<int>(s / period);
        float k = 0.0f;
        // Alternating the turn's side makes the rows advance instead of closing a circle. With
        // radius 30 a period is about 394 m, so 320 m is in the first turn and 400 m on the second
        // row.
        if (inPeriod >= row) k = (leg % 2 == 0 ? -1.0f : 1.0f) / radius;
        p += settings.spacing * direction(heading + 0.5f * k * settings.spacing);
        heading += k * settings.spacing;
        points.push_back(p);
    }
    return points;
}

}  // namespace

float minimumSeparation(const std::vector<glm::vec2>& points, float spacing, float arc, float cap) {
    if (points.empty()) return cap;
    glm::vec2 lo = points.front(), hi = points.front();
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    PointGrid grid(lo, hi, std::max(10.0f, cap * 0.5f));
    for (std::size_t i = 0; i < points.size(); ++i) grid.insert(static_cast<int>(i), points[i]);
    const int arcPoints = static_cast<int>(std::ceil(arc / spacing));
    // A line with no close pair returns cap itself, which is why layoutRoad can pass minSeparation
    // as the cap and compare with >=.
    float best2 = cap * cap;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int self = static_cast<int>(i);
        grid.forNear(points[i], cap, [&](int id, glm::vec2 q) {
            // Taking only later ids measures a pair once and skips neighbours within arc.
            if (id - self > arcPoints) {
                const glm::vec2 d = q - points[i];
                best2 = std::min(best2, glm::dot(d, d));
            }
        });
    }
    return std::sqrt(best2);
}

RoadLayout layoutRoad(float length, float minRadius, float curviness, std::uint64_t seed,
                      const LayoutSettings& settings) {
    RoadLayout layout;
    // Wide bends need room to turn round in, and keep passes further apart.
    const float turning = minRadius * 1.08f;
    const float area = settings.areaPerMetre * std::max(1.0f, turning / 35.0f);
    // The first term guarantees turning room on short roads. For 2000 m at minRadius 50 the area
    // is about 355 per metre, so the second term wins with 421 m against 205.
    const float baseHalf =
        std::max(2.5f * turning + settings.clearance + 10.0f, 0.5f * std::sqrt(length * area));
    for (int attempt = 0; attempt < settings.maxAttempts; ++attempt) {
        // Each retry gets more room, so a crowded level settles within a few tries.
        const float half = baseHalf * (1.0f + 0.06f * static_cast<float>(attempt));
        // Built anew for each attempt, so no points of a failed one linger in the grids.
        Planner planner{settings,
                        half,
                        1.0f / (minRadius * 1.08f),
                        0.0f,
                        PointGrid(glm::vec2(-half - 50.0f), glm::vec2(half + 50.0f), 20.0f),
                        PointGrid(glm::vec2(-half - 50.0f), glm::vec2(half + 50.0f), 20.0f)};
        // At 2 m spacing this is a sixth of the maximum: six points from straight to the tightest
        // bend.
        planner.curvatureStep = planner.maxCurvature * settings.spacing / 12.0f;
        if (planOnce(length, curviness, TrackRandom::mix(seed, static_cast<std::uint64_t>(attempt)), settings,
                     planner, layout.points) &&
            minimumSeparation(layout.points, settings.spacing, settings.separationArc,
                              settings.minSeparation) >= settings.minSeparation) {
            layout.attempts = attempt + 1;
            return layout;
        }
    }
    layout.points = serpentine(length, minRadius, settings);
    layout.attempts = 0;
    return layout;
}

}  // namespace rl::content
