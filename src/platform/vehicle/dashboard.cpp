/*
 * Copies the player vehicle's fuel and capacity into plain fields on each update, while whether
 * the gauge is shown is worked out separately, on request, from its object.
 */
#include "platform/vehicle/dashboard.h"

#include "platform/engine/engine.h"
#include "platform/engine/type_desc.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

namespace rl::vehicle {

const ClassInfo& Dashboard::classInfo() {
    using D = Dashboard;
    static const ClassInfo info =
        ClassBuilder<D>("Dashboard", &Behaviour::classInfo())
            .field("fuelGauge", &D::fuelGauge)
            .field("fuelShown", &D::fuelShown)
            .field("capacityShown", &D::capacityShown)
            .property("fuelGaugeShown", [](D& d) { return Value(d.fuelGaugeShown()); })
            .build();
    return info;
}

bool Dashboard::fuelGaugeShown() const {
    const GameObject* gauge = fuelGauge.get();
    // A gauge whose handle gives no object counts as hidden.
    return gauge && gauge->activeInHierarchy();
}

void Dashboard::update() {
    VehicleRegistry* registry = VehicleRegistry::of(engine());
    const VehicleController* vehicle = registry ? registry->playerVehicle() : nullptr;
    // With no registry or no player vehicle, both fields keep their last readings instead of
    // dropping to zero.
    if (!vehicle) return;
    fuelShown = vehicle->fuel();
    capacityShown = vehicle->capacity();
}

}  // namespace rl::vehicle
