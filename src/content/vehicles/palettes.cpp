#include "content/vehicles/palettes.h"

#include "content/vehicles/vehicle_looks.h"
#include "game/customization/shop_prices.h"

#include <array>
#include <stdexcept>
#include <string>

namespace rl::content {
namespace {

// The paints every vehicle can buy, plainest first; each vehicle's own colour is slotted in at its
// free paint number.
constexpr std::array<Color, game::shop::PaintCount - 1> kBoughtPaints{{
    {0.93f, 0.93f, 0.91f, 1.0f},  // chalk white
    {0.08f, 0.08f, 0.09f, 1.0f},  // gloss black
    {0.62f, 0.64f, 0.67f, 1.0f},  // silver
    {0.11f, 0.16f, 0.38f, 1.0f},  // navy
    {0.36f, 0.38f, 0.18f, 1.0f},  // olive drab
    {0.95f, 0.45f, 0.08f, 1.0f},  // safety orange
    {0.35f, 0.68f, 0.92f, 1.0f},  // sky blue
    {0.70f, 0.05f, 0.12f, 1.0f},  // crimson
    {0.55f, 0.86f, 0.16f, 1.0f},  // lime
    {0.42f, 0.16f, 0.62f, 1.0f},  // royal purple
    {0.86f, 0.68f, 0.22f, 1.0f},  // gold
}};

std::vector<Material> makePalette(int vehicleNumber) {
    const int free = game::shop::freePaint(vehicleNumber);
    const Color own = vehicleLook(vehicleNumber - 1).bodyMaterials.front().color;
    std::vector<Material> paints;
    paints.reserve(game::shop::PaintCount);
    std::size_t next = 0;
    for (int p = 0; p < game::shop::PaintCount; ++p)
        paints.push_back(material("color" + std::to_string(p), p == free ? own : kBoughtPaints[next++]));
    return paints;
}

}  // namespace

const std::vector<Material>& paintPalette(int vehicleNumber) {
    static const std::array<std::vector<Material>, game::shop::PaintedVehicles> palettes{
        makePalette(1), makePalette(2), makePalette(3)};
    if (!game::shop::isPaintedVehicle(vehicleNumber))
        throw std::out_of_range("no paints for vehicle " + std::to_string(vehicleNumber));
    return palettes[static_cast<std::size_t>(vehicleNumber - 1)];
}

const std::vector<Material>& smokePalette() {
    static const std::vector<Material> smokes{
        material("smoke0", {1.0f, 1.0f, 1.0f, 0.85f}),     // white
        material("smoke1", {0.92f, 0.16f, 0.12f, 0.85f}),  // red
        material("smoke2", {0.18f, 0.42f, 0.95f, 0.85f}),  // blue
        material("smoke3", {0.2f, 0.85f, 0.3f, 0.85f}),    // green
        material("smoke4", {0.98f, 0.86f, 0.15f, 0.85f}),  // yellow
        material("smoke5", {0.72f, 0.25f, 0.9f, 0.85f}),   // violet
    };
    return smokes;
}

std::vector<Color> smokeColors() {
    std::vector<Color> colors;
    for (const Material& m : smokePalette()) colors.push_back(m.color);
    return colors;
}

}  // namespace rl::content
