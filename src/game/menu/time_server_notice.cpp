/*
 * Derives the notice, the badge and the message each frame from the daily reward's own flags, plus
 * m_asking for a retry in progress. retry() resets those flags and restarts the reward's
 * coroutine; update() ends the wait once the clock is set or the error flag returns.
 */
#include "game/menu/time_server_notice.h"

#include "game/menu/daily_rewards.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text_label.h"

const rl::ClassInfo& TimeServerNotice::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<TimeServerNotice>("TimeServerNotice", &rl::Behaviour::classInfo())
            .field("panelNotice", &TimeServerNotice::panelNotice)
            .field("menuBadge", &TimeServerNotice::menuBadge)
            .field("message", &TimeServerNotice::message)
            .field("retryButton", &TimeServerNotice::retryButton)
            .field("closeButton", &TimeServerNotice::closeButton)
            .op("retry", &TimeServerNotice::retry)
            .build();
    return info;
}

namespace {
DailyRewards* rewardsOf(rl::Engine& engine) { return engine.findObjectOfType<DailyRewards>(); }
}  // namespace

void TimeServerNotice::retry() {
    DailyRewards* r = rewardsOf(engine());
    // Ignores a second press while one attempt is running, so two coroutines do not overlap.
    if (!r || r->isInitialized || m_asking) return;
    // Must be cleared before the wait begins: update() would read the old error as a new failure
    // and drop m_asking at once.
    r->isErrorConnect = false;
    r->connectrionRetries = 0;
    r->errorMessage.clear();
    r->startCoroutine("InitializeDate");
    m_asking = true;
}

void TimeServerNotice::update() {
    const DailyRewards* r = rewardsOf(engine());
    const bool clockSet = r && r->isInitialized;
    const bool failed = r && r->isErrorConnect && !clockSet;
    if (clockSet || failed) m_asking = false;
    // The notice stays up during a retry, with the connecting text, while the badge goes until the
    // attempt fails.
    if (rl::GameObject* notice = panelNotice.get()) notice->setActive(failed || m_asking);
    if (rl::GameObject* badge = menuBadge.get()) badge->setActive(failed);
    if (rl::TextLabel* text = message.get()) text->text = m_asking ? Connecting : Unreachable;
}
