#include "content/vehicles/vehicle_looks.h"

namespace rl::content {
namespace {
Material material(std::string name, Color color) {
    Material m;
    m.name = std::move(name);
    m.color = color;
    return m;
}
} // namespace

VehicleLook vehicleLook(int vehicleIndex) {
    static const Color paints[5] = {
        {0.80f, 0.22f, 0.12f, 1.0f},  // vehicle 1: rust red
        {0.18f, 0.42f, 0.22f, 1.0f},  // vehicle 2: forest green
        {0.92f, 0.70f, 0.15f, 1.0f},  // vehicle 3: sand yellow
        {0.15f, 0.25f, 0.55f, 1.0f},  // vehicle 4: deep blue
        {0.12f, 0.12f, 0.13f, 1.0f},  // vehicle 5: black
    };
    const int i = vehicleIndex < 0 || vehicleIndex > 4 ? 0 : vehicleIndex;
    VehicleLook look;
    look.bodyMaterials = {material("body" + std::to_string(i + 1), paints[i]),
                          material("glass", {0.6f, 0.75f, 0.85f, 0.6f}), material("trim", {0.1f, 0.1f, 0.1f, 1.0f})};
    look.wheelMaterial = material("tyre", {0.08f, 0.08f, 0.08f, 1.0f});
    look.defaultSmoke = {0.85f, 0.85f, 0.85f, 0.8f};
    return look;
}

} // namespace rl::content
