/*
 * Watches a label's text for a falling number and shows the difference as a shrinking count.
 * onEnable() takes the current number as the baseline; update() then compares, restarts the clock
 * on a drop and redraws from the time elapsed.
 */
#include "game/menu/spend_countdown.h"

#include "platform/engine/type_desc.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// The whole non-negative number a label shows, or -1.
int numberOf(const rl::TextLabel* label) {
    if (!label) return -1;
    const std::string& t = label->text;
    int n = -1;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole text must be digits: "1200" gives 1200, while "1,200", "12 coins" and an empty
    // label give -1.
    return error == std::errc() && end == t.data() + t.size() && n >= 0 ? n : -1;
}

}  // namespace

const rl::ClassInfo& SpendCountdown::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<SpendCountdown>("SpendCountdown", &rl::Behaviour::classInfo())
            .field("wallet", &SpendCountdown::wallet)
            .field("count", &SpendCountdown::count)
            .field("sound", &SpendCountdown::sound)
            .field("seconds", &SpendCountdown::seconds)
            .property("spent", [](SpendCountdown& s) { return rl::Value(s.spent()); })
            .build();
    return info;
}

void SpendCountdown::onEnable() { watchFromNow(); }

void SpendCountdown::watchFromNow() {
    m_seen = numberOf(wallet.get());
    // Far past any usual duration, so no old count resumes.
    m_since = 1e9;
    if (rl::TextLabel* c = count.get()) c->text.clear();
}

void SpendCountdown::update() {
    const int now = numberOf(wallet.get());
    if (now >= 0 && m_seen >= 0 && now < m_seen) {
        m_spent = m_seen - now;
        m_since = 0.0;
        if (rl::SoundSource* s = sound.get()) s->play();
    } else {
        m_since += time().unscaledDeltaTime;
    }
    // Unreadable text keeps the last good number, so a drop across it is still noticed.
    if (now >= 0) m_seen = now;
    rl::TextLabel* c = count.get();
    if (!c) return;
    // The lower bound avoids dividing by zero when seconds is 0.
    const double share = 1.0 - m_since / std::max(static_cast<double>(seconds), 1e-3);
    if (share <= 0.0) {
        c->text.clear();
        return;
    }
    // Eased out: the count drops fast at first and settles on the last coins.
    const auto left = static_cast<int>(std::lround(m_spent * share * share));
    c->text = "-" + std::to_string(std::max(left, 1)) + " coins";
}
