/*
 * While scrolling is on, each fixed update sets the texture offset of the object's renderer from
 * the game time and the two speeds. Switching it off leaves the last offset in place.
 */
#include "game/level/scrolling_textures.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/renderer.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& ScrollingTextures::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<ScrollingTextures>("ScrollingTextures", &rl::Behaviour::classInfo())
            .field("horizontalScrollSpeed", &ScrollingTextures::horizontalScrollSpeed)
            .field("verticalScrollSpeed", &ScrollingTextures::verticalScrollSpeed)
            .field("scroll", &ScrollingTextures::scroll)
            .property("offset",
                      [](ScrollingTextures& s) {
                          // Reads the first entry of the material list and gives an empty value
                          // when there is no renderer or no material, so callers must be ready for
                          // that.
                          auto* r = s.gameObject().getComponent<rl::Renderer>();
                          if (!r || r->materials.empty()) return rl::Value();
                          auto o = r->materials[0].textureOffset;
                          return rl::Value(rl::VectorValue{{o.x, o.y}});
                      })
            .op("DoActivateTrigger", &ScrollingTextures::DoActivateTrigger)
            .build();
    return info;
}

void ScrollingTextures::DoActivateTrigger() { scroll = !scroll; }

// Absolute, not accumulated: switching scroll back on jumps to the offset of the current time.
void ScrollingTextures::fixedUpdate() {
    if (!scroll) return;
    auto* renderer = gameObject().getComponent<rl::Renderer>();
    if (!renderer) return;
    // At the default 0.25 per second, a time of 10 gives an offset of 2.5 on both axes; the value
    // is not wrapped here.
    const float t = static_cast<float>(time().time);
    renderer->material().textureOffset = {t * horizontalScrollSpeed, t * verticalScrollSpeed};
}
