#pragma once
// The built-in driver: drives the registered player vehicle along a path (the road's centre line)
// through the driving controls only, as a player would (gas, brake, steering buttons), slows for
// bends, and recovers when stuck (backs up, then goes on). The scenario runner's `autopilot on`,
// the demo mode and the benchmarks use it.
//
// It steers at a point ahead on the path that moves further out with speed (pure pursuit), plans
// its speed from the bends and slopes ahead so that it brakes before them, moves over for the fuel
// cans ahead, and keeps to the road. The left/right buttons are on/off: it presses them in the
// pattern that makes the eased steering follow the angle it wants.

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rl {
class Engine;
class GameObject;
}  // namespace rl

namespace rl::vehicle {

class TouchControls;
class VehicleController;

struct AutopilotPath {
    std::vector<Vec3> points;  // along the road from start to finish, ~2 m apart
    float roadWidth = 8.0f;
};

// How carefully it drives; the defaults finish every track of the game in time with any vehicle.
struct AutopilotSettings {
    float lateralGrip = 0.42f;        // share of the tyres' grip used in bends (g * frictionSlip * this)
    float brakeShare = 0.55f;         // share of the brakes' deceleration planned with
    float topSpeedShare = 0.96f;      // of the vehicle's top speed, on the straight
    float crestGrip = 0.5f;           // share of gravity it lets a crest take off the wheels (lower: slower)
    float lookAheadBase = 4.0f;       // metres ahead it aims at, at rest
    float lookAheadPerSpeed = 0.75f;  // more metres per m/s
    float stuckSeconds = 2.0f;        // no progress this long: it backs up
    float reverseSeconds = 1.5f;      // for this long
    float pickupReach = 45.0f;        // metres ahead it starts moving over for a pickup (more when fast)
    std::vector<std::string> pickupTags{"refuel"};  // tags of the pickups it moves over for (fuel cans)
};

class Autopilot {
public:
    Autopilot(Engine& engine, AutopilotPath path, AutopilotSettings settings = {});

    // Decides this frame's controls and presses them (call once per frame, before the controls are
    // read). Does nothing without a player vehicle or while it may not be controlled or its engine
    // is off (the finish sequence and the fuel watch then own the controls).
    void drive(TouchControls& controls);
    // Releases every control it pressed.
    void release(TouchControls& controls);

    float progress() const { return m_progress; }  // metres along the path reached
    bool reversing() const;                        // backing up to get free
    const AutopilotPath& path() const { return m_path; }

private:
    struct Pickup {
        Handle<GameObject> object;
        float distance = 0.0f;  // metres along the path
        float offset = 0.0f;    // metres to the left of the centre line
    };
    enum Press : unsigned { Gas = 1, Brake = 2, Left = 4, Right = 8 };

    // Plans the speeds for this vehicle (once per vehicle).
    void prepare(const VehicleController& vehicle);
    // The path distance and sideways offset nearest to a point, searching near the last answer
    // first (everywhere after a jump, such as a respawn).
    void locate(const Vec3& position, float& distance, float& offset);
    std::size_t segmentAt(float distance) const;
    Vec3 pointAt(float distance) const;
    Vec3 leftAt(float distance) const;
    float plannedSpeed(float distance) const;
    // Metres to the left of the centre line it keeps to: a pickup's lane from `reach` metres before it.
    float laneFor(float vehicleDistance, float reach) const;
    void findPickups();
    void press(TouchControls& controls, unsigned pressed, float steer, const VehicleController& vehicle);

    Engine& m_engine;
    AutopilotPath m_path;
    AutopilotSettings m_settings;
    std::vector<float> m_distance;  // metres along the path at each point
    std::vector<Vec3> m_left;       // horizontal unit vector to the left of travel at each point
    std::vector<Vec3> m_along;      // each segment, point i to i + 1 (the nearest-point search's)
    std::vector<float> m_alongSquared;
    std::vector<float> m_curvature;  // 1/m, smoothed over a few metres
    std::vector<float> m_crest;      // 1/m, how sharply the road tips over a rise (0 in dips)
    std::vector<float> m_grade;      // rise over run
    std::vector<float> m_speed;      // planned m/s at each point for the prepared vehicle
    const VehicleController* m_preparedFor = nullptr;
    float m_wheelbase = 2.8f;
    std::vector<Pickup> m_pickups;
    bool m_pickupsFound = false;
    std::size_t m_nearest = 0;
    float m_progress = 0.0f;
    float m_markDistance = 0.0f;  // where it was when it last made progress
    double m_stuckSince = -1.0;   // scaled time of that mark
    double m_reversingUntil = -1.0;
    float m_lastAlong = 0.0f;  // where it was at the last frame it drove
    float m_reverseSteer = 0.0f;
    unsigned m_pressed = 0;  // buttons it holds down now
    bool m_driving = false;  // it pressed controls since the last release
};

}  // namespace rl::vehicle
