#pragma once
// The five vehicles' bodies and wheels, sized from their physics tunings: the chassis box's
// frame (+z forward, +y up, origin at the box's centre), wheels where the level scene mounts them.

#include "app/window/mesh_builder.h"
#include "content/vehicles/vehicle_catalogue.h"

namespace rl::app {

inline constexpr int kVehicleCount = content::kVehicleCount;

// Material slots of a body: 0 paint, 1 glass, 2 trim.
void addVehicleBody(MeshBuilder& builder, int vehicleIndex);
// One wheel of the vehicle, centred on its axle (along x).
void addVehicleWheel(MeshBuilder& builder, int vehicleIndex);
// The body with its four wheels in place: the showroom's one-piece vehicle.
void addWholeVehicle(MeshBuilder& builder, int vehicleIndex);

}  // namespace rl::app
