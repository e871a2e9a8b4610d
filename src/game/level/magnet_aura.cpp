/*
 * Copies PlayerGamePlay's static magnet flag into the particle effect on each update, so the
 * effect follows the flag without the two behaviours calling each other.
 */
#include "game/level/magnet_aura.h"

#include "game/level/player_game_play.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& MagnetAura::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<MagnetAura>("MagnetAura", &rl::Behaviour::classInfo()).build();
    return info;
}

void MagnetAura::update() {
    if (auto* fx = gameObject().getComponent<rl::ParticleEffect>())
        fx->emitting = PlayerGamePlay::magnetEffectBool;
}
