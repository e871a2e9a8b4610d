#pragma once
// The win panel: rates the run by the clock, keeps the level's star record, counts up the coin
// labels, credits the wallet and reveals the panel's buttons. Addressed by name: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/media/animator.h"
#include "platform/engine/media/sound_source.h"
#include "platform/engine/ui/text_label.h"

#include <cstdint>
#include <vector>

class LevelRewardCount : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // ---- set in the scene ----
    rl::Handle<rl::TextLabel> earndCoins;
    rl::Handle<rl::TextLabel> previousCoinsText;
    rl::Handle<rl::TextLabel> totalCoinsText;
    rl::Handle<rl::TextLabel> gamePlaytimershow;
    std::vector<std::int32_t> trainingModeCoins{0};
    rl::Handle<rl::SoundSource> coinAudioSource;
    rl::Handle<rl::Animator> onestaranim, twocoins1, twocoins2, threecoins1, threecoins2, threecoins3;
    rl::Handle<rl::GameObject> topstar1, topstar2, topstar3;
    std::vector<rl::Handle<rl::GameObject>> completePanelButtons;

    // ---- working values ----
    std::int32_t trainingCoins = 0;
    std::int32_t previousCoins = 0;
    std::int32_t tottalCoins = 0;  // addressed by name; keep the spelling

    static rl::Handle<LevelRewardCount> instance;
    static void resetStatics();

    rl::Task waitForCoins();
    void showCompletePanelButtons();

    // The star bracket of a run: 3, 2 or 1 stars, 0 for no rating (index outside 0..19, t <= 0).
    static int starsFor(int levelIndex, float seconds);

protected:
    void awake() override;
    void onEnable() override;
    void start() override;

private:
    rl::Task countPhase(rl::TextLabel& label, std::int32_t from, std::int32_t target, double pause);
    void reveal(rl::Animator* animation);
    std::int32_t m_counter = 0;  // the one counter the three phases share
};
