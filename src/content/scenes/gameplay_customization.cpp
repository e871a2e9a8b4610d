/*
 * Creates the object that puts the shop's paint and smoke on the level's vehicles, and hands it
 * the body renderers, the driven vehicle's smoke object and the palettes. Parts are looked up by
 * child name, and a failed lookup gives null instead of stopping the build, so the vehicles and
 * their children must exist before addGamePlayJeepSelect runs.
 */
#include "content/scenes/gameplay_customization.h"

#include "content/vehicles/palettes.h"
#include "game/customization/gameplay_jeep_select.h"
#include "game/customization/shop_prices.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/renderer.h"

#include <string>

namespace rl::content {
namespace {

GameObject* childNamed(const GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (GameObject* child : parent->children())
        if (child->name() == name) return child;
    return nullptr;
}

GameObject* jeep(const std::vector<Handle<GameObject>>& jeeps, int index) {
    // Checked while still signed: cast first, an index of -1 would become a huge position.
    return index >= 0 && index < static_cast<int>(jeeps.size()) ? jeeps[static_cast<std::size_t>(index)].get()
                                                                : nullptr;
}

}  // namespace

void addGamePlayJeepSelect(Engine& engine, const std::vector<Handle<GameObject>>& jeeps, int chosenIndex) {
    GameObject& object = engine.createObject("GamePlayJeepSelect");
    GamePlayJeepSelect& select = object.addComponent<GamePlayJeepSelect>();
    for (int i = 0; i < game::shop::PaintedVehicles; ++i) {
        GameObject* body = childNamed(jeep(jeeps, i), "Body");
        // A missing body still adds an entry, a null one, so entry i keeps belonging to vehicle i.
        select.allJeepMeshColor.emplace_back(body ? body->getComponent<Renderer>() : nullptr);
    }
    select.alljeepscolors = paintPalette(1);
    select.alljeepscolors1 = paintPalette(2);
    select.alljeepscolors2 = paintPalette(3);
    // The driven vehicle's smoke, whichever it is: every vehicle shows its bought colour.
    select.smokeparticlescolorchange = childNamed(jeep(jeeps, chosenIndex), "TyreSmoke");
    select.jeepsmokecolors = smokeColors();
}

}  // namespace rl::content
