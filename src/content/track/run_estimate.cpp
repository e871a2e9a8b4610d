/*
 * Turns a stretch of road into parallel tables of distance, time and speed that the lookups
 * interpolate. The constructor cuts out the stretch, caps the speed at each point, then limits it
 * with a forward acceleration pass and a backward braking pass before summing the times. The times
 * need the final speeds, and the searches need distances and times in ascending order.
 */
#include "content/track/run_estimate.h"

#include <algorithm>
#include <cmath>

namespace rl::content {
namespace {

constexpr float gravity = 9.81f;

float horizontalHeading(const glm::vec3& a, const glm::vec3& b) { return std::atan2(b.x - a.x, b.z - a.z); }

// Headings on either side of the half-turn seam differ by almost a full turn: 3.1 minus -3.1 is
// 6.2, which wraps to about -0.08.
float wrapAngle(float a) {
    while (a > 3.14159265f) a -= 6.28318531f;
    while (a < -3.14159265f) a += 6.28318531f;
    return a;
}

float interpolate(const std::vector<float>& xs, const std::vector<float>& ys, float x) {
    if (xs.empty()) return 0.0f;
    if (x <= xs.front()) return ys.front();
    if (x >= xs.back()) return ys.back();
    // x is strictly inside the range here, so both neighbours exist.
    const auto it = std::upper_bound(xs.begin(), xs.end(), x);
    const auto i = static_cast<std::size_t>(it - xs.begin());
    const float t = (x - xs[i - 1]) / std::max(1e-6f, xs[i] - xs[i - 1]);
    return ys[i - 1] + (ys[i] - ys[i - 1]) * t;
}

}  // namespace

RunEstimate::RunEstimate(const std::vector<RoadSample>& road, float fromDistance, float toDistance,
                         const DriveModel& model) {
    std::vector<glm::vec3> points;
    for (std::size_t i = 0; i < road.size(); ++i) {
        const float d = road[i].distance;
        if (d <= fromDistance) continue;
        if (points.empty()) {
            // Start exactly at fromDistance, interpolated on the segment before.
            const RoadSample& a = road[i == 0 ? 0 : i - 1];
            // A road that begins after fromDistance has no earlier segment, so its first position
            // serves as the start.
            const float t = i == 0 ? 0.0f : (fromDistance - a.distance) / std::max(1e-6f, d - a.distance);
            points.push_back(a.position + (road[i].position - a.position) * std::clamp(t, 0.0f, 1.0f));
            m_distances.push_back(fromDistance);
        }
        if (d >= toDistance) {
            const RoadSample& a = road[i - 1];
            const float t = (toDistance - a.distance) / std::max(1e-6f, d - a.distance);
            points.push_back(a.position + (road[i].position - a.position) * std::clamp(t, 0.0f, 1.0f));
            m_distances.push_back(toDistance);
            break;
        }
        points.push_back(road[i].position);
        m_distances.push_back(d);
    }
    const std::size_t n = points.size();
    // No sample lies beyond fromDistance; single-entry tables make each lookup return a constant.
    if (n < 2) {
        m_distances = {fromDistance};
        m_times = {0.0f};
        m_speeds = {0.0f};
        return;
    }
    // The speed each point allows: top speed, grip in the bend, power on the climb.
    std::vector<float> cap(n, model.topSpeed);
    std::vector<float> sine(n, 0.0f);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float len = std::max(1e-3f, glm::length(points[i + 1] - points[i]));
        sine[i] = (points[i + 1].y - points[i].y) / len;
    }
    sine[n - 1] = sine[n - 2];
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const float turn = std::fabs(wrapAngle(horizontalHeading(points[i], points[i + 1]) -
                                               horizontalHeading(points[i - 1], points[i])));
        const float span = 0.5f * (m_distances[i + 1] - m_distances[i - 1]);
        const float curvature = turn / std::max(1e-3f, span);
        // Sideways acceleration is speed squared times curvature. Turning 0.04 rad over 2 m is a
        // 50 m radius, which allows 15 m/s at the default grip.
        if (curvature > 1e-5f) cap[i] = std::min(cap[i], std::sqrt(model.lateralGrip / curvature));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float resist = gravity * (sine[i] + model.rolling);
        // Speed times resistance may not exceed the power: a 6 degree climb allows about 13 m/s by
        // default. A descent that outweighs rolling resistance sets no limit here.
        if (resist > 1e-4f) cap[i] = std::min(cap[i], model.powerPerMass / resist);
    }
    // Accelerate forwards from rest, brake backwards into each bend.
    m_speeds.assign(n, 0.0f);
    std::vector<float> lengths(n, 0.0f);  // surface length of the segment ending at each point
    for (std::size_t i = 1; i < n; ++i) lengths[i] = glm::length(points[i] - points[i - 1]);
    for (std::size_t i = 1; i < n; ++i) {
        const float ds = lengths[i];
        // The floor keeps the run moving on climbs that would use up all the acceleration.
        const float accel = std::max(0.2f, model.acceleration - gravity * sine[i - 1]);
        m_speeds[i] = std::min(cap[i], std::sqrt(m_speeds[i - 1] * m_speeds[i - 1] + 2.0f * accel * ds));
    }
    // Visits n - 2 down to 1, so the start keeps speed 0 and the finish is crossed without braking
    // to a stop.
    for (std::size_t i = n - 1; i-- > 1;) {
        const float ds = lengths[i + 1];
        m_speeds[i] =
            std::min(m_speeds[i], std::sqrt(m_speeds[i + 1] * m_speeds[i + 1] + 2.0f * model.braking * ds));
    }
    m_times.assign(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        const float ds = lengths[i];
        // The mean speed is exact for steady acceleration: 2 m from rest at 2.5 m/s^2 ends at 3.16
        // m/s and takes 1.26 s. The floor avoids dividing by zero.
        const float v = std::max(0.05f, 0.5f * (m_speeds[i] + m_speeds[i - 1]));
        m_times[i] = m_times[i - 1] + ds / v;
    }
}

float RunEstimate::timeAt(float distance) const { return interpolate(m_distances, m_times, distance); }

float RunEstimate::distanceAt(float seconds) const { return interpolate(m_times, m_distances, seconds); }

float RunEstimate::speedAt(float distance) const { return interpolate(m_distances, m_speeds, distance); }

}  // namespace rl::content
