/*
 * Asks the engine in start() to destroy the whole game object, not just this component, after a
 * 3.0 second delay.
 */
#include "game/level/destroy_particles.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& DestroyParticles::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<DestroyParticles>("DestroyParticles", &rl::Behaviour::classInfo()).build();
    return info;
}

void DestroyParticles::start() { engine().destroy(gameObject(), 3.0); }
