#pragma once
// The five bodies, one builder each, shaped around the wheels where the physics hangs them: an old
// open jeep, a pickup, a rally wagon, a heavy expedition truck and a tube-frame buggy.

#include "app/window/mesh_builder.h"
#include "content/vehicles/vehicle_catalogue.h"

namespace rl::app {

// The body of a vehicle of `style` with `tuning`'s proportions (material slots: 0 paint, 1 glass,
// 2 trim, 3 metal).
void addBodyOfStyle(MeshBuilder& builder, content::BodyStyle style, const physics::VehicleTuning& tuning);

}  // namespace rl::app
