#pragma once
// What a purchase cost, beside the wallet: when the wallet's number drops, its own label reads
// "-500 coins" and counts down to nothing within a moment, ticking, then clears. The wallet label
// itself shows its new value at once; a number that rises (a reward) or a wallet already lower
// when shown (spent elsewhere) shows no count.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/media/sound_source.h"
#include "platform/engine/ui/text_label.h"

class SpendCountdown : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    rl::Handle<rl::TextLabel> wallet;   // the coins label watched
    rl::Handle<rl::TextLabel> count;    // where the count runs down
    rl::Handle<rl::SoundSource> sound;  // ticks as it runs
    float seconds = 0.8f;               // from the full price to nothing, unscaled

    int spent() const { return m_spent; }  // the last drop counted, 0 none yet

protected:
    void onEnable() override;
    void update() override;

private:
    void watchFromNow();
    int m_seen = -1;  // the wallet's last number, -1 not a number
    int m_spent = 0;
    double m_since = 1e9;  // unscaled seconds since the drop
};
