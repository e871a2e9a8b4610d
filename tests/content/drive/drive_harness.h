#pragma once
// A level's track with the weakest vehicle on it and the built-in driver at the wheel, in a bare
// engine: no menu, no level controller, only the physics, the vehicle package and a recorder of the
// trigger volumes the vehicle enters (which treats pickups as the level does).

#include "content/track/track_data.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/physics/scene/physics_system.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/touch_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rl::content::drive {

// One entry of the vehicle into a trigger volume.
struct Entry {
    std::string tag;
    std::string volume;      // the volume object's name
    std::int64_t frame = 0;  // the frame it happened in
    double seconds = 0.0;    // scaled seconds since the engine was started
    float fuel = 0.0f;       // in the tank then
};

// On the vehicle: notes every entry; coins, stars, magnets, gates and cans go as they do in a level,
// and a can adds 20 units to a tank that is not empty.
class EntryRecorder : public Behaviour {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    std::vector<Entry> entries;
    double startedAt = 0.0;
    float lowestFuel = 1e9f;

    bool entered(const std::string& tag) const;

protected:
    void update() override;
    void onTriggerEnter(Collider& volume) override;
};

class DriveHarness {
public:
    static constexpr double frameSeconds = 1.0 / 60.0;

    // The level's track and vehicle `vehicleIndex` at the start pose, control allowed, engine off.
    explicit DriveHarness(int level, int vehicleIndex = 0);
    ~DriveHarness();

    Engine& engine() { return m_engine; }
    const TrackData& track() const { return *m_track; }
    vehicle::VehicleController& vehicle() { return *m_vehicle; }
    EntryRecorder& recorder() { return *m_recorder; }
    vehicle::TouchControls& controls() { return *m_controls; }
    vehicle::Autopilot& autopilot() { return *m_autopilot; }

    // The engine button: ordinary start, fuel consumption on, the clock from now.
    void startEngine();
    // One frame: the driver decides (when driving), then the engine runs the frame.
    void frame(bool drive = true);
    // Frames until `done` holds or `seconds` of game time pass; true if it held.
    template <class F>
    bool runUntil(F done, double seconds, bool drive = true) {
        const double until = m_engine.time().time + seconds;
        while (m_engine.time().time < until) {
            if (done()) return true;
            frame(drive);
        }
        return done();
    }
    // Seconds since startEngine.
    double clock() const;

private:
    Engine m_engine;
    physics::PhysicsSystem m_physics;
    vehicle::VehicleRegistry m_registry;
    const TrackData* m_track = nullptr;
    vehicle::VehicleController* m_vehicle = nullptr;
    EntryRecorder* m_recorder = nullptr;
    vehicle::TouchControls* m_controls = nullptr;
    std::unique_ptr<vehicle::Autopilot> m_autopilot;
};

}  // namespace rl::content::drive
