#include "game/ads/all_ads_initialize.h"

#include "platform/engine/type_desc.h"

bool AllAdsInitialize::initializeOnce = true;

void AllAdsInitialize::resetStatics() {
    initializeOnce = true;
}

const rl::ClassInfo& AllAdsInitialize::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<AllAdsInitialize>("AllAdsInitialize", &rl::Behaviour::classInfo())
                                          .staticField("initializeOnce", &initializeOnce)
                                          .resetStatics(&AllAdsInitialize::resetStatics)
                                          .build();
    return info;
}
