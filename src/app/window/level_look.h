#pragma once
// The light, sky and palette a level is drawn in. The twenty levels come in five looks (a summer
// noon, an autumn afternoon, a winter morning, a dry evening and a moonlit night; levelLookKind()
// says which); the showroom and any scene without a level take the sky's own colour at noon.

#include "content/track/level_looks.h"
#include "platform/engine/math.h"

namespace rl::app {

struct LevelLook {
    const char* name = "noon";
    Vec3 zenith{0.16f, 0.38f, 0.80f};       // the sky overhead (display colour, 0..1)
    Vec3 horizon{0.60f, 0.74f, 0.90f};      // the sky at the horizon, and the colour of the haze
    Vec3 sunTowards{0.3f, 0.75f, -0.5f};    // unit vector from the ground to the sun
    Vec3 sunColor{1.0f, 0.95f, 0.86f};      // light of the sun (linear, about 1 at noon)
    Vec3 skyLight{0.42f, 0.50f, 0.62f};     // ambient light from above (linear)
    Vec3 groundLight{0.22f, 0.20f, 0.17f};  // ambient light bounced from below (linear)
    Vec3 grass{0.29f, 0.45f, 0.19f};        // terrain colours (display colour)
    Vec3 dryGrass{0.50f, 0.50f, 0.27f};     // the macro variation mixes it into the grass
    Vec3 dirt{0.46f, 0.37f, 0.26f};
    Vec3 rock{0.47f, 0.45f, 0.42f};
    Vec3 snow{0.93f, 0.95f, 0.98f};
    float snowLine = 0.93f;               // share of the land's height range above which snow lies
    float fogDensity = 0.0011f;           // per metre
    float cloudCover = 0.45f;             // 0 clear .. 1 overcast
    Vec3 mountains{0.42f, 0.52f, 0.66f};  // the far ranges before the haze
    float treeShare = 0.6f;               // conifers among the trees (the rest broadleaf)
    Vec3 leaves{0.26f, 0.45f, 0.18f};     // broadleaf canopy (display colour)
    float sceneryDensity = 1.0f;          // scale of the scatter rules' counts
    float stars = 0.0f;                   // the night sky's stars: 0 none .. 1 all
    float lampGlow = 0.0f;                // the vehicles' lamps glow by this much (0: not lit)
    Vec3 headlampColor{0.0f};             // the headlamps' light on the ground ahead (linear), 0 none
    bool lampsLit() const { return lampGlow > 0.0f; }
};

// The look of level `levelIndex` (0..19; others wrap).
LevelLook lookForLevel(int levelIndex);
// A scene without a level: noon under a sky of `skyColor`.
LevelLook lookForSky(const Vec3& skyColor);

}  // namespace rl::app
