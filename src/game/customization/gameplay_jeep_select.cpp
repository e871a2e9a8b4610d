/*
 * Reads the paint and tyre-smoke choices that the shop saved and applies them to the level's
 * vehicle when the behaviour starts. MainMenu::carSelected picks the vehicle; it counts from 0,
 * while the preference keys and the shop checks count from 1. Both steps match the saved text
 * against the names the shop writes, and leave the scene alone when nothing matches. Neither step
 * needs the other's result, so each can also be called alone by name.
 */
#include "game/customization/gameplay_jeep_select.h"

#include "game/customization/shop_prices.h"
#include "game/menu/main_menu.h"
#include "game/state/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/type_desc.h"
#include "platform/store/preference_store.h"

const rl::ClassInfo& GamePlayJeepSelect::classInfo() {
    using G = GamePlayJeepSelect;
    static const rl::ClassInfo info = rl::ClassBuilder<G>("GamePlayJeepSelect", &rl::Behaviour::classInfo())
                                          .field("allJeepMeshColor", &G::allJeepMeshColor)
                                          .field("alljeepscolors", &G::alljeepscolors)
                                          .field("alljeepscolors1", &G::alljeepscolors1)
                                          .field("alljeepscolors2", &G::alljeepscolors2)
                                          .field("meshmat", &G::meshmat)
                                          .field("smokeparticlescolorchange", &G::smokeparticlescolorchange)
                                          .field("jeepsmokecolors", &G::jeepsmokecolors)
                                          .op("jeepcolormatselectedGP", &G::jeepcolormatselectedGP)
                                          .op("changesmokecolorGP", &G::changesmokecolorGP)
                                          .build();
    return info;
}

void GamePlayJeepSelect::start() {
    jeepcolormatselectedGP();
    changesmokecolorGP();
}

// Only the exact values the shop writes count: "color0" to "color11".
void GamePlayJeepSelect::jeepcolormatselectedGP() {
    const int v = MainMenu::carSelected + 1;
    if (!game::shop::isPaintedVehicle(v)) return;
    // With carSelected 1, v is 2; a saved "color7" gives paint 7, so alljeepscolors1[7] goes on
    // the renderer in allJeepMeshColor[1].
    const std::string chosen = engine().prefs().getString(game::keys::colorJeep(v));
    int paint = -1;
    for (int p = 0; p < game::shop::PaintCount && paint < 0; ++p)
        if (chosen == game::keys::colorValue(p)) paint = p;
    if (paint < 0) return;

    const std::vector<rl::Material>* palettes[] = {&alljeepscolors, &alljeepscolors1, &alljeepscolors2};
    // The isPaintedVehicle check above must come first, since palettes has just three entries.
    const std::vector<rl::Material>& paints = *palettes[v - 1];
    const auto index = static_cast<std::size_t>(v - 1);
    rl::Renderer* body = index < allJeepMeshColor.size() ? allJeepMeshColor[index].get() : nullptr;
    if (!body || static_cast<std::size_t>(paint) >= paints.size()) return;
    // The whole list is copied, changed and written back, so the materials after the first stay as
    // the scene set them.
    meshmat = body->materials;
    if (meshmat.empty())
        meshmat.push_back(paints[static_cast<std::size_t>(paint)]);
    else
        meshmat.front() = paints[static_cast<std::size_t>(paint)];
    body->materials = meshmat;
}

// Every vehicle's bought colour shows, on the effect and on its first child alike.
void GamePlayJeepSelect::changesmokecolorGP() {
    const int v = MainMenu::carSelected + 1;
    // Wider than the paint check: vehicles without paints pass here too.
    if (!game::shop::isVehicle(v)) return;
    const std::string chosen = engine().prefs().getString(game::keys::smokeJeep(v));
    int smoke = -1;
    for (int s = 0; s < game::shop::SmokeCount && smoke < 0; ++s)
        if (chosen == game::keys::smokeValue(s)) smoke = s;
    // The size test covers a scene whose colour list is shorter than the saved smoke number.
    if (smoke < 0 || static_cast<std::size_t>(smoke) >= jeepsmokecolors.size()) return;

    const rl::Color colour = jeepsmokecolors[static_cast<std::size_t>(smoke)];
    rl::GameObject* effect = smokeparticlescolorchange.get();
    if (!effect) return;
    if (auto* fx = effect->getComponent<rl::ParticleEffect>()) fx->startColor = colour;
    // The child is coloured even when the effect object itself carries no ParticleEffect; a
    // missing child is skipped.
    rl::GameObject* child = effect->child(0);
    if (auto* fx = child ? child->getComponent<rl::ParticleEffect>() : nullptr) fx->startColor = colour;
}
