/*
 * Builds a vehicle's materials and smoke colour; only the paint, taken from the catalogue, and its
 * numbered name differ between vehicles.
 */
#include "content/vehicles/vehicle_looks.h"

#include "content/vehicles/vehicle_catalogue.h"

namespace rl::content {

VehicleLook vehicleLook(int vehicleIndex) {
    // An index out of range gets vehicle 0's look, never vehicleEntry's exception.
    const int i = vehicleIndex < 0 || vehicleIndex >= kVehicleCount ? 0 : vehicleIndex;
    VehicleLook look;
    look.bodyMaterials = {material("body" + std::to_string(i + 1), vehicleEntry(i).paint),
                          material("glass", {0.6f, 0.75f, 0.85f, 0.6f}),
                          material("trim", {0.1f, 0.1f, 0.1f, 1.0f})};
    look.wheelMaterial = material("tyre", {0.08f, 0.08f, 0.08f, 1.0f});
    look.defaultSmoke = {0.85f, 0.85f, 0.85f, 0.8f};
    return look;
}

}  // namespace rl::content
