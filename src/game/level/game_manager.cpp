#include "game/level/game_manager.h"

#include "platform/engine/type_desc.h"

rl::Handle<GameManager> GameManager::instance = {};
std::int32_t GameManager::starsLifeCounter = 0;
std::int32_t GameManager::levelsCoinsCounter = 0;
float GameManager::levelTotaltimer = 0.0f;
bool GameManager::failBool = false;
bool GameManager::fuelalertbool = false;
bool GameManager::vehiclefallfailbool = false;
bool GameManager::vehiclefueloutfailbool = false;

void GameManager::resetStatics() {
    instance = {};
    starsLifeCounter = 0;
    levelsCoinsCounter = 0;
    levelTotaltimer = 0.0f;
    failBool = false;
    fuelalertbool = false;
    vehiclefallfailbool = false;
    vehiclefueloutfailbool = false;
}

const rl::ClassInfo& GameManager::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<GameManager>("GameManager", &rl::Behaviour::classInfo())
                                          .staticField("instance", &instance)
                                          .staticField("starsLifeCounter", &starsLifeCounter)
                                          .staticField("levelsCoinsCounter", &levelsCoinsCounter)
                                          .staticField("levelTotaltimer", &levelTotaltimer)
                                          .staticField("failBool", &failBool)
                                          .staticField("fuelalertbool", &fuelalertbool)
                                          .staticField("vehiclefallfailbool", &vehiclefallfailbool)
                                          .staticField("vehiclefueloutfailbool", &vehiclefueloutfailbool)
                                          .resetStatics(&GameManager::resetStatics)
                                          .build();
    return info;
}
