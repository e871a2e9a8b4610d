#pragma once
// A drivable four-wheel-drive vehicle: a raycast vehicle body, the control-allowed flag, the engine
// (start takes a moment, an instant start does not), and the fuel tank. Input reaches it only while
// control is allowed; fuel burns with time and throttle while the engine runs and consumption is on.
// Its object's RigidBody is bound to the chassis (one is added if the object has none); shown while
// the registry has no live player vehicle, it registers itself as the player vehicle.

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"
#include "platform/physics/vehicle_input.h"
#include "platform/physics/vehicle_tuning.h"
#include "platform/vehicle/steering_response.h"

#include <memory>

namespace rl::physics {
class RigidBody;
class VehicleBody;
}  // namespace rl::physics

namespace rl::vehicle {

// What a driver asks of the vehicle this frame.
using VehicleInput = physics::VehicleInput;

struct FuelSettings {
    float capacity = 100.0f;          // units in a full tank
    float idlePerSecond = 0.25f;      // burnt each second the engine runs
    float throttlePerSecond = 0.75f;  // more at full throttle, in proportion
};

class VehicleController : public Behaviour {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }
    VehicleController();
    ~VehicleController() override;

    // Set before the object is first active.
    int vehicleIndex = 0;  // 0..4, picks the tuning
    physics::VehicleTuning tuning;
    FuelSettings fuelSettings;
    double engineStartSeconds = 1.2;  // an ordinary start takes this long (scaled time)

    // Control allowed: while false no input reaches the vehicle (it coasts, engine braking only).
    bool canControl = true;

    void startEngine();         // ordinary start: running after engineStartSeconds
    void startEngineInstant();  // running at once
    void killEngine();
    void toggleEngine();  // running or starting: kill; else ordinary start
    bool engineRunning() const { return m_engineState == EngineState::Running; }
    bool engineStarting() const { return m_engineState == EngineState::Starting; }
    // Running or starting.
    bool engineOn() const { return m_engineState != EngineState::Off; }

    float fuel() const { return m_fuel; }
    void setFuel(float units);  // not clamped: a can may overfill
    float capacity() const { return fuelSettings.capacity; }
    bool fuelConsumption() const { return m_useFuel; }
    void setFuelConsumption(bool on) { m_useFuel = on; }

    // How the wheels follow the steering input (one response for every driver).
    SteeringResponse steeringResponse;

    // The input of this frame (from the driving controls or the autopilot). Its steering is where
    // the driver wants the wheels; they get there through the steering response at each step.
    void setInput(const VehicleInput& input, SteerKind kind = SteerKind::Analog) {
        m_input = input;
        m_steerKind = kind;
    }
    const VehicleInput& input() const { return m_input; }
    SteerKind steerKind() const { return m_steerKind; }
    // The steering the wheels have now, -1..1 (before the speed-sensitive lock).
    float appliedSteer() const { return m_appliedSteer; }

    float speed() const;  // m/s along the vehicle's forward axis (negative reversing)
    physics::RigidBody* rigidBody() const;
    physics::VehicleBody* body() const { return m_body.get(); }
    // Moves the vehicle (body and object) to a pose, at rest.
    void teleport(const Vec3& position, const Quat& rotation);

protected:
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void update() override;
    void fixedUpdate() override;

private:
    // The body while its world lives (null before the first activation and after the physics goes).
    physics::VehicleBody* liveBody() const;

    enum class EngineState { Off, Starting, Running };
    EngineState m_engineState = EngineState::Off;
    double m_startingUntil = 0.0;
    float m_fuel = 100.0f;
    bool m_useFuel = false;
    VehicleInput m_input;
    SteerKind m_steerKind = SteerKind::Analog;
    float m_appliedSteer = 0.0f;
    std::unique_ptr<physics::VehicleBody> m_body;
};

}  // namespace rl::vehicle
