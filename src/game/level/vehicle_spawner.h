#pragma once
// The respawn of the player vehicle at the last checkpoint, and the vehicle placement operation
// it uses. Addressed by name: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <vector>

namespace rl::vehicle {
class VehicleController;
}

class VehicleSpawner : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // The level's vehicles by vehicle index 0..4: the same objects as GameManager.allJeeps.
    std::vector<rl::Handle<rl::vehicle::VehicleController>> selectableVehicles;

    static rl::Handle<VehicleSpawner> instance;
    static void resetStatics();

    // Brings the chosen vehicle back to the last checkpoint (or the follow camera), at rest.
    void Spawn();
    void resetJeepRigidbody();

    // Shows the vehicle, moves it to the pose, sets control, optionally registers it as the player
    // vehicle, and starts or kills its engine. Returns the same vehicle.
    static rl::vehicle::VehicleController* placeVehicle(rl::vehicle::VehicleController* vehicle,
                                                        const rl::Vec3& position, const rl::Quat& rotation,
                                                        bool registerAsPlayer, bool controllable,
                                                        bool engineRunning);

protected:
    void awake() override;

private:
    rl::Handle<rl::vehicle::VehicleController> m_respawned;
};
