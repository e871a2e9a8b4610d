#include "app/window/vehicle_meshes.h"

#include "content/vehicles/vehicle_catalogue.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {
namespace {

const Paint kPaint{0, Vec3(1.0f)};
const Paint kPaintDark{0, Vec3(0.72f)};
const Paint kGlass{1, Vec3(1.0f)};
const Paint kTrim{2, Vec3(1.0f)};
const Paint kLamp{2, Vec3(9.0f, 8.5f, 6.0f)};

// A spare wheel on the tailgate: a treaded tyre round a five-spoke rim.
void spare(MeshBuilder& b, const Vec3& h, float radius, float y) {
    const glm::mat4 mount = glm::translate(glm::mat4(1.0f), Vec3(0.0f, y, -h.z - 0.12f)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0));
    const Paint tyre{2, Vec3(0.55f)};
    b.setTransform(mount);
    b.cylinderX(Vec3(0.0f), radius * 0.9f, 0.11f, 20, tyre, Paint{2, Vec3(0.8f)});
    for (int k = 0; k < 16; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 16.0f;
        b.setTransform(mount *
                       glm::translate(glm::mat4(1.0f), Vec3(0.0f, std::cos(a) * radius * 0.94f,
                                                            std::sin(a) * radius * 0.94f)) *
                       glm::rotate(glm::mat4(1.0f), -a, Vec3(1, 0, 0)));
        b.box(Vec3(0.0f), Vec3(0.1f, radius * 0.06f, radius * 0.12f), Paint{2, Vec3(0.45f)});
    }
    b.setTransform(mount);
    b.cylinderX(Vec3(0.0f), radius * 0.55f, 0.115f, 16, Paint{3, Vec3(0.45f)}, Paint{3, Vec3(0.35f)});
    for (int k = 0; k < 5; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 5.0f;
        const Vec3 out(0.0f, std::cos(a), std::sin(a));
        b.bar(Vec3(0.125f, 0.0f, 0.0f) + out * (radius * 0.12f),
              Vec3(0.125f, 0.0f, 0.0f) + out * (radius * 0.52f), radius * 0.05f, Paint{3, Vec3(1.1f)});
    }
    b.resetTransform();
}

void lamps(MeshBuilder& b, const Vec3& h, float y, float spread) {
    for (float side : {-1.0f, 1.0f})
        b.box(Vec3(side * spread, y, h.z + 0.01f), Vec3(0.12f, 0.07f, 0.03f), kLamp);
}

// 1: the boxy old jeep, open top with a roll bar and an upright windscreen.
void jeep(MeshBuilder& b, const Vec3& h, float wheel) {
    const float bottom = -h.y + 0.12f;
    b.box(Vec3(0.0f, bottom + 0.3f, -0.1f * h.z), Vec3(h.x, 0.3f, 0.88f * h.z), kPaint);  // tub
    b.box(Vec3(0.0f, bottom + 0.62f, 0.62f * h.z), Vec3(0.9f * h.x, 0.04f, 0.32f * h.z),
          kPaintDark);                                                                      // hood top
    b.box(Vec3(0.0f, bottom + 0.9f, 0.28f * h.z), Vec3(0.9f * h.x, 0.28f, 0.02f), kGlass);  // windscreen
    b.bar(Vec3(0.9f * h.x, bottom + 0.6f, 0.28f * h.z), Vec3(0.9f * h.x, bottom + 1.2f, 0.28f * h.z), 0.03f,
          kTrim);
    b.bar(Vec3(-0.9f * h.x, bottom + 0.6f, 0.28f * h.z), Vec3(-0.9f * h.x, bottom + 1.2f, 0.28f * h.z), 0.03f,
          kTrim);
    b.bar(Vec3(0.9f * h.x, bottom + 1.2f, 0.28f * h.z), Vec3(-0.9f * h.x, bottom + 1.2f, 0.28f * h.z), 0.03f,
          kTrim);
    // Roll bar over the rear seats.
    const float rz = -0.35f * h.z;
    b.bar(Vec3(0.85f * h.x, bottom + 0.6f, rz), Vec3(0.85f * h.x, h.y + 0.35f, rz), 0.05f, kTrim);
    b.bar(Vec3(-0.85f * h.x, bottom + 0.6f, rz), Vec3(-0.85f * h.x, h.y + 0.35f, rz), 0.05f, kTrim);
    b.bar(Vec3(0.85f * h.x, h.y + 0.35f, rz), Vec3(-0.85f * h.x, h.y + 0.35f, rz), 0.05f, kTrim);
    b.box(Vec3(0.0f, bottom + 0.55f, -0.05f * h.z), Vec3(0.7f * h.x, 0.22f, 0.12f),
          Paint{2, Vec3(2.0f)});                                                             // seats
    b.box(Vec3(0.0f, bottom + 0.15f, h.z + 0.05f), Vec3(1.05f * h.x, 0.08f, 0.07f), kTrim);  // bumpers
    b.box(Vec3(0.0f, bottom + 0.15f, -0.88f * h.z - 0.1f), Vec3(1.0f * h.x, 0.08f, 0.07f), kTrim);
    b.box(Vec3(0.0f, bottom + 0.45f, h.z - 0.02f), Vec3(0.5f * h.x, 0.12f, 0.03f),
          Paint{2, Vec3(2.5f)});  // grille
    lamps(b, h, bottom + 0.45f, 0.68f * h.x);
    spare(b, Vec3(h.x, h.y, 0.88f * h.z + 0.1f), wheel * 0.9f, bottom + 0.55f);
}

// 2: the pickup: a closed cab in front of an open bed.
void pickup(MeshBuilder& b, const Vec3& h, float) {
    const float bottom = -h.y + 0.12f;
    b.box(Vec3(0.0f, bottom + 0.32f, 0.0f), Vec3(h.x, 0.32f, h.z), kPaint);  // lower body
    b.box(Vec3(0.0f, bottom + 0.66f, 0.62f * h.z), Vec3(0.96f * h.x, 0.04f, 0.36f * h.z),
          kPaintDark);                                                                              // hood
    b.box(Vec3(0.0f, bottom + 0.98f, 0.05f * h.z), Vec3(0.95f * h.x, 0.34f, 0.24f * h.z), kPaint);  // cab
    b.box(Vec3(0.0f, bottom + 1.02f, 0.30f * h.z), Vec3(0.9f * h.x, 0.25f, 0.02f), kGlass);  // windscreen
    b.box(Vec3(0.96f * h.x, bottom + 1.04f, 0.05f * h.z), Vec3(0.02f, 0.2f, 0.2f * h.z),
          kGlass);  // side windows
    b.box(Vec3(-0.96f * h.x, bottom + 1.04f, 0.05f * h.z), Vec3(0.02f, 0.2f, 0.2f * h.z), kGlass);
    // The bed: a floor and three low walls.
    const float bz = -0.58f * h.z, bl = 0.4f * h.z;
    b.box(Vec3(0.95f * h.x, bottom + 0.8f, bz), Vec3(0.05f * h.x, 0.16f, bl), kPaint);
    b.box(Vec3(-0.95f * h.x, bottom + 0.8f, bz), Vec3(0.05f * h.x, 0.16f, bl), kPaint);
    b.box(Vec3(0.0f, bottom + 0.8f, -h.z + 0.04f), Vec3(h.x, 0.16f, 0.04f), kPaintDark);
    b.box(Vec3(0.0f, bottom + 0.1f, h.z + 0.05f), Vec3(1.04f * h.x, 0.09f, 0.07f), kTrim);
    b.box(Vec3(0.0f, bottom + 0.1f, -h.z - 0.05f), Vec3(1.04f * h.x, 0.09f, 0.07f), kTrim);
    lamps(b, h, bottom + 0.48f, 0.72f * h.x);
}

// 3: the tall off-roader: a long closed cabin with a glass band, a roof rack and a snorkel.
void offRoader(MeshBuilder& b, const Vec3& h, float wheel) {
    const float bottom = -h.y + 0.14f;
    b.box(Vec3(0.0f, bottom + 0.36f, 0.0f), Vec3(h.x, 0.36f, h.z), kPaint);
    b.box(Vec3(0.0f, bottom + 0.75f, 0.72f * h.z), Vec3(0.97f * h.x, 0.04f, 0.28f * h.z), kPaintDark);
    b.box(Vec3(0.0f, bottom + 1.05f, -0.2f * h.z), Vec3(0.97f * h.x, 0.34f, 0.72f * h.z), kPaint);  // cabin
    b.box(Vec3(0.0f, bottom + 1.1f, -0.2f * h.z), Vec3(0.99f * h.x, 0.17f, 0.66f * h.z),
          kGlass);                                                                           // glass band
    b.box(Vec3(0.0f, bottom + 1.08f, 0.53f * h.z), Vec3(0.9f * h.x, 0.22f, 0.02f), kGlass);  // windscreen
    for (float z : {-0.7f, -0.2f, 0.3f})                                                     // roof rack
        b.bar(Vec3(0.85f * h.x, bottom + 1.48f, z * h.z), Vec3(-0.85f * h.x, bottom + 1.48f, z * h.z), 0.03f,
              kTrim);
    b.bar(Vec3(0.85f * h.x, bottom + 1.48f, -0.8f * h.z), Vec3(0.85f * h.x, bottom + 1.48f, 0.4f * h.z),
          0.03f, kTrim);
    b.bar(Vec3(-0.85f * h.x, bottom + 1.48f, -0.8f * h.z), Vec3(-0.85f * h.x, bottom + 1.48f, 0.4f * h.z),
          0.03f, kTrim);
    b.bar(Vec3(-h.x - 0.05f, bottom + 0.6f, 0.55f * h.z), Vec3(-h.x - 0.05f, bottom + 1.45f, 0.5f * h.z),
          0.05f, kTrim);
    b.box(Vec3(0.0f, bottom + 0.12f, h.z + 0.07f), Vec3(1.05f * h.x, 0.12f, 0.09f), kTrim);
    b.box(Vec3(0.0f, bottom + 0.12f, -h.z - 0.05f), Vec3(1.0f * h.x, 0.1f, 0.06f), kTrim);
    lamps(b, h, bottom + 0.55f, 0.7f * h.x);
    spare(b, h, wheel * 0.95f, bottom + 0.85f);
}

// 4: the rally truck: low and wide, a cabin in the middle, a rear wing and a roof light bar.
void rallyTruck(MeshBuilder& b, const Vec3& h, float) {
    const float bottom = -h.y + 0.1f;
    b.box(Vec3(0.0f, bottom + 0.28f, 0.0f), Vec3(h.x, 0.28f, h.z), kPaint);
    b.box(Vec3(0.0f, bottom + 0.6f, 0.55f * h.z), Vec3(0.95f * h.x, 0.05f, 0.45f * h.z), kPaintDark);
    b.box(Vec3(0.0f, bottom + 0.85f, -0.1f * h.z), Vec3(0.9f * h.x, 0.28f, 0.34f * h.z), kPaint);
    b.box(Vec3(0.0f, bottom + 0.88f, 0.245f * h.z), Vec3(0.85f * h.x, 0.22f, 0.02f), kGlass);
    b.box(Vec3(0.91f * h.x, bottom + 0.9f, -0.1f * h.z), Vec3(0.02f, 0.16f, 0.28f * h.z), kGlass);
    b.box(Vec3(-0.91f * h.x, bottom + 0.9f, -0.1f * h.z), Vec3(0.02f, 0.16f, 0.28f * h.z), kGlass);
    // Side stripe in a darker shade of the paint.
    b.box(Vec3(h.x + 0.005f, bottom + 0.3f, 0.0f), Vec3(0.01f, 0.06f, 0.9f * h.z), Paint{0, Vec3(0.35f)});
    b.box(Vec3(-h.x - 0.005f, bottom + 0.3f, 0.0f), Vec3(0.01f, 0.06f, 0.9f * h.z), Paint{0, Vec3(0.35f)});
    // Rear wing on two struts.
    b.bar(Vec3(0.6f * h.x, bottom + 0.56f, -0.9f * h.z), Vec3(0.6f * h.x, bottom + 0.95f, -0.95f * h.z),
          0.04f, kTrim);
    b.bar(Vec3(-0.6f * h.x, bottom + 0.56f, -0.9f * h.z), Vec3(-0.6f * h.x, bottom + 0.95f, -0.95f * h.z),
          0.04f, kTrim);
    b.box(Vec3(0.0f, bottom + 0.98f, -0.96f * h.z), Vec3(1.0f * h.x, 0.03f, 0.16f), kPaint);
    b.box(Vec3(0.0f, bottom + 1.16f, 0.12f * h.z), Vec3(0.6f * h.x, 0.05f, 0.06f), kLamp);  // light bar
    b.box(Vec3(0.0f, bottom + 0.1f, h.z + 0.08f), Vec3(1.08f * h.x, 0.1f, 0.1f), kTrim);
    lamps(b, h, bottom + 0.42f, 0.75f * h.x);
}

// 5: the low buggy: a floor pan, a tube cage, a wedge nose and the engine out at the back.
void buggy(MeshBuilder& b, const Vec3& h, float) {
    const float bottom = -h.y + 0.12f;
    b.box(Vec3(0.0f, bottom + 0.1f, 0.0f), Vec3(0.9f * h.x, 0.1f, 0.9f * h.z), kPaint);  // floor pan
    // Nose wedge, extruded across the car.
    glm::mat4 nose = glm::translate(glm::mat4(1.0f), Vec3(0.0f, bottom + 0.2f, 0.55f * h.z)) *
                     glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), Vec3(0, 1, 0));
    b.setTransform(nose);
    b.extrude({{0.45f * h.z, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.42f}, {0.45f * h.z, 0.12f}}, 0.8f * h.x, kPaint);
    b.resetTransform();
    const float top = h.y + 0.35f;
    const float fz = 0.22f * h.z, rz = -0.45f * h.z;
    const float sx = 0.8f * h.x;
    const Paint tube{2, Vec3(2.2f)};
    for (float side : {-1.0f, 1.0f}) {
        b.bar(Vec3(side * sx, bottom + 0.2f, fz), Vec3(side * 0.65f * sx, top, -0.05f * h.z), 0.04f, tube);
        b.bar(Vec3(side * sx, bottom + 0.2f, rz), Vec3(side * 0.65f * sx, top, rz + 0.1f * h.z), 0.04f, tube);
        b.bar(Vec3(side * 0.65f * sx, top, -0.05f * h.z), Vec3(side * 0.65f * sx, top, rz + 0.1f * h.z),
              0.04f, tube);
        b.bar(Vec3(side * sx, bottom + 0.2f, 0.8f * h.z), Vec3(side * sx, bottom + 0.2f, -0.85f * h.z), 0.04f,
              tube);
    }
    b.bar(Vec3(0.65f * sx, top, -0.05f * h.z), Vec3(-0.65f * sx, top, -0.05f * h.z), 0.04f, tube);
    b.bar(Vec3(0.65f * sx, top, rz + 0.1f * h.z), Vec3(-0.65f * sx, top, rz + 0.1f * h.z), 0.04f, tube);
    b.box(Vec3(0.0f, bottom + 0.42f, -0.15f * h.z), Vec3(0.35f * h.x, 0.24f, 0.14f), kTrim);  // seat
    b.box(Vec3(0.0f, bottom + 0.4f, -0.75f * h.z), Vec3(0.5f * h.x, 0.22f, 0.22f * h.z),
          Paint{2, Vec3(1.8f)});  // engine
    b.box(Vec3(0.0f, bottom + 0.66f, -0.78f * h.z), Vec3(0.2f * h.x, 0.06f, 0.1f * h.z), kPaintDark);
    b.box(Vec3(0.0f, bottom + 0.42f, 0.16f * h.z), Vec3(0.6f * h.x, 0.12f, 0.02f), kGlass);  // wind deflector
    lamps(b, Vec3(h.x, h.y, h.z * 0.99f), bottom + 0.22f, 0.55f * h.x);
}

}  // namespace

void addVehicleBody(MeshBuilder& builder, int vehicleIndex) {
    const int index = std::clamp(vehicleIndex, 0, kVehicleCount - 1);
    const physics::VehicleTuning t = content::vehicleTuning(index);
    const Vec3 h = t.chassisHalfExtents;
    switch (index) {
        case 0:
            jeep(builder, h, t.wheelRadius);
            break;
        case 1:
            pickup(builder, h, t.wheelRadius);
            break;
        case 2:
            offRoader(builder, h, t.wheelRadius);
            break;
        case 3:
            rallyTruck(builder, h, t.wheelRadius);
            break;
        default:
            buggy(builder, h, t.wheelRadius);
            break;
    }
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
