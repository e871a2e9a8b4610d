/*
 * Runs the daily reward panel: it builds one cell per reward day, then keeps the cells, buttons
 * and countdown in step with the claim state held by DailyRewards. Control comes in through two
 * static handler lists, joined while the panel is enabled: the clock's result decides whether the
 * panel opens, and a claimed prize credits coins and fills the pop-up. A clock result that comes
 * before start() has built the row is kept and replayed at its end. After that, update() counts
 * down a day from the last claim and hands over to UpdateUI, whose readyToClaim result stops or
 * resumes the countdown.
 */
#include "game/menu/daily_rewards_interface.h"

#include "game/menu/daily_reward_text.h"
#include "game/menu/daily_rewards.h"
#include "game/menu/main_menu.h"
#include "game/state/saved_keys.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/sound_source.h"
#include "platform/engine/type_desc.h"
#include "platform/store/preference_store.h"

#include <algorithm>
#include <array>
#include <limits>

using rl::services::DateTime;

rl::Handle<DailyRewardsInterface> DailyRewardsInterface::instance = {};

// Clears just the handle; the entries in the two handler lists are taken out by onDisable.
void DailyRewardsInterface::resetStatics() { instance = {}; }

const rl::ClassInfo& DailyRewardsInterface::classInfo() {
    // Built on the first call and shared from then on. The strings are the names by which members
    // are found, so renaming a C++ member must leave its string as it is.
    static const rl::ClassInfo info =
        rl::ClassBuilder<DailyRewardsInterface>("DailyRewardsInterface", &rl::Behaviour::classInfo())
            .field("canvas", &DailyRewardsInterface::canvas)
            .field("dailyRewardPrefab", &DailyRewardsInterface::dailyRewardPrefab)
            .field("panelDebug", &DailyRewardsInterface::panelDebug)
            .field("isDebug", &DailyRewardsInterface::isDebug)
            .field("panelReward", &DailyRewardsInterface::panelReward)
            .field("textReward", &DailyRewardsInterface::textReward)
            .field("imageReward", &DailyRewardsInterface::imageReward)
            .field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward)
            .field("buttonClaimGo", &DailyRewardsInterface::buttonClaimGo)
            .field("buttonClaim", &DailyRewardsInterface::buttonClaim)
            .field("buttonCloseGo", &DailyRewardsInterface::buttonCloseGo)
            .field("buttonClose", &DailyRewardsInterface::buttonClose)
            .field("textTimeDue", &DailyRewardsInterface::textTimeDue)
            .field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
            .field("scrollRect", &DailyRewardsInterface::scrollRect)
            .field("formattedTs", &DailyRewardsInterface::formattedTs)
            .field("readyToClaim", &DailyRewardsInterface::readyToClaim)
            .field("dailyRewardsUI", &DailyRewardsInterface::dailyRewardsUI)
            .staticField("instance", &instance)
            .op("UpdateUI", &DailyRewardsInterface::UpdateUI)
            .op("SnapToReward", &DailyRewardsInterface::SnapToReward)
            .op("OnClaimPrize", &DailyRewardsInterface::OnClaimPrize)
            .op("OnInitialize", &DailyRewardsInterface::OnInitialize)
            .op("OnClaimClick", &DailyRewardsInterface::OnClaimClick)
            .op("OnCloseRewardClick", &DailyRewardsInterface::OnCloseRewardClick)
            .op("OnCloseClick", &DailyRewardsInterface::OnCloseClick)
            .op("OnResetClick", &DailyRewardsInterface::OnResetClick)
            .op("OnAdvanceDayClick", &DailyRewardsInterface::OnAdvanceDayClick)
            .op("OnAdvanceHourClick", &DailyRewardsInterface::OnAdvanceHourClick)
            .resetStatics(&DailyRewardsInterface::resetStatics)
            .build();
    return info;
}

namespace {

// A day in DateTime ticks, the unit utcTicks() counts in, so that update() can add it to a
// difference of two times.
constexpr std::int64_t kDayTicks = 24 * 3600 * DateTime::ticksPerSecond;

void setShown(const rl::Handle<rl::GameObject>& object, bool shown) {
    if (rl::GameObject* o = object.get()) o->setActive(shown);
}

void setText(const rl::Handle<rl::TextLabel>& label, std::string text) {
    if (rl::TextLabel* l = label.get()) l->text = std::move(text);
}

}  // namespace

// Days count from 1 and the table from 0: day 1 reads index 0 (250), day 7 reads index 6 (5000).
// Day 0, a negative day or day 8 gives 0, which OnClaimPrize takes as nothing to credit.
int DailyRewardsInterface::coinsForDay(int day) {
    static constexpr std::array<int, 7> coins = {250, 500, 750, 1000, 1500, 2000, 5000};
    return day >= 1 && day <= static_cast<int>(coins.size()) ? coins[static_cast<std::size_t>(day - 1)] : 0;
}

// Looks the reward up once and keeps a handle to it, not a pointer, so if the handle comes back
// empty the lookup is made again. The member is mutable because this const method fills it.
DailyRewards& DailyRewardsInterface::rewards() const {
    if (DailyRewards* found = m_rewards.get()) return *found;
    DailyRewards& found = DailyRewards::instance(engine());
    m_rewards = &found;
    return found;
}

void DailyRewardsInterface::playMenuClick() const {
    if (MainMenu* menu = MainMenu::instance.get()) menu->playClick();
}

// Does nothing without a menu or with an empty panel list; the emptiness check must come before
// the list is indexed.
void DailyRewardsInterface::showMenuMainPanel() const {
    MainMenu* menu = MainMenu::instance.get();
    if (menu && !menu->allPanels.empty()) setShown(menu->allPanels[MainMenu::MainPanel], true);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void DailyRewardsInterface::awake() {
    instance = this;
    // The panel starts hidden; OnInitialize decides whether it opens, once the clock is known.
    setShown(canvas, false);
}

void DailyRewardsInterface::onEnable() {
    // The handlers hold a handle and check it on each call. HandlerList::call walks a copy of its
    // list, so a handler removed during a call can still run once, and a captured raw pointer
    // could then point to a destroyed panel.
    rl::Handle<DailyRewardsInterface> self(this);
    DailyRewards::onClaimPrize.add(this, [self](std::int32_t day) {
        if (DailyRewardsInterface* p = self.get()) p->OnClaimPrize(day);
    });
    DailyRewardsCore::onInitialize.add(this, [self](bool error, const std::string& message) {
        if (DailyRewardsInterface* p = self.get()) p->OnInitialize(error, message);
    });
}

// Must mirror onEnable, with the same owner. An entry left behind would be joined by a second one
// at the next enable, and each claim would then credit its coins twice.
void DailyRewardsInterface::onDisable() {
    DailyRewards::onClaimPrize.remove(this);
    DailyRewardsCore::onInitialize.remove(this);
}

void DailyRewardsInterface::start() {
    DailyRewards& r = rewards();
    rl::GameObject* group = dailyRewardsGroup.get();
    if (!dailyRewardPrefab) {
        rl::Log::error("Daily reward: the panel has no day-cell template; the row stays empty");
    } else {
        // Days run from 1 to the number of rewards and cells are appended in that order, so
        // dailyRewardsUI[i] holds day i + 1. SnapToReward relies on this.
        for (int day = 1; day <= static_cast<int>(r.rewards.size()); ++day) {
            rl::GameObject& cellObject = engine().instantiate(
                dailyRewardPrefab, group ? group->position() : rl::Vec3(0.0f), rl::identityRotation(), group);
            cellObject.setLocalScale(rl::Vec3(1.0f));
            auto* cell = cellObject.getComponentInChildren<DailyRewardUI>();
            if (!cell) {
                rl::Log::error("Daily reward: the day-cell template '" + dailyRewardPrefab.name +
                               "' has no DailyRewardUI");
                // All cells come from the same template, so the following days would fail in the
                // same way; stopping here logs the error once.
                break;
            }
            cell->day = day;
            cell->reward = r.GetReward(day);
            cell->Initialize();
            dailyRewardsUI.emplace_back(cell);
        }
    }
    if (ScrollRect* scroll = scrollRect.get()) scroll->refreshLayout();

    setShown(panelDebug, isDebug);
    setShown(buttonCloseGo, false);
    rl::Handle<DailyRewardsInterface> self(this);
    // Wires a button to a member function through a handle, so a click after the panel is gone
    // does nothing. A button not set in the scene is skipped.
    auto bind = [&self](const rl::Handle<rl::Button>& button, void (DailyRewardsInterface::*action)()) {
        if (rl::Button* b = button.get())
            b->onClick([self, action] {
                if (DailyRewardsInterface* p = self.get()) (p->*action)();
            });
    };
    bind(buttonClaim, &DailyRewardsInterface::OnClaimClick);
    bind(buttonCloseReward, &DailyRewardsInterface::OnCloseRewardClick);
    bind(buttonClose, &DailyRewardsInterface::OnCloseClick);

    // Must be set before the replay below, or OnInitialize would store the result again instead of
    // handling it.
    m_rowBuilt = true;
    if (m_initializeBeforeStart) {
        // Copies the pair out first, because reset() destroys the stored one.
        const auto [error, message] = *m_initializeBeforeStart;
        m_initializeBeforeStart.reset();
        OnInitialize(error, message);
    }
}

// The countdown runs from the first frame, so before the clock is set it compares two unset times:
// a full day, which reads 00:00:00.
void DailyRewardsInterface::update() {
    if (readyToClaim) return;
    const DailyRewards& r = rewards();
    // Time left until a day after the last claim. A claim made 37 seconds ago leaves 86400 - 37 =
    // 86363 seconds, shown as 23:59:23.
    const std::int64_t left = r.lastRewardTime.utcTicks() - r.now.utcTicks() + kDayTicks;
    if (left <= 0) {
        // UpdateUI overwrites this with what it finds: if no cell can be claimed it goes back to
        // false and the countdown check runs again next frame. Returning here keeps a zero or
        // negative time out of the text.
        readyToClaim = true;
        UpdateUI();
        SnapToReward();
        return;
    }
    formattedTs = game::countdownText(left);
    setText(textTimeDue, "Remaining time  :  " + formattedTs + " ");
}

// ---------------------------------------------------------------------------------------------
// The row

void DailyRewardsInterface::UpdateUI() {
    DailyRewards& r = rewards();
    // Comes first, so that the two values read below are those the check leaves behind.
    r.CheckRewards();
    const int last = r.lastReward;
    const int available = r.availableReward;
    bool claimable = false;
    for (const auto& handle : dailyRewardsUI) {
        DailyRewardUI* cell = handle.get();
        if (!cell) continue;
        using State = DailyRewardUI::DailyRewardState;
        // The available day is tested first because it also lies above the last claimed one. With
        // last = 2 and available = 3, days 1 and 2 are claimed, day 3 is available and day 4
        // onwards is not yet available. With available = 0 no cell matches, since days start at 1,
        // and the close button is shown.
        cell->state = cell->day == available ? State::UNCLAIMED_AVAILABLE
                      : cell->day > last     ? State::UNCLAIMED_UNAVAILABLE
                                             : State::CLAIMED;
        cell->Refresh();
        claimable = claimable || cell->day == available;
    }
    setShown(buttonClaimGo, claimable);
    setShown(buttonCloseGo, !claimable);
    if (claimable) {
        SnapToReward();
        setText(textTimeDue, "You can claim your reward!");
    }
    // While true, update() leaves the ready text alone; once false, it writes the countdown over
    // it on the next frame.
    readyToClaim = claimable;
}

void DailyRewardsInterface::SnapToReward() {
    ScrollRect* scroll = scrollRect.get();
    if (scroll) scroll->refreshLayout();
    if (!scroll || dailyRewardsUI.empty()) return;
    const int last = rewards().lastReward;
    // The last claimed day, counted from 1, is also the zero-based index of the next day's cell:
    // last = 2 gives index 2, day 3. A negative value goes to the first cell, and once all seven
    // of seven days are claimed, index 7 is cut to 6.
    std::size_t index = last < 0 ? 0 : static_cast<std::size_t>(last);
    if (index >= dailyRewardsUI.size()) index = dailyRewardsUI.size() - 1;
    DailyRewardUI* cell = dailyRewardsUI[index].get();
    rl::GameObject* row = cell ? cell->gameObject().parent() : nullptr;
    if (!row || row->children().empty()) return;
    const auto& siblings = row->children();
    const auto at = std::find(siblings.begin(), siblings.end(), &cell->gameObject());
    const auto sibling = static_cast<float>(at - siblings.begin());
    // The cell's place among the row's children as a fraction of their count: the third of seven
    // gives 2 / 7, about 0.29, and the last 6 / 7, about 0.86.
    scroll->setHorizontalNormalizedPosition(sibling / static_cast<float>(siblings.size()));
}

// ---------------------------------------------------------------------------------------------
// Handlers

void DailyRewardsInterface::OnClaimPrize(int day) {
    setShown(panelReward, true);
    const Reward reward = rewards().GetReward(day);
    if (rl::Image* image = imageReward.get()) image->sprite = reward.sprite;

    const int coins = coinsForDay(day);
    if (coins > 0) {
        rl::PreferenceStore& prefs = engine().prefs();
        // Added in 64 bits and capped before saving, because the stored value is a 32-bit int:
        // 2,147,483,000 + 5000 would overflow, and is saved as 2,147,483,647.
        const std::int64_t total = std::int64_t{prefs.getInt(game::keys::TotalScore)} + coins;
        prefs.setInt(game::keys::TotalScore, static_cast<std::int32_t>(std::min<std::int64_t>(
                                                 total, std::numeric_limits<std::int32_t>::max())));
    }
    if (reward.reward >= 1)
        setText(textReward, "Coins Rewarded  : " + std::to_string(reward.reward));
    else  // an uncounted prize: the pop-up says what the claim paid
        setText(textReward, "Coins Rewarded  :  " + std::to_string(coins));
}

void DailyRewardsInterface::OnInitialize(bool error, std::string errorMessage) {
    // The device clock can report before start() has run; the result waits in
    // m_initializeBeforeStart, since UpdateUI would find no cells yet.
    if (!m_rowBuilt) {
        m_initializeBeforeStart.emplace(error, std::move(errorMessage));
        return;
    }
    if (error) return;  // the clock logged why; without a clock there is nothing to offer
    const DailyRewards& r = rewards();
    setShown(canvas, r.keepOpen || r.availableReward > 0);
    UpdateUI();
    SnapToReward();
}

// ---------------------------------------------------------------------------------------------
// Buttons

void DailyRewardsInterface::OnClaimClick() {
    // The claim comes before UpdateUI, so that the cells and buttons are drawn from the state
    // after it.
    rewards().ClaimPrize();
    readyToClaim = false;
    UpdateUI();
    if (MainMenu* menu = MainMenu::instance.get()) {
        menu->playClick();
        rl::GameObject* claim = menu->audioClickClaimReward.get();
        if (auto* sound = claim ? claim->getComponent<rl::SoundSource>() : nullptr) sound->play();
    }
}

void DailyRewardsInterface::OnCloseRewardClick() {
    setShown(panelReward, false);
    // Closing the pop-up closes the whole panel too, unless keepOpen is set.
    setShown(canvas, rewards().keepOpen);
    showMenuMainPanel();
    playMenuClick();
}

void DailyRewardsInterface::OnCloseClick() {
    setShown(canvas, false);
    showMenuMainPanel();
    playMenuClick();
}

void DailyRewardsInterface::OnResetClick() {
    DailyRewards& r = rewards();
    r.Reset();
    // With the earliest possible time as the last claim, the countdown in update() is already
    // over.
    r.lastRewardTime = DateTime::minValue();
    readyToClaim = false;
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceDayClick() {
    DailyRewards& r = rewards();
    // Moves the game's clock through setNow, so it runs on from the new time. A day's jump uses up
    // the full wait after a claim, while the hour button takes 24 presses.
    r.setNow(r.now.plusSeconds(24.0 * 3600.0));
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    DailyRewards& r = rewards();
    r.setNow(r.now.plusSeconds(3600.0));
    UpdateUI();
}
