#include "app/window/level_look.h"

#include <glm/glm.hpp>

namespace rl::app {
namespace {

Vec3 towards(float azimuthDegrees, float elevationDegrees) {
    const float a = glm::radians(azimuthDegrees), e = glm::radians(elevationDegrees);
    return glm::normalize(Vec3(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)));
}

LevelLook summer() {
    LevelLook l;
    l.name = "summer";
    l.sunTowards = towards(-35.0f, 52.0f);
    return l;
}

LevelLook autumn() {
    LevelLook l;
    l.name = "autumn";
    l.zenith = {0.34f, 0.50f, 0.78f};
    l.horizon = {0.86f, 0.80f, 0.70f};
    l.sunTowards = towards(60.0f, 30.0f);
    l.sunColor = {1.05f, 0.86f, 0.64f};
    l.skyLight = {0.40f, 0.42f, 0.50f};
    l.groundLight = {0.24f, 0.18f, 0.12f};
    l.grass = {0.48f, 0.46f, 0.20f};
    l.dryGrass = {0.62f, 0.40f, 0.16f};
    l.dirt = {0.44f, 0.31f, 0.20f};
    l.rock = {0.50f, 0.44f, 0.38f};
    l.snowLine = 0.95f;
    l.fogDensity = 0.0014f;
    l.cloudCover = 0.55f;
    l.mountains = {0.58f, 0.55f, 0.58f};
    l.treeShare = 0.35f;
    l.leaves = {0.70f, 0.36f, 0.10f};
    return l;
}

LevelLook winter() {
    LevelLook l;
    l.name = "winter";
    l.zenith = {0.42f, 0.56f, 0.76f};
    l.horizon = {0.84f, 0.88f, 0.93f};
    l.sunTowards = towards(150.0f, 24.0f);
    l.sunColor = {0.95f, 0.93f, 0.92f};
    l.skyLight = {0.50f, 0.56f, 0.66f};
    l.groundLight = {0.32f, 0.33f, 0.35f};
    l.grass = {0.42f, 0.47f, 0.36f};
    l.dryGrass = {0.62f, 0.64f, 0.60f};
    l.dirt = {0.40f, 0.36f, 0.32f};
    l.rock = {0.42f, 0.43f, 0.45f};
    l.snowLine = 0.45f;
    l.fogDensity = 0.0016f;
    l.cloudCover = 0.7f;
    l.mountains = {0.70f, 0.75f, 0.84f};
    l.treeShare = 0.92f;
    l.leaves = {0.34f, 0.36f, 0.30f};
    l.sceneryDensity = 0.8f;
    return l;
}

LevelLook evening() {
    LevelLook l;
    l.name = "evening";
    l.zenith = {0.26f, 0.36f, 0.62f};
    l.horizon = {0.98f, 0.70f, 0.46f};
    l.sunTowards = towards(-100.0f, 14.0f);
    l.sunColor = {1.25f, 0.78f, 0.48f};
    l.skyLight = {0.34f, 0.34f, 0.46f};
    l.groundLight = {0.26f, 0.17f, 0.12f};
    l.grass = {0.52f, 0.50f, 0.26f};
    l.dryGrass = {0.70f, 0.55f, 0.30f};
    l.dirt = {0.62f, 0.42f, 0.26f};
    l.rock = {0.62f, 0.44f, 0.34f};
    l.snowLine = 1.5f;  // no snow on the dry hills
    l.fogDensity = 0.0012f;
    l.cloudCover = 0.35f;
    l.mountains = {0.56f, 0.42f, 0.46f};
    l.treeShare = 0.2f;
    l.leaves = {0.40f, 0.44f, 0.18f};
    l.sceneryDensity = 0.6f;
    return l;
}

}  // namespace

LevelLook lookForLevel(int levelIndex) {
    const int wrapped = ((levelIndex % 20) + 20) % 20;
    switch (wrapped / 5) {
        case 0:
            return summer();
        case 1:
            return autumn();
        case 2:
            return winter();
        default:
            return evening();
    }
}

LevelLook lookForSky(const Vec3& skyColor) {
    LevelLook l = summer();
    l.name = "sky";
    l.zenith = skyColor;
    l.horizon = glm::mix(skyColor, Vec3(1.0f), 0.4f);
    l.mountains = glm::mix(skyColor, Vec3(0.5f), 0.3f);
    return l;
}

}  // namespace rl::app
