#include "app/window/vehicle_meshes.h"

#include "app/window/vehicle_bodies.h"
#include "content/vehicles/vehicle_catalogue.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {

void addVehicleBody(MeshBuilder& builder, int vehicleIndex) {
    const content::VehicleEntry& v = content::vehicleEntry(std::clamp(vehicleIndex, 0, kVehicleCount - 1));
    addBodyOfStyle(builder, v.style, v.tuning);
}

void addVehicleWheel(MeshBuilder& builder, int vehicleIndex) {
    const physics::VehicleTuning t = content::vehicleTuning(std::clamp(vehicleIndex, 0, kVehicleCount - 1));
    const float r = t.wheelRadius;
    const float half = t.wheelWidth * 0.5f;
    // The carcass a little inside the tread, its sidewalls a shade lighter.
    builder.cylinderX(Vec3(0.0f), r * 0.9f, half, 24, Paint{0, Vec3(1.0f)}, Paint{0, Vec3(1.5f)});
    // Tread: two staggered rows of blocks around the tyre, so a turning wheel shows that it turns.
    constexpr int kBlocks = 18;
    for (int k = 0; k < kBlocks; ++k) {
        for (int row = 0; row < 2; ++row) {
            const float a = glm::two_pi<float>() * (static_cast<float>(k) + 0.5f * static_cast<float>(row)) /
                            static_cast<float>(kBlocks);
            const float x = (row == 0 ? 0.5f : -0.5f) * half;
            const float depth = r * 0.06f;
            builder.setTransform(glm::translate(glm::mat4(1.0f), Vec3(x, std::cos(a) * (r - depth),
                                                                      std::sin(a) * (r - depth))) *
                                 glm::rotate(glm::mat4(1.0f), -a, Vec3(1, 0, 0)));
            builder.box(Vec3(0.0f), Vec3(half * 0.46f, depth, r * 0.1f), Paint{0, Vec3(0.8f)});
        }
    }
    builder.resetTransform();
    // The rim on both faces (a wheel serves either side): a dark well, spokes and a hub.
    const float rimR = r * 0.6f;
    builder.cylinderX(Vec3(0.0f), rimR, half + 0.004f, 20, Paint{3, Vec3(0.45f)}, Paint{3, Vec3(0.3f)});
    for (const float side : {1.0f, -1.0f}) {
        const float face = side * (half + 0.012f);
        for (int k = 0; k < 6; ++k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / 6.0f;
            const Vec3 out(0.0f, std::cos(a), std::sin(a));
            builder.bar(Vec3(face, 0.0f, 0.0f) + out * (rimR * 0.22f),
                        Vec3(face, 0.0f, 0.0f) + out * (rimR * 0.95f), r * 0.045f, Paint{3, Vec3(1.15f)});
        }
        // The rim's lip, a ring of short bars.
        constexpr int kLip = 16;
        for (int k = 0; k < kLip; ++k) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(k) / kLip;
            const float a1 = glm::two_pi<float>() * static_cast<float>(k + 1) / kLip;
            builder.bar(Vec3(face, std::cos(a0) * rimR, std::sin(a0) * rimR),
                        Vec3(face, std::cos(a1) * rimR, std::sin(a1) * rimR), r * 0.035f,
                        Paint{3, Vec3(1.05f)});
        }
    }
    builder.cylinderX(Vec3(0.0f), rimR * 0.24f, half + 0.03f, 10, Paint{3, Vec3(0.8f)}, Paint{3, Vec3(1.3f)});
}

void addWholeVehicle(MeshBuilder& builder, int vehicleIndex) {
    const int index = std::clamp(vehicleIndex, 0, kVehicleCount - 1);
    const physics::VehicleTuning t = content::vehicleTuning(index);
    addVehicleBody(builder, index);
    // Where the vehicle settles on its springs; a one-material model, so the tyres take the trim
    // slot's dark default and the rims the metal one.
    for (int w = 0; w < 4; ++w) {
        builder.setTransform(glm::translate(glm::mat4(1.0f), physics::wheelAtRest(t, w)));
        const float half = t.wheelWidth * 0.5f;
        builder.cylinderX(Vec3(0.0f), t.wheelRadius, half, 18, Paint{2, Vec3(0.7f)}, Paint{2, Vec3(1.0f)});
        builder.cylinderX(Vec3(0.0f), t.wheelRadius * 0.6f, half + 0.012f, 10, Paint{3, Vec3(1.0f)},
                          Paint{3, Vec3(1.1f)});
    }
    builder.resetTransform();
}

}  // namespace rl::app
