#include "app/window/level_tile_picture.h"

#include "app/window/level_look.h"

#include <charconv>
#include <string>

#include <glm/glm.hpp>

namespace rl::app {

TileLandscape tileLandscape(int levelIndex) {
    const LevelLook look = lookForLevel(levelIndex);
    TileLandscape t;
    t.night = look.stars > 0.0f;
    // The light the land is seen in, as a display factor: bright by day, dim by moonlight.
    const float light = glm::clamp(glm::length(look.sunColor + look.skyLight) / 1.25f, 0.5f, 1.0f);
    t.zenith = look.zenith;
    t.horizon = look.horizon;
    t.mountains = glm::mix(look.mountains, look.horizon, 0.2f);
    t.land = glm::mix(look.grass, look.dryGrass, 0.3f);
    // Where snow lies low, the tile's land and ranges are white with it.
    const bool snowy = look.snowLine < 0.6f;
    if (snowy) {
        t.land = glm::mix(t.land, look.snow, 0.6f);
        t.mountains = glm::mix(t.mountains, look.snow, 0.45f);
    }
    t.land *= light;
    t.road = glm::mix(Vec3(0.36f, 0.35f, 0.34f), look.dirt, 0.25f) * light;
    t.sunHeight = glm::clamp(look.sunTowards.y, 0.0f, 1.0f);
    t.seed = levelIndex;
    return t;
}

int levelOfSprite(std::string_view sprite) {
    if (sprite.substr(0, 6) != "level_") return -1;
    const std::size_t digits = sprite.find_last_of('_');
    if (digits == std::string_view::npos || digits + 1 >= sprite.size()) return -1;
    int level = -1;
    const char* begin = sprite.data() + digits + 1;
    const char* end = sprite.data() + sprite.size();
    const auto [stop, error] = std::from_chars(begin, end, level);
    return error == std::errc() && stop == end && level >= 0 ? level : -1;
}

}  // namespace rl::app
