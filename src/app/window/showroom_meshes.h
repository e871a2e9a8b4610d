#pragma once
// The showroom's stage: a round floor whose centre is darkened by the vehicle's soft shadow, and a
// curved backdrop wall that sweeps up from the floor's edge, with lit bands for depth.

#include "app/window/mesh_builder.h"

namespace rl::app {

// Flat at y = 0, around the origin; slot 0 takes the floor's colour.
void addShowroomFloor(MeshBuilder& builder);
// Behind the origin as the showroom camera looks (+z), from the floor up; slot 0 its colour.
void addShowroomBackdrop(MeshBuilder& builder);

}  // namespace rl::app
