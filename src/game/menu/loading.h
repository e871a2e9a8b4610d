#pragma once
// The loading screen, the first scene: asks for the loading interstitial, then opens the menu.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings (lower case too).

#include "platform/engine/behaviour.h"

class loading : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    static constexpr double ShowAdsDelay = 5.2;   // seconds of game time from the scene's start
    static constexpr double LoadNextDelay = 5.7;  // half a second after the interstitial request

    void showads();   // the facade's ShowInterstitail1
    void loadnext();  // the scene at build position 1 (the menu), by position

protected:
    void start() override;
};
