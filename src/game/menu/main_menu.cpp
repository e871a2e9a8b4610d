#include "game/menu/main_menu.h"

#include "platform/engine/type_desc.h"

rl::Handle<MainMenu> MainMenu::instance = {};
std::int32_t MainMenu::counterCars = 0;
std::int32_t MainMenu::carSelected = 0;
std::int32_t MainMenu::levelSelected = 0;
bool MainMenu::showrewardedboolselection = false;

void MainMenu::resetStatics() {
    instance = {};
    counterCars = 0;
    carSelected = 0;
    levelSelected = 0;
    showrewardedboolselection = false;
}

const rl::ClassInfo& MainMenu::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<MainMenu>("MainMenu", &rl::Behaviour::classInfo())
                                          .staticField("instance", &instance)
                                          .staticField("counterCars", &counterCars)
                                          .staticField("carSelected", &carSelected)
                                          .staticField("levelSelected", &levelSelected)
                                          .staticField("showrewardedboolselection", &showrewardedboolselection)
                                          .resetStatics(&MainMenu::resetStatics)
                                          .build();
    return info;
}
