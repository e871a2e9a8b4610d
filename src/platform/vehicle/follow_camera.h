#pragma once
// The package's vehicle camera: follows the registered player vehicle smoothly from behind and
// above, looking a little ahead of it. It can drop its target (it then stays where it is) and can be
// switched off. It registers its object as the player camera when it starts, and jumps behind the
// vehicle whenever one is registered (a respawn moves the vehicle far).
//
// On the move it pulls back and widens its view a little with speed, leans into turns, and never
// sits inside the ground: it comes in along its line of sight to the vehicle instead. Where the
// scene allows it, the player can ride on the bonnet instead (CameraSettings::bonnetView).

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

#include <cstdint>

namespace rl::vehicle {

class VehicleController;

// The player's camera choice, held for the process (a front end loads and saves it).
struct CameraSettings {
    static bool bonnetView;  // true: the view from the bonnet; false: from behind
    static void reset();     // process-start values
};

class FollowCamera : public Behaviour {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    float distance = 7.5f;         // metres behind
    float height = 3.0f;           // metres above
    float lookAhead = 4.0f;        // metres in front of the vehicle it looks at
    float followRate = 4.0f;       // 1/s: how fast it closes the gap
    float speedPullBack = 0.25f;   // extra share of distance (and height) at 30 m/s
    float speedWidening = 10.0f;   // extra degrees of field of view at 30 m/s
    float turnLean = 0.06f;        // radians of roll per rad/s of yaw rate, towards the turn
    bool allowBonnetView = false;  // the scene lets the player ride on the bonnet

    // Stops following until a vehicle is registered again.
    void dropTarget() { m_dropped = true; }
    bool hasTarget() const;
    // Jumps to its place behind the vehicle at once (after a respawn or at level start).
    void snap();

protected:
    void start() override;
    void update() override;

private:
    VehicleController* target() const;
    // Where it wants to be and the point it looks at, behind the vehicle (updates the heading).
    void goal(const VehicleController& vehicle, Vec3& position, Vec3& lookAt);
    // The view from the bonnet, fixed to the chassis.
    void ride(const VehicleController& vehicle);
    // Pulled in along the line of sight so that nothing solid stands between it and the vehicle.
    Vec3 clearOfTheGround(const VehicleController& vehicle, const Vec3& wanted);
    // Widens the camera's view with speed (remembering the scene's own).
    void widen(float speed);

    bool m_dropped = false;
    bool m_placed = false;                 // snapped behind a vehicle at least once
    std::uint64_t m_seenRegistration = 0;  // the registry's count when it last found its target
    Vec3 m_heading{0.0f, 0.0f, 1.0f};      // last horizontal forward of the vehicle
    float m_speed = 0.0f;                  // smoothed, m/s
    float m_lean = 0.0f;                   // smoothed roll, radians
    float m_baseFieldOfView = 0.0f;        // the camera's own, 0 until first seen
};

}  // namespace rl::vehicle
