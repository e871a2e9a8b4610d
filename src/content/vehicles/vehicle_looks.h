#pragma once
// How each of the five vehicles looks as built: its body materials (the paint first), its wheels
// and the colour of its tyre smoke before any purchase.

#include "platform/engine/assets.h"

#include <vector>

namespace rl::content {

struct VehicleLook {
    std::vector<Material> bodyMaterials;  // entry 0 is the paint
    Material wheelMaterial;
    Color defaultSmoke;
};

VehicleLook vehicleLook(int vehicleIndex);

}  // namespace rl::content
