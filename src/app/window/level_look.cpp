/*
 * Builds the five level looks and picks one for a level, or derives one from a bare sky colour.
 * Each builder starts from a default LevelLook and overwrites the fields that differ, so a changed
 * default in the header reaches summer and, through it, lookForSky(). A field that no builder
 * sets, such as the snow colour, is shared by all five. Looks are returned by value and nothing is
 * kept between calls.
 */
#include "app/window/level_look.h"

#include <glm/glm.hpp>

namespace rl::app {
namespace {

// Azimuth turns from +z towards +x and elevation lifts towards +y: (90, 0) gives +x, and summer's
// (-35, 52) gives about (-0.35, 0.79, 0.50). The y part is the sine of the elevation, which
// tileLandscape() uses as the sun's height.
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
    l.zenith = {0.22f, 0.40f, 0.74f};
    l.horizon = {0.80f, 0.74f, 0.64f};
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
    l.zenith = {0.26f, 0.45f, 0.76f};
    l.horizon = {0.70f, 0.78f, 0.88f};
    l.sunTowards = towards(150.0f, 24.0f);
    l.sunColor = {0.95f, 0.93f, 0.92f};
    l.skyLight = {0.50f, 0.56f, 0.66f};
    l.groundLight = {0.32f, 0.33f, 0.35f};
    l.grass = {0.42f, 0.47f, 0.36f};
    l.dryGrass = {0.62f, 0.64f, 0.60f};
    l.dirt = {0.40f, 0.36f, 0.32f};
    l.rock = {0.42f, 0.43f, 0.45f};
    // Below the 0.6 under which tileLandscape() whitens land and ranges; the other looks all lie
    // above it.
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
    l.zenith = {0.16f, 0.24f, 0.52f};
    l.horizon = {0.96f, 0.66f, 0.42f};
    l.sunTowards = towards(-100.0f, 14.0f);
    // Linear light, not a display colour, so a channel may exceed 1.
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
    // Any value over 0 makes lampsLit() true. The headlamp colour has to be set along with it, as
    // its default of black throws no light.
    l.lampGlow = 0.45f;  // lit already, against the low sun
    l.headlampColor = {0.35f, 0.32f, 0.26f};
    return l;
}

// By moonlight: a dark blue sky with stars, the moon where the sun would be, cool and dim light, the
// haze a deep blue, the vehicles' lamps lit and throwing their light on the road ahead.
LevelLook night() {
    LevelLook l;
    l.name = "night";
    l.zenith = {0.015f, 0.03f, 0.09f};
    l.horizon = {0.07f, 0.10f, 0.19f};
    l.sunTowards = towards(35.0f, 38.0f);
    // With the sky light this sums to (0.23, 0.29, 0.47), length about 0.60; divided by 1.25 that
    // is 0.48, which tileLandscape() lifts to its floor of 0.5.
    l.sunColor = {0.16f, 0.20f, 0.32f};
    l.skyLight = {0.07f, 0.09f, 0.15f};
    l.groundLight = {0.025f, 0.03f, 0.04f};
    l.grass = {0.30f, 0.40f, 0.30f};
    l.dryGrass = {0.40f, 0.44f, 0.36f};
    l.dirt = {0.40f, 0.37f, 0.34f};
    l.rock = {0.44f, 0.45f, 0.48f};
    l.snowLine = 0.9f;
    l.fogDensity = 0.0019f;
    l.cloudCover = 0.15f;
    l.mountains = {0.05f, 0.07f, 0.13f};
    l.treeShare = 0.7f;
    l.leaves = {0.22f, 0.32f, 0.22f};
    l.sceneryDensity = 0.6f;  // what shows in the dark: no more to draw than the evening's
    // Any value over 0 also makes the level's tile a night one.
    l.stars = 1.0f;
    l.lampGlow = 1.6f;
    l.headlampColor = {2.6f, 2.45f, 2.1f};
    return l;
}

}  // namespace

LevelLook lookForLevel(int levelIndex) {
    switch (content::levelLookKind(levelIndex)) {
        case content::LevelLookKind::Summer:
            return summer();
        case content::LevelLookKind::Autumn:
            return autumn();
        case content::LevelLookKind::Winter:
            return winter();
        case content::LevelLookKind::Evening:
            return evening();
        case content::LevelLookKind::Night:
            return night();
    }
    // Reached only by a kind that matches no case; it is then drawn as summer.
    return summer();
}

LevelLook lookForSky(const Vec3& skyColor) {
    LevelLook l = summer();
    l.name = "sky";
    l.zenith = skyColor;
    // Two fifths of the way to white: a channel of 0.2 becomes 0.52. The ranges go three tenths of
    // the way to mid grey instead, 0.2 becoming 0.29, so they stand out from the haze.
    l.horizon = glm::mix(skyColor, Vec3(1.0f), 0.4f);
    l.mountains = glm::mix(skyColor, Vec3(0.5f), 0.3f);
    return l;
}

}  // namespace rl::app
