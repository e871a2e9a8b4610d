#include "game/ads/all_ads_functions.h"

#include "platform/engine/type_desc.h"

rl::Handle<AllAdsFunctions> AllAdsFunctions::_instance = {};
bool AllAdsFunctions::BannerAtLeft = false;

void AllAdsFunctions::resetStatics() {
    _instance = {};
    BannerAtLeft = false;
}

const rl::ClassInfo& AllAdsFunctions::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<AllAdsFunctions>("AllAdsFunctions", &rl::Behaviour::classInfo())
                                          .staticField("_instance", &_instance)
                                          .staticField("BannerAtLeft", &BannerAtLeft)
                                          .resetStatics(&AllAdsFunctions::resetStatics)
                                          .build();
    return info;
}
