#include "game/customization/jeep_color_settings.h"

#include "platform/engine/type_desc.h"

bool JeepColorSettings::lerpcambool = false;

void JeepColorSettings::resetStatics() {
    lerpcambool = false;
}

const rl::ClassInfo& JeepColorSettings::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<JeepColorSettings>("JeepColorSettings", &rl::Behaviour::classInfo())
                                          .staticField("lerpcambool", &lerpcambool)
                                          .resetStatics(&JeepColorSettings::resetStatics)
                                          .build();
    return info;
}
