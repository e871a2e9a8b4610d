#include "platform/vehicle/autopilot.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle/touch_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace rl::vehicle {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kCurvatureSpan = 5.0f;  // metres either side over which a bend's curvature is measured
constexpr float kFinalStop = 60.0f;     // metres before the path's end where it stops with full brakes
constexpr float kSearchBack = 15.0f;    // points searched behind and ahead of the last nearest one
constexpr float kSearchAhead = 40.0f;

Vec3 flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

Vec3 leftOf(const Vec3& forward) { return Vec3(forward.z, 0.0f, -forward.x); }

// Closest point of segment ab to p, as a share of the segment, and the squared distance.
// `ab` is b - a and `lengthSquared` its dot with itself, made once per segment.
float closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& ab, float lengthSquared,
                       float& distanceSquared) {
    float t = lengthSquared > 0.0f ? glm::dot(p - a, ab) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 d = p - (a + ab * t);
    distanceSquared = glm::dot(d, d);
    return t;
}

bool usable(const GameObject* o) { return o && o->activeInHierarchy() && !o->markedForDestruction(); }

}  // namespace

Autopilot::Autopilot(Engine& engine, AutopilotPath path, AutopilotSettings settings)
    : m_engine(engine), m_path(std::move(path)), m_settings(settings) {
    const std::vector<Vec3>& p = m_path.points;
    const std::size_t n = p.size();
    if (n < 2) throw std::invalid_argument("autopilot: a path needs at least two points");
    m_distance.resize(n, 0.0f);
    m_along.clear();
    m_alongSquared.clear();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        m_along.push_back(p[i + 1] - p[i]);
        m_alongSquared.push_back(glm::dot(m_along.back(), m_along.back()));
    }
    for (std::size_t i = 1; i < n; ++i) m_distance[i] = m_distance[i - 1] + glm::length(p[i] - p[i - 1]);

    std::vector<Vec3> forward(n, Vec3(0.0f, 0.0f, 1.0f));
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 d = flat(p[std::min(i + 1, n - 1)] - p[i == 0 ? 0 : i - 1]);
        if (glm::length(d) > 1e-4f)
            forward[i] = glm::normalize(d);
        else if (i > 0)
            forward[i] = forward[i - 1];
        m_left.push_back(leftOf(forward[i]));
    }

    m_curvature.resize(n, 0.0f);
    m_crest.resize(n, 0.0f);
    m_grade.resize(n, 0.0f);
    std::size_t lo = 0, hi = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (lo < i && m_distance[lo] < m_distance[i] - kCurvatureSpan) ++lo;
        while (hi + 1 < n && m_distance[hi] < m_distance[i] + kCurvatureSpan) ++hi;
        hi = std::max(hi, i);
        const float span = m_distance[hi] - m_distance[lo];
        if (span > 1e-3f) {
            const Vec3& a = forward[lo];
            const Vec3& b = forward[hi];
            const float turn = std::atan2(a.x * b.z - a.z * b.x, glm::dot(a, b));
            m_curvature[i] = std::fabs(turn) / span;
        }
        const std::size_t i0 = i == 0 ? 0 : i - 1;
        const std::size_t i1 = std::min(i + 1, n - 1);
        const float run = glm::length(flat(p[i1] - p[i0]));
        if (run > 1e-3f) m_grade[i] = (p[i1].y - p[i0].y) / run;
    }
    // Over a crest the road falls away from a fast vehicle: how fast its pitch turns down.
    lo = hi = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (lo < i && m_distance[lo] < m_distance[i] - kCurvatureSpan) ++lo;
        while (hi + 1 < n && m_distance[hi] < m_distance[i] + kCurvatureSpan) ++hi;
        hi = std::max(hi, i);
        const float span = m_distance[hi] - m_distance[lo];
        const float pitchDown = std::atan(m_grade[lo]) - std::atan(m_grade[hi]);
        if (span > 1e-3f && pitchDown > 0.0f) m_crest[i] = pitchDown / span;
    }
}

bool Autopilot::reversing() const { return m_engine.time().time < m_reversingUntil; }

void Autopilot::prepare(const VehicleController& vehicle) {
    m_preparedFor = &vehicle;
    const physics::VehicleTuning& t = vehicle.tuning;
    const glm::vec3 half = t.chassisHalfExtents;
    m_wheelbase = 2.0f * std::max(half.z - 1.2f * t.wheelRadius, 0.25f * half.z);
    const float lateral = kGravity * t.frictionSlip * m_settings.lateralGrip;
    const float braking = t.maxBrakeForce / t.mass;
    const float top = t.topSpeed * m_settings.topSpeedShare;
    const std::size_t n = m_distance.size();
    m_speed.assign(n, top);
    const float crest = kGravity * m_settings.crestGrip;
    for (std::size_t i = 0; i < n; ++i) {
        m_speed[i] = std::min(top, std::sqrt(lateral / std::max(m_curvature[i], 1e-5f)));
        m_speed[i] = std::min(m_speed[i], std::sqrt(crest / std::max(m_crest[i], 1e-5f)));
    }
    // Back from the end: every point slow enough to brake down to what follows, harder on a climb,
    // softer downhill; it stops at the end of the path.
    m_speed[n - 1] = 0.0f;
    for (std::size_t i = n - 1; i-- > 0;) {
        const bool stopping = m_distance[n - 1] - m_distance[i] < kFinalStop;
        const float share = stopping ? 0.9f : m_settings.brakeShare;
        const float decel = std::max(0.8f, braking * share + kGravity * m_grade[i]);
        const float reach =
            std::sqrt(m_speed[i + 1] * m_speed[i + 1] + 2.0f * decel * (m_distance[i + 1] - m_distance[i]));
        m_speed[i] = std::min(m_speed[i], reach);
    }
}

std::size_t Autopilot::segmentAt(float distance) const {
    auto it = std::upper_bound(m_distance.begin(), m_distance.end(), distance);
    std::size_t i = it == m_distance.begin() ? 0 : static_cast<std::size_t>(it - m_distance.begin()) - 1;
    return std::min(i, m_distance.size() - 2);
}

Vec3 Autopilot::pointAt(float distance) const {
    const std::size_t i = segmentAt(distance);
    const float length = m_distance[i + 1] - m_distance[i];
    const float t = length > 0.0f ? std::clamp((distance - m_distance[i]) / length, 0.0f, 1.0f) : 0.0f;
    return m_path.points[i] + (m_path.points[i + 1] - m_path.points[i]) * t;
}

Vec3 Autopilot::leftAt(float distance) const { return m_left[segmentAt(distance)]; }

float Autopilot::plannedSpeed(float distance) const {
    const std::size_t i = segmentAt(distance);
    const float length = m_distance[i + 1] - m_distance[i];
    const float t = length > 0.0f ? std::clamp((distance - m_distance[i]) / length, 0.0f, 1.0f) : 0.0f;
    return m_speed[i] + (m_speed[i + 1] - m_speed[i]) * t;
}

void Autopilot::locate(const Vec3& position, float& distance, float& offset) {
    const std::size_t segments = m_distance.size() - 1;
    auto search = [&](std::size_t from, std::size_t to, float& bestSquared) {
        std::size_t best = from;
        float bestT = 0.0f;
        bestSquared = std::numeric_limits<float>::max();
        for (std::size_t i = from; i < to; ++i) {
            float d2 = 0.0f;
            const float t = closestOnSegment(position, m_path.points[i], m_along[i], m_alongSquared[i], d2);
            if (d2 < bestSquared) {
                bestSquared = d2;
                best = i;
                bestT = t;
            }
        }
        m_nearest = best;
        return bestT;
    };
    const std::size_t back = static_cast<std::size_t>(kSearchBack);
    const std::size_t from = m_nearest > back ? m_nearest - back : 0;
    const std::size_t to = std::min(segments, m_nearest + static_cast<std::size_t>(kSearchAhead));
    float bestSquared = 0.0f;
    float t = search(from, to, bestSquared);
    const float jump = std::max(m_path.roadWidth, 10.0f);
    if (bestSquared > jump * jump) t = search(0, segments, bestSquared);  // moved far: a respawn
    const std::size_t i = m_nearest;
    distance = m_distance[i] + (m_distance[i + 1] - m_distance[i]) * t;
    const Vec3 on = m_path.points[i] + (m_path.points[i + 1] - m_path.points[i]) * t;
    offset = glm::dot(flat(position - on), m_left[i]);
}

void Autopilot::findPickups() {
    m_pickupsFound = true;
    const std::size_t keep = m_nearest;
    for (const std::string& tag : m_settings.pickupTags) {
        for (GameObject* o : m_engine.findAllWithTag(tag)) {
            if (!usable(o)) continue;
            float distance = 0.0f, offset = 0.0f;
            m_nearest = 0;
            locate(o->position(), distance, offset);
            // Only what lies on the road.
            if (std::fabs(offset) < 0.5f * m_path.roadWidth) m_pickups.push_back(Pickup{o, distance, offset});
        }
    }
    m_nearest = keep;
    std::stable_sort(m_pickups.begin(), m_pickups.end(),
                     [](const Pickup& a, const Pickup& b) { return a.distance < b.distance; });
}

float Autopilot::laneFor(float vehicleDistance, float reach) const {
    constexpr float kLeave = 20.0f;  // metres after a pickup over which it eases back to the middle
    for (const Pickup& p : m_pickups) {
        const bool ahead = p.distance >= vehicleDistance;
        // Behind it, or gone before it got there (another took it): not its business any more.
        if (p.distance < vehicleDistance - kLeave || (ahead && !usable(p.object.get()))) continue;
        if (p.distance - vehicleDistance > reach) return 0.0f;
        // Eased in over the first half of the approach and out after it, so that it never swerves; the
        // wheels stay well on the road.
        const float most = std::max(0.0f, 0.5f * m_path.roadWidth - 2.0f);
        const float share =
            ahead ? std::clamp(2.0f * (reach - (p.distance - vehicleDistance)) / reach, 0.0f, 1.0f)
                  : 1.0f - (vehicleDistance - p.distance) / kLeave;
        return share * std::clamp(p.offset, -most, most);
    }
    return 0.0f;
}

void Autopilot::drive(TouchControls& controls) {
    VehicleRegistry* registry = VehicleRegistry::of(m_engine);
    VehicleController* vehicle = registry ? registry->playerVehicle() : nullptr;
    if (!vehicle || !vehicle->canControl || !vehicle->engineOn() ||
        !vehicle->gameObject().activeInHierarchy()) {
        if (m_driving) release(controls);
        return;
    }
    if (m_preparedFor != vehicle) prepare(*vehicle);
    if (!m_pickupsFound) findPickups();

    const double now = m_engine.time().time;
    const GameObject& car = vehicle->gameObject();
    const Vec3 position = car.position();
    float along = 0.0f, offset = 0.0f;
    locate(position, along, offset);
    m_progress = std::max(m_progress, along);
    const float speed = vehicle->speed();
    const float end = m_distance.back();
    const physics::VehicleTuning& tuning = vehicle->tuning;

    // Stuck: no headway for a while with the engine running. Backing up with the wheels turned the
    // other way swings the nose back towards the road.
    bool backing = now < m_reversingUntil;
    if (!backing && m_reversingUntil >= 0.0) {  // just finished: a fresh start, from where it is now
        m_reversingUntil = -1.0;
        m_stuckSince = -1.0;
    }
    // Put back along the road in one frame (a respawn at a checkpoint behind): the headway it had
    // made is no longer ahead of it, so it counts from here.
    constexpr float kJumpBack = 10.0f;
    if (along < m_lastAlong - kJumpBack) m_stuckSince = -1.0;
    m_lastAlong = along;
    if (!vehicle->engineRunning() || backing || m_stuckSince < 0.0 || along > m_markDistance + 1.0f) {
        if (!backing) {
            m_markDistance = along;
            m_stuckSince = now;
        }
    } else if (now - m_stuckSince > m_settings.stuckSeconds && along < end - 10.0f) {
        m_reversingUntil = now + m_settings.reverseSeconds;
        backing = true;
    }

    // Pure pursuit on a point further ahead the faster it goes.
    const float lookAhead =
        std::clamp(m_settings.lookAheadBase + m_settings.lookAheadPerSpeed * std::fabs(speed), 4.0f, 30.0f);
    const float aimAt = std::min(along + lookAhead, end);
    const float lane = laneFor(along, std::max(m_settings.pickupReach, 2.0f * lookAhead));
    const Vec3 aim = pointAt(aimAt) + leftAt(aimAt) * lane;
    Vec3 forward = flat(car.forward());
    if (glm::length(forward) < 1e-3f) forward = Vec3(0.0f, 0.0f, 1.0f);
    forward = glm::normalize(forward);
    const Vec3 toAim = flat(aim - position);
    const float x = glm::dot(toAim, leftOf(forward));
    const float z = glm::dot(toAim, forward);
    float angle = std::atan(2.0f * x * m_wheelbase / std::max(x * x + z * z, 1.0f));  // positive: left
    if (z < 0.0f) angle = x >= 0.0f ? 10.0f : -10.0f;                                 // behind: full lock
    const float speedShare = std::clamp(std::fabs(speed) / tuning.topSpeed, 0.0f, 1.0f);
    const float lock = tuning.maxSteerAngle * (1.0f + (tuning.highSpeedSteerFactor - 1.0f) * speedShare);
    float steer = std::clamp(-angle / lock, -1.0f, 1.0f);

    unsigned pressed = 0;
    if (backing) {
        pressed = Brake;  // held at a standstill, the brake reverses
        steer = -steer;
    } else {
        float target = plannedSpeed(along + 0.3f * std::max(speed, 0.0f));
        // Near the edge: slower the closer it is, so that it gets back rather than over.
        const float edge = 0.5f * m_path.roadWidth - std::fabs(offset);
        if (edge < 1.5f) target = std::min(target, std::max(5.0f, 5.0f + 8.0f * edge));
        if (speed < target - 0.25f)
            pressed = Gas;
        else if (speed > target + 0.75f && speed > 0.6f)
            pressed = Brake;
    }
    press(controls, pressed, steer, *vehicle);
}

void Autopilot::press(TouchControls& controls, unsigned pressed, float steer,
                      const VehicleController& vehicle) {
    const int type = ControlSettings::controlType;
    if (type == 0) {
        // On/off buttons behind the vehicle's steering response: press whichever brings the
        // wheels nearest the wanted angle over the coming step.
        const float current = vehicle.appliedSteer();
        const float dt = static_cast<float>(m_engine.time().fixedDeltaTime);
        auto after = [&](float target) {
            return std::fabs(vehicle.steeringResponse.step(current, target, SteerKind::Digital, dt) - steer);
        };
        const float none = after(0.0f);
        const float left = after(-1.0f);
        const float right = after(1.0f);
        if (left < none && left <= right) pressed |= Left;
        if (right < none && right < left) pressed |= Right;
    } else if (type == 1) {
        ControlSettings::tilt = steer;
    } else if (type == 2) {
        if (SteeringWheelControl* wheel = controls.steeringWheel.get()) {
            wheel->held = true;
            wheel->angle = steer;
        }
    } else if (type == 3) {
        if (JoystickControl* stick = controls.joystick.get()) stick->axis = Vec2(steer, 0.0f);
    }
    auto set = [&](const Handle<Button>& button, Press which) {
        if (Button* b = button.get()) b->pressed = (pressed & which) != 0;
    };
    set(controls.gasButton, Gas);
    set(controls.brakeButton, Brake);
    set(controls.leftButton, Left);
    set(controls.rightButton, Right);
    m_pressed = pressed;
    m_driving = true;
}

void Autopilot::release(TouchControls& controls) {
    auto clear = [&](const Handle<Button>& button, Press which) {
        if (Button* b = button.get(); b && (m_pressed & which)) b->pressed = false;
    };
    clear(controls.gasButton, Gas);
    clear(controls.brakeButton, Brake);
    clear(controls.leftButton, Left);
    clear(controls.rightButton, Right);
    const int type = ControlSettings::controlType;
    if (SteeringWheelControl* wheel = controls.steeringWheel.get(); wheel && type == 2) wheel->held = false;
    if (JoystickControl* stick = controls.joystick.get(); stick && type == 3) stick->axis = Vec2(0.0f);
    if (type == 1) ControlSettings::tilt = 0.0f;
    m_pressed = 0;
    m_driving = false;
}

}  // namespace rl::vehicle
