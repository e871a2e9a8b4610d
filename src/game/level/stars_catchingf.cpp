/*
 * Spins a coin a little each frame and, while the magnet flag is set, draws it towards the object
 * tagged as collection point. Both steps scale with the frame's time, so speed does not depend on
 * frame rate. The pull changes position and the spin rotation, so neither disturbs the other.
 */
#include "game/level/stars_catchingf.h"

#include "game/level/player_game_play.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& StarsCatchingf::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<StarsCatchingf>("StarsCatchingf", &rl::Behaviour::classInfo())
            .field("speedcoins", &StarsCatchingf::speedcoins)
            .field("distanceCoins", &StarsCatchingf::distanceCoins)
            .build();
    return info;
}

void StarsCatchingf::update() {
    const float dt = static_cast<float>(time().deltaTime);
    if (PlayerGamePlay::magnetEffectBool) {
        // Without a collection point (the vehicle is gone) there is nothing to pull towards.
        if (rl::GameObject* point = engine().findWithTag("coinscollisionpoint")) {
            const rl::Vec3 q = gameObject().position();
            // The distance is measured anew each frame and the bound is exclusive: at exactly 12
            // units a coin stays put.
            if (glm::distance(q, point->position()) < static_cast<float>(distanceCoins)) {
                rl::GameObject* target = engine().findWithTag("coinscollisionpoint");
                gameObject().setPosition(rl::moveTowards(q, target->position(), speedcoins * dt));
            }
        }
    }
    if (90.0f * dt != m_turnDegrees) {
        m_turnDegrees = 90.0f * dt;
        m_turn = rl::eulerTurn({0.0f, 0.0f, m_turnDegrees});
    }
    gameObject().rotateLocal(m_turn);
}
