#include "game/level/player_game_play.h"

#include "platform/engine/type_desc.h"

rl::Handle<PlayerGamePlay> PlayerGamePlay::instance = {};
bool PlayerGamePlay::magnetEffectBool = false;
bool PlayerGamePlay::savePositionRotation = false;
bool PlayerGamePlay::checkforbtnrespawn = false;
bool PlayerGamePlay::failOnceOnfuel = false;

void PlayerGamePlay::resetStatics() {
    instance = {};
    magnetEffectBool = false;
    savePositionRotation = false;
    checkforbtnrespawn = false;
    failOnceOnfuel = false;
}

const rl::ClassInfo& PlayerGamePlay::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<PlayerGamePlay>("PlayerGamePlay", &rl::Behaviour::classInfo())
                                          .staticField("instance", &instance)
                                          .staticField("magnetEffectBool", &magnetEffectBool)
                                          .staticField("savePositionRotation", &savePositionRotation)
                                          .staticField("checkforbtnrespawn", &checkforbtnrespawn)
                                          .staticField("failOnceOnfuel", &failOnceOnfuel)
                                          .resetStatics(&PlayerGamePlay::resetStatics)
                                          .build();
    return info;
}
