/*
 * Runs the game's banners, interstitials and videos on two ad networks and routes the rewards they
 * report. Two static tables tie a placement or number to the fields that hold its ad, and the
 * named methods go through shared helpers that look their row up there. An ad must be created by
 * its init method before it can be shown. Network events come back through handlers that reload
 * interstitials and the rewarded video, and rewards from both networks end in routeReward, which
 * reads flags kept by the menu and level classes.
 */
#include "game/ads/all_ads_functions.h"

#include "game/ads/ad_object_desc.h"
#include "game/level/game_manager.h"
#include "game/level/player_game_play.h"
#include "game/level/vehicle_spawner.h"
#include "game/menu/main_menu.h"
#include "game/state/game_rules.h"
#include "game/state/saved_keys.h"
#include "platform/ads/primary_ad_network.h"
#include "platform/ads/secondary_ad_network.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/store/preference_store.h"
#include "platform/store/store_transaction.h"
#include "platform/vehicle/vehicle_controller.h"

#include <stdexcept>

rl::Handle<AllAdsFunctions> AllAdsFunctions::_instance = {};
// Read when a banner is created, so changing it moves no banner that already exists; the placement
// has to be initialised again to follow the new value.
bool AllAdsFunctions::BannerAtLeft = false;
bool AllAdsFunctions::s_videoHandlersAttached = false;

using rl::ads::AdPosition;
using rl::ads::AdSize;

// One row per banner placement: its field, its request field, its size and where it sits while
// `BannerAtLeft` is set (otherwise every placement sits at the top-right corner).
struct AllAdsFunctions::BannerSlot {
    // The same string names the field in the class table, in the error for a banner that was never
    // created and in the lookup of `creations`, so the three must stay equal.
    const char* field;
    // A pointer to member rather than to an object: the row is static, and the facade it applies
    // to is chosen at the point of use with `this->*`.
    std::shared_ptr<rl::ads::BannerView> AllAdsFunctions::*view;
    rl::ads::AdRequest AllAdsFunctions::*request;
    AdSize size;
    AdPosition atLeft;
};

// One row per interstitial 1 to 5: its field, its show-on-load flag, its named closed handler and reload.
struct AllAdsFunctions::InterstitialSlot {
    const char* field;
    std::shared_ptr<rl::ads::Interstitial> AllAdsFunctions::*ad;
    // Set by a show that found nothing loaded, and cleared by the load that serves it or by a
    // cancel.
    bool AllAdsFunctions::*showOnLoad;
    // Points at the named method, so the network's event and the operation of that name in the
    // class table run the same code.
    void (AllAdsFunctions::*closed)();
    void (AllAdsFunctions::*reload)();
};

namespace {

constexpr AdSize kSquare{200, 200};  // the custom square the two "native" placements use

// The values index both the rows in bannerSlot and the creation counters, so a new placement goes
// before PlacementCount with its row in the same position. The names do not match the fields they
// lead to: Normal1 is 2, and row 2 holds bannerViewRectanglePause.
enum Placement {
    Big1,
    Big2,
    Normal1,
    Normal2,
    Native1,
    Native2,
    Rectangle1,
    Rectangle2,
    CustomRight,
    PlacementCount
};
// The helpers number interstitials from 1 while the arrays start at 0, so number 5 uses index 4.
constexpr int InterstitialCount = 5;
constexpr const char* RewardedPlacement = "rewardedVideo";  // the secondary network's placement that pays
constexpr std::int32_t RewardCoins = 250;                   // a rewarded video asked for in the menu

// Creations this process, for the scenario runner's `ads.created.FIELD`.
std::array<int, PlacementCount> bannerCreations{};
std::array<int, InterstitialCount> interstitialCreations{};
// Counts requests rather than objects: the automatic reload after the video closes adds one as
// well.
int videoRequests = 0;

}  // namespace

const AllAdsFunctions::BannerSlot& AllAdsFunctions::bannerSlot(int placement) {
    using A = AllAdsFunctions;
    // The rows stand in the order of the Placement values. Too many rows fail to compile, but a
    // missing one does not: the last row would then be left with null members.
    static const std::array<BannerSlot, PlacementCount> slots{{
        {"bannerView", &A::bannerView, &A::request, rl::ads::kFullBanner, AdPosition::TopRight},
        {"bannerViewRectangle", &A::bannerViewRectangle, &A::requestRectangle, rl::ads::kFullBanner,
         AdPosition::Bottom},
        {"bannerViewRectanglePause", &A::bannerViewRectanglePause, &A::requestRectanglePause,
         rl::ads::kStandardBanner, AdPosition::Top},
        {"bannerViewRectangleQuit", &A::bannerViewRectangleQuit, &A::requestRectangleQuit,
         rl::ads::kStandardBanner, AdPosition::Bottom},
        {"bannerViewRectangleWinLose", &A::bannerViewRectangleWinLose, &A::requestRectangleWinLose, kSquare,
         AdPosition::Top},
        {"bannerNative", &A::bannerNative, &A::requestNative, kSquare, AdPosition::BottomLeft},
        {"bannerNativeExtra", &A::bannerNativeExtra, &A::requestNativeExtra, rl::ads::kMediumRectangle,
         AdPosition::BottomLeft},
        {"bannerSmartCustom", &A::bannerSmartCustom, &A::requestSmartCustom, rl::ads::kMediumRectangle,
         AdPosition::TopLeft},
        {"bannerSmartCustomRight", &A::bannerSmartCustomRight, &A::requestSmartCustomRight,
         rl::ads::kFullBanner, AdPosition::BottomRight},
    }};
    return slots.at(static_cast<std::size_t>(placement));
}

const AllAdsFunctions::InterstitialSlot& AllAdsFunctions::interstitialSlot(int number) {
    using A = AllAdsFunctions;
    static const std::array<InterstitialSlot, InterstitialCount> slots{{
        {"interstitial", &A::interstitial, &A::showAdmobInsterstitial, &A::admobClosed,
         &A::requestInterstitial},
        {"interstitialExtra", &A::interstitialExtra, &A::showAdmobInsterstitialExtra, &A::admobClosedExtra,
         &A::requestInterstitialExtra},
        {"interstitialExtra1", &A::interstitialExtra1, &A::showAdmobInsterstitialExtra1,
         &A::admobClosedExtra1, &A::requestInterstitialExtra1},
        {"interstitialExtra2", &A::interstitialExtra2, &A::showAdmobInsterstitialExtra2,
         &A::admobClosedExtra2, &A::requestInterstitialExtra2},
        {"interstitialExtra3", &A::interstitialExtra3, &A::showAdmobInsterstitialExtra3,
         &A::admobClosedExtra3, &A::requestInterstitialExtra3},
    }};
    // Number 1 reads row 0. Number 0 gives -1, which wraps to the largest size_t, so `at` throws
    // std::out_of_range for it just as it does for 6.
    return slots.at(static_cast<std::size_t>(number - 1));
}

// Puts the facade's process-wide state back to its starting values; the class table registers it
// for that. The reward flags belong to MainMenu, GameManager and PlayerGamePlay and are not
// touched here.
void AllAdsFunctions::resetStatics() {
    _instance = {};
    BannerAtLeft = false;
    s_videoHandlersAttached = false;
    bannerCreations.fill(0);
    interstitialCreations.fill(0);
    videoRequests = 0;
}

// Looks the field name up among the banners, then the interstitials, then the rewarded video. A
// known field that was never created gives 0, while an unknown name gives nullopt, so a caller can
// tell a misspelt name from an unused ad.
std::optional<int> AllAdsFunctions::creations(std::string_view field) {
    for (int p = 0; p < PlacementCount; ++p)
        if (field == bannerSlot(p).field) return bannerCreations[static_cast<std::size_t>(p)];
    for (int n = 1; n <= InterstitialCount; ++n)
        if (field == interstitialSlot(n).field) return interstitialCreations[static_cast<std::size_t>(n - 1)];
    if (field == "rewardBasedVideo") return videoRequests;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// The one facade

AllAdsFunctions& AllAdsFunctions::Instance(rl::Engine& engine) {
    // Covers a caller that arrives before the facade's own awake has run. The facade found here is
    // recorded and kept across scene loads at once; when its awake comes, it finds itself in
    // `_instance` and goes on as the one in charge.
    if (!_instance) {
        AllAdsFunctions* found = engine.findObjectOfType<AllAdsFunctions>();
        if (!found) throw std::runtime_error("AllAdsFunctions.Instance: no ad facade in the loaded scenes");
        _instance = found;
        engine.dontDestroyOnLoad(found->gameObject());
    }
    return *_instance;
}

void AllAdsFunctions::awake() {
    // Subscribing comes before the check for a second facade, which is why the duplicate's branch
    // below has to unsubscribe again. Without a secondary network the facade still takes its place
    // and just receives none of that network's events.
    if (auto* network = engine().service<rl::ads::SecondaryAdNetwork>()) {
        network->addListener(*this);
        // Remembered so that removal goes to the very network that was joined, without asking the
        // engine for the service again during teardown.
        m_listeningTo = network;
    }
    if (!_instance) {
        _instance = this;
        engine().dontDestroyOnLoad(gameObject());
    } else if (_instance.get() != this) {
        // A facade that came with a later scene load: the first one stays. This one hears nothing
        // from now on, not even events already on their way.
        stopListening();
        engine().destroy(gameObject());
    }
}

void AllAdsFunctions::onDestroy() {
    stopListening();
    // These callbacks capture `this`, so they are cut before the object goes away; an ad or the
    // network's shared video can live longer than the facade.
    for (auto& c : m_interstitialClosed) c.disconnect();
    for (auto& c : m_interstitialLoaded) c.disconnect();
    for (auto& c : m_videoHandlers) c.disconnect();
}

// A dying process runs no destruction hook, but the network must still forget this listener.
AllAdsFunctions::~AllAdsFunctions() { stopListening(); }

// May be called repeatedly: the pointer is cleared after the first removal, so awake, onDestroy
// and the destructor can each call it in turn, and it does nothing when no network was joined.
void AllAdsFunctions::stopListening() {
    if (m_listeningTo) m_listeningTo->removeListener(*this);
    m_listeningTo = nullptr;
}

// Asks the engine afresh on each call and throws when the service is absent. Calls made inside
// `guarded` turn that into a log entry; the init methods and RequestRewardBasedVideo let it reach
// their caller.
rl::ads::PrimaryAdNetwork& AllAdsFunctions::primary() const {
    auto* network = engine().service<rl::ads::PrimaryAdNetwork>();
    if (!network) throw std::runtime_error("the primary ad network is not available");
    return *network;
}

rl::ads::SecondaryAdNetwork& AllAdsFunctions::secondary() const {
    auto* network = engine().service<rl::ads::SecondaryAdNetwork>();
    if (!network) throw std::runtime_error("the secondary ad network is not available");
    return *network;
}

// Runs a show request and logs whatever it throws under this object's name, so a failed ad never
// interrupts the game flow that asked for it. The caller gets no result: a normal return does not
// mean that an ad appeared.
template <class F>
void AllAdsFunctions::guarded(F&& show) {
    try {
        show();
    } catch (const std::exception& e) {
        rl::Log::exception(e.what(), gameObject().name());
    } catch (...) {
        rl::Log::exception("unknown failure", gameObject().name());
    }
}

// ---------------------------------------------------------------------------------------------
// Banner placements

void AllAdsFunctions::createBanner(int placement, const std::string& admobID) {
    // The new banner is loaded and hidden straight away, so nothing is meant to be seen until
    // showBanner is called. Position is settled here: with BannerAtLeft set, Normal1 goes to the
    // top; without it, to the top right.
    const BannerSlot& slot = bannerSlot(placement);
    const AdPosition position = BannerAtLeft ? slot.atLeft : AdPosition::TopRight;
    // An earlier view in the field is dropped, not destroyed: the network keeps what it shows.
    auto& view = this->*slot.view;
    view = primary().createBanner(admobID, slot.size, position);
    // Counted after the network has returned the view, so a creation that throws is not counted.
    ++bannerCreations[static_cast<std::size_t>(placement)];
    this->*slot.request = createAdRequest();
    view->load(this->*slot.request);
    view->hide();
}

// Showing a placement that was never initialised throws inside the guard and so ends as a log
// entry, unlike hideBanner, where the same mistake reaches the caller.
void AllAdsFunctions::showBanner(int placement) {
    guarded([&] {
        const BannerSlot& slot = bannerSlot(placement);
        auto& view = this->*slot.view;
        if (!view) throw std::runtime_error(std::string(slot.field) + " was never created");
        view->show();
    });
}

// Not guarded: the exception for a banner that was never created goes to the caller. A sequence
// that hides several banners therefore stops at the first missing one, and the steps after it do
// not run.
void AllAdsFunctions::hideBanner(int placement) {
    const BannerSlot& slot = bannerSlot(placement);
    auto& view = this->*slot.view;
    if (!view) throw std::runtime_error(std::string(slot.field) + " was never created");
    view->hide();
}

// These must run before the matching show and hide methods. Calling one again replaces the view in
// the field with a new one, which starts out hidden, and from then on show and hide act on the new
// view.
void AllAdsFunctions::initAdmobBannerBig1(std::string admobID) { createBanner(Big1, admobID); }
void AllAdsFunctions::initAdmobBannerBig2(std::string admobID) { createBanner(Big2, admobID); }
void AllAdsFunctions::initAdmobBannerNormal1(std::string admobID) { createBanner(Normal1, admobID); }
void AllAdsFunctions::initAdmobBannerNormal2(std::string admobID) { createBanner(Normal2, admobID); }
void AllAdsFunctions::initAdmobNative1(std::string admobID) { createBanner(Native1, admobID); }
void AllAdsFunctions::initAdmobNative2(std::string admobID) { createBanner(Native2, admobID); }
void AllAdsFunctions::initAdmobRectangle1(std::string admobID) { createBanner(Rectangle1, admobID); }
void AllAdsFunctions::initAdmobRectangle2(std::string admobID) { createBanner(Rectangle2, admobID); }
void AllAdsFunctions::initAdmobBannerCustomRight(std::string admobID) { createBanner(CustomRight, admobID); }

void AllAdsFunctions::showBigBanner1() { showBanner(Big1); }
void AllAdsFunctions::showBigBanner2() { showBanner(Big2); }
void AllAdsFunctions::showNormalBanner1() { showBanner(Normal1); }
void AllAdsFunctions::showNormalBanner2() { showBanner(Normal2); }
void AllAdsFunctions::showAdmobNative1() { showBanner(Native1); }
void AllAdsFunctions::showAdmobNative2() { showBanner(Native2); }
void AllAdsFunctions::showRectangle1() { showBanner(Rectangle1); }
void AllAdsFunctions::showRectangle2() { showBanner(Rectangle2); }
void AllAdsFunctions::showbaraBannerRight() { showBanner(CustomRight); }

void AllAdsFunctions::hideBigBanner1() { hideBanner(Big1); }
void AllAdsFunctions::hideBigBanner2() { hideBanner(Big2); }
void AllAdsFunctions::hideNormalBanner1() { hideBanner(Normal1); }
void AllAdsFunctions::hideNormalBanner2() { hideBanner(Normal2); }
void AllAdsFunctions::hideAdmobNative1() { hideBanner(Native1); }
void AllAdsFunctions::hideAdmobNative2() { hideBanner(Native2); }
void AllAdsFunctions::hideRectangle1() { hideBanner(Rectangle1); }
void AllAdsFunctions::hideRectangle2() { hideBanner(Rectangle2); }
void AllAdsFunctions::hidebaraBannerRight() { hideBanner(CustomRight); }

// ---------------------------------------------------------------------------------------------
// Interstitials

void AllAdsFunctions::createInterstitial(int number, const std::string& interstitialID) {
    // Sets up a cycle that keeps one interstitial in stock: closing it runs the row's named closed
    // handler, that calls the row's reload, and the reload loads the same object again. The
    // handlers therefore stay attached from one showing to the next.
    const InterstitialSlot& slot = interstitialSlot(number);
    const auto index = static_cast<std::size_t>(number - 1);
    auto& ad = this->*slot.ad;
    ad = primary().createInterstitial(interstitialID);
    ++interstitialCreations[index];
    ad->load(createAdRequest());
    // The tokens replace those of an earlier interstitial in the field, which is dropped.
    m_interstitialClosed[index] = ad->onClosed([this, closed = slot.closed] { (this->*closed)(); });
    // Captures the number, not the ad, so the handler looks up the field and its show-on-load flag
    // at the time the load completes.
    m_interstitialLoaded[index] = ad->onLoaded([this, number] { interstitialLoaded(number); });
}

// Loads again into the existing object, which keeps its unit and its handlers; only
// createInterstitial makes a new one. It throws when there is none, and outside showInterstitial
// nothing here catches that.
void AllAdsFunctions::reloadInterstitial(int number) {
    const InterstitialSlot& slot = interstitialSlot(number);
    auto& ad = this->*slot.ad;
    if (!ad) throw std::runtime_error(std::string(slot.field) + " was never created");
    ad->load(createAdRequest());
}

// A completed load is shown only if a show request is waiting for it; the first load after
// creation and the reload after closing normally just sit ready.
void AllAdsFunctions::interstitialLoaded(int number) {
    const InterstitialSlot& slot = interstitialSlot(number);
    if (!(this->*slot.showOnLoad)) return;
    // Cleared before the show, so one waiting request leads to one showing and the reload that
    // follows on closing is not shown by itself.
    this->*slot.showOnLoad = false;
    (this->*slot.ad)->show();
}

// Goes through the row's named reload method, which leads back to reloadInterstitial with the same
// number, so the next ad is already loading when the player returns.
void AllAdsFunctions::interstitialClosed(int number) {
    rl::Log::info("interstitial closed.");
    (this->*interstitialSlot(number).reload)();
}

// Shows the ad at once if it is loaded. Otherwise it raises the show-on-load flag and then starts
// a load, in that order, so that even a load completing immediately finds the flag. Asking twice
// while waiting still gives one showing, since the flag does not count requests.
void AllAdsFunctions::showInterstitial(int number) {
    guarded([&] {
        const InterstitialSlot& slot = interstitialSlot(number);
        auto& ad = this->*slot.ad;
        if (!ad) throw std::runtime_error(std::string(slot.field) + " was never created");
        if (ad->isLoaded()) {
            ad->show();
            return;
        }
        // Served by the next completed load, whenever that comes.
        this->*slot.showOnLoad = true;
        (this->*slot.reload)();
    });
}

// Withdraws a waiting show request and nothing more: a load under way carries on and its ad stays
// in stock, and an interstitial already on screen is not closed. It needs no created ad, as it
// touches only the flag.
void AllAdsFunctions::cancelInterstitial(int number) { this->*interstitialSlot(number).showOnLoad = false; }

// Creation also starts the first load, so calling this well ahead of the matching show gives the
// ad time to arrive. A second call replaces the object and its handlers but leaves a waiting
// show-on-load flag as it is.
void AllAdsFunctions::initAdmobInterstitial1(std::string interstitialID) {
    createInterstitial(1, interstitialID);
}
void AllAdsFunctions::initAdmobInterstitial2(std::string interstitialID) {
    createInterstitial(2, interstitialID);
}
void AllAdsFunctions::initAdmobInterstitial3(std::string interstitialID) {
    createInterstitial(3, interstitialID);
}
void AllAdsFunctions::initAdmobInterstitial4(std::string interstitialID) {
    createInterstitial(4, interstitialID);
}
void AllAdsFunctions::initAdmobInterstitial5(std::string interstitialID) {
    createInterstitial(5, interstitialID);
}

void AllAdsFunctions::ShowInterstitail1() { showInterstitial(1); }
void AllAdsFunctions::ShowInterstitail2() { showInterstitial(2); }
void AllAdsFunctions::ShowInterstitail3() { showInterstitial(3); }
void AllAdsFunctions::ShowInterstitail4() { showInterstitial(4); }
void AllAdsFunctions::ShowInterstitail5() { showInterstitial(5); }

// The digits here are not those of the show methods: HideAdmobInterstitial1 withdraws number 3,
// which ShowInterstitail3 asks for, while number 1 is withdrawn by the method without a digit.
void AllAdsFunctions::HideAdmobInterstitial() { cancelInterstitial(1); }
void AllAdsFunctions::HideAdmobInterstitialExtra() { cancelInterstitial(2); }
void AllAdsFunctions::HideAdmobInterstitial1() { cancelInterstitial(3); }
void AllAdsFunctions::HideAdmobInterstitial2() { cancelInterstitial(4); }
void AllAdsFunctions::HideAdmobInterstitial3() { cancelInterstitial(5); }

// The same shift applies to the reloads and the closed handlers: Extra is number 2, and Extra1 to
// Extra3 are numbers 3 to 5, following the field names in the slot table.
void AllAdsFunctions::requestInterstitial() { reloadInterstitial(1); }
void AllAdsFunctions::requestInterstitialExtra() { reloadInterstitial(2); }
void AllAdsFunctions::requestInterstitialExtra1() { reloadInterstitial(3); }
void AllAdsFunctions::requestInterstitialExtra2() { reloadInterstitial(4); }
void AllAdsFunctions::requestInterstitialExtra3() { reloadInterstitial(5); }

void AllAdsFunctions::admobClosed() { interstitialClosed(1); }
void AllAdsFunctions::admobClosedExtra() { interstitialClosed(2); }
void AllAdsFunctions::admobClosedExtra1() { interstitialClosed(3); }
void AllAdsFunctions::admobClosedExtra2() { interstitialClosed(4); }
void AllAdsFunctions::admobClosedExtra3() { interstitialClosed(5); }

// ---------------------------------------------------------------------------------------------
// Combined shows

void AllAdsFunctions::showVidAdMobInterstital() {
    // The secondary network's video has priority, and interstitial 1 stands in when it is not
    // ready. That fallback may appear later than the call, because an interstitial not yet loaded
    // is shown when its load completes. It has a guard of its own, so its failure is logged there
    // and not a second time here.
    guarded([&] {
        if (secondary().isReady())
            secondary().show();
        else
            ShowInterstitail1();
    });
}

void AllAdsFunctions::showVidInterstital() {
    // Takes the same two steps in the same order: the secondary network first, then interstitial
    // 1.
    guarded([&] {
        if (secondary().isReady())
            secondary().show();
        else
            ShowInterstitail1();
    });
}

void AllAdsFunctions::showAdMobVidInterstital() {
    // Puts the primary network's rewarded video between the other two choices.
    // RequestRewardBasedVideo must have run before, since `video` throws otherwise; if the
    // secondary network is ready, that question is not reached.
    guarded([&] {
        if (secondary().isReady())
            secondary().show();
        else if (video().isLoaded())
            video().show();
        else
            ShowInterstitail1();
    });
}

// ---------------------------------------------------------------------------------------------
// Rewarded video

rl::ads::RewardBasedVideo& AllAdsFunctions::video() {
    // The pointer is set by RequestRewardBasedVideo and refers to an object the network holds, so
    // there is nothing to release here.
    if (!rewardBasedVideo) throw std::runtime_error("rewardBasedVideo was never requested");
    return *rewardBasedVideo;
}

void AllAdsFunctions::RequestRewardBasedVideo(std::string rewardedID) {
    // Kept for the reloads that come without an ID from outside, after a close and from
    // ShowAdMobVideo. The parameter is a copy, so passing this same field in is harmless.
    rewardedVideoID = rewardedID;
    rewardBasedVideo = &primary().rewardBasedVideo();
    ++videoRequests;
    // The network's video is one shared object: each handler is attached once for the process,
    // however often it is reloaded.
    if (!s_videoHandlersAttached) {
        s_videoHandlersAttached = true;
        rl::ads::RewardBasedVideo& v = *rewardBasedVideo;
        m_videoHandlers[0] = v.onLoaded([this] { HandleRewardBasedVideoLoaded(); });
        m_videoHandlers[1] =
            v.onFailedToLoad([this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
        m_videoHandlers[2] = v.onOpened([this] { HandleRewardBasedVideoOpened(); });
        m_videoHandlers[3] = v.onStarted([this] { HandleRewardBasedVideoStarted(); });
        // The network's reward details are ignored: what the player gets depends on the flag
        // routeReward finds set.
        m_videoHandlers[4] =
            v.onRewarded([this](const rl::ads::Reward&) { HandleRewardBasedVideoRewarded(); });
        m_videoHandlers[5] = v.onClosed([this] { HandleRewardBasedVideoClosed(); });
    }
    // Loading comes after the handlers are attached, so they also hear the events of the first
    // load.
    rewardBasedVideo->load(createAdRequest(), rewardedID);
}

void AllAdsFunctions::ShowRewardedVidADS() {
    // A video still loading is passed over without a word or a new request; one never requested is
    // logged by the guard.
    guarded([&] {
        if (video().isLoaded()) video().show();
    });
}

void AllAdsFunctions::ShowAdMobVideo() {
    // Either shows or reloads, not both: when nothing is loaded this call starts a load and the
    // player has to ask again. It is unguarded, so a video that was never requested throws to the
    // caller.
    if (video().isLoaded())
        video().show();
    else
        RequestRewardBasedVideo(rewardedVideoID);
}

void AllAdsFunctions::HandleRewardBasedVideoLoaded() {
    rl::Log::info("HandleRewardBasedVideoLoaded event received.");
}

void AllAdsFunctions::HandleRewardBasedVideoFailedToLoad(std::string message) {
    rl::Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AllAdsFunctions::HandleRewardBasedVideoOpened() {
    rl::Log::info("HandleRewardBasedVideoOpened event received");
}

void AllAdsFunctions::HandleRewardBasedVideoStarted() {
    rl::Log::info("HandleRewardBasedVideoStarted event received");
}

void AllAdsFunctions::HandleRewardBasedVideoClosed() {
    rl::Log::info("HandleRewardBasedVideoClosed event received");
    // A shown video is used up, so the next one is requested as soon as this one closes, with the
    // remembered ID.
    RequestRewardBasedVideo(rewardedVideoID);
}

// Flushes the preferences first and routes the reward after. The menu payout does not depend on
// this flush, as it commits a transaction of its own.
void AllAdsFunctions::HandleRewardBasedVideoRewarded() {
    engine().prefs().flush();
    routeReward();
}

// These events change nothing in the game; the secondary network matters here only when a show
// finishes.
void AllAdsFunctions::OnVidAdsReady(std::string) {}
void AllAdsFunctions::OnVidAdsDidError(std::string) {}
void AllAdsFunctions::OnVidAdsDidStart(std::string) {}

void AllAdsFunctions::OnVidAdsDidFinish(std::string placementName, rl::ads::ShowResult result) {
    // Both conditions must hold: a skipped or failed rewarded video pays nothing, and neither does
    // a finished video from another placement.
    if (result == rl::ads::ShowResult::Finished && placementName == RewardedPlacement) routeReward();
}

// The first benefit whose flag is set is paid, and only its flag is cleared: a second pending
// benefit waits for the next reward.
void AllAdsFunctions::routeReward() {
    rl::Engine& e = engine();
    // The order of the checks is the priority: menu coins, then the respawn, then the refuel. With
    // both level flags set, the first reward respawns the vehicle and the second refuels it. With
    // none set, the reward changes nothing.
    if (MainMenu::showrewardedboolselection) {
        rl::PreferenceStore& prefs = e.prefs();
        rl::StoreTransaction payout(prefs);  // one commit, however many keys a payout comes to write
        // Adds to the stored total, so 100 coins become 350. The menu's flag is cleared after the
        // commit, so a failure before that leaves the payout pending.
        prefs.setInt(game::keys::TotalScore, prefs.getInt(game::keys::TotalScore) + RewardCoins);
        payout.commit();
        MainMenu::showrewardedboolselection = false;
        return;
    }
    if (GameManager::vehiclefallfailbool) {
        // A reward that arrives after the level was left finds no level: it changes nothing, not
        // even the banners of the scene the player is in now, and the flag waits for a level start.
        GameManager& level = levelController();
        // Goes through Instance rather than `this`, so the banners hidden are those of the facade
        // that is in charge.
        Instance(e).hideRectangle1();
        Instance(e).hideBigBanner1();
        level.playSound(GameManager::ClickSound);
        e.setTimeScale(game::TimeScaleNormal);
        level.closeAllActiveOne(level.gamePlayPanels.at(GameManager::HudPanel).get());
        VehicleSpawner* spawner = VehicleSpawner::instance.get();
        if (!spawner) throw std::runtime_error("reward routing: the level has no vehicle spawner");
        spawner->Spawn();
        // Cleared as the last step: if anything above throws, the respawn stays pending for a
        // later reward.
        GameManager::vehiclefallfailbool = false;
        return;
    }
    if (GameManager::vehiclefueloutfailbool) {
        // Fetched before anything is changed, as in the respawn above, so a reward without a
        // running level throws with the banners, the time scale and the flag untouched.
        GameManager& level = levelController();
        Instance(e).hideRectangle1();
        Instance(e).hideBigBanner1();
        // Here the vehicle is kept and put back in motion where it stopped, whereas the fall
        // benefit asks the spawner for one.
        auto* vehicle = e.findObjectOfType<rl::vehicle::VehicleController>();
        if (!vehicle) throw std::runtime_error("reward routing: no active vehicle to refuel");
        // The out-of-fuel sequence froze the body; physics moves it again from here.
        if (rl::physics::RigidBody* body = vehicle->rigidBody()) body->setKinematic(false);
        level.playSound(GameManager::ClickSound);
        e.setTimeScale(game::TimeScaleNormal);
        level.closeAllActiveOne(level.gamePlayPanels.at(GameManager::HudPanel).get());
        // The tank is filled to the vehicle's own capacity before the engine is started, so the
        // engine does not start on an empty tank.
        vehicle->setFuel(vehicle->capacity());
        vehicle->startEngine();
        // Both fuel flags are cleared together, after the vehicle has its fuel; an exception
        // earlier in this branch leaves both set.
        PlayerGamePlay::failOnceOnfuel = false;
        GameManager::vehiclefueloutfailbool = false;
    }
}

// Turns a missing level into an exception rather than a null pointer. Nothing in the reward
// handlers catches it, so it travels on to whatever delivered the network's event.
GameManager& AllAdsFunctions::levelController() {
    GameManager* level = GameManager::instance.get();
    if (!level)
        throw std::runtime_error("reward routing: a level benefit is pending but no level is running");
    return *level;
}

// ---------------------------------------------------------------------------------------------
// The class table

const rl::ClassInfo& AllAdsFunctions::classInfo() {
    using A = AllAdsFunctions;
    // Built once, on first use. The strings are the names by which fields and operations are
    // found, so renaming a C++ member is free but changing a string is not; the ad field names
    // must also match the slot tables, or `creations` and this table would disagree.
    static const rl::ClassInfo info =
        rl::ClassBuilder<A>("AllAdsFunctions", &rl::Behaviour::classInfo())
            .staticField("_instance", &_instance)
            .staticField("BannerAtLeft", &BannerAtLeft)
            .field("rewardBasedVideo", &A::rewardBasedVideo)
            .field("interstitial", &A::interstitial)
            .field("interstitialExtra", &A::interstitialExtra)
            .field("interstitialExtra1", &A::interstitialExtra1)
            .field("interstitialExtra2", &A::interstitialExtra2)
            .field("interstitialExtra3", &A::interstitialExtra3)
            .field("bannerView", &A::bannerView)
            .field("bannerViewRectangle", &A::bannerViewRectangle)
            .field("bannerViewRectangleQuit", &A::bannerViewRectangleQuit)
            .field("bannerViewRectanglePause", &A::bannerViewRectanglePause)
            .field("bannerViewRectangleWinLose", &A::bannerViewRectangleWinLose)
            .field("bannerNative", &A::bannerNative)
            .field("bannerNativeExtra", &A::bannerNativeExtra)
            .field("bannerSmartCustom", &A::bannerSmartCustom)
            .field("bannerSmartCustomRight", &A::bannerSmartCustomRight)
            .field("request", &A::request)
            .field("requestRectangle", &A::requestRectangle)
            .field("requestRectangleQuit", &A::requestRectangleQuit)
            .field("requestRectanglePause", &A::requestRectanglePause)
            .field("requestRectangleWinLose", &A::requestRectangleWinLose)
            .field("requestNative", &A::requestNative)
            .field("requestNativeExtra", &A::requestNativeExtra)
            .field("requestSmartCustom", &A::requestSmartCustom)
            .field("requestSmartCustomRight", &A::requestSmartCustomRight)
            .field("showAdmobInsterstitial", &A::showAdmobInsterstitial)
            .field("showAdmobInsterstitialExtra", &A::showAdmobInsterstitialExtra)
            .field("showAdmobInsterstitialExtra1", &A::showAdmobInsterstitialExtra1)
            .field("showAdmobInsterstitialExtra2", &A::showAdmobInsterstitialExtra2)
            .field("showAdmobInsterstitialExtra3", &A::showAdmobInsterstitialExtra3)
            .field("rewardedVideoID", &A::rewardedVideoID)
            .op("initAdmobBannerBig1", &A::initAdmobBannerBig1)
            .op("initAdmobBannerBig2", &A::initAdmobBannerBig2)
            .op("initAdmobBannerNormal1", &A::initAdmobBannerNormal1)
            .op("initAdmobBannerNormal2", &A::initAdmobBannerNormal2)
            .op("initAdmobNative1", &A::initAdmobNative1)
            .op("initAdmobNative2", &A::initAdmobNative2)
            .op("initAdmobRectangle1", &A::initAdmobRectangle1)
            .op("initAdmobRectangle2", &A::initAdmobRectangle2)
            .op("initAdmobBannerCustomRight", &A::initAdmobBannerCustomRight)
            .op("showBigBanner1", &A::showBigBanner1)
            .op("showBigBanner2", &A::showBigBanner2)
            .op("showNormalBanner1", &A::showNormalBanner1)
            .op("showNormalBanner2", &A::showNormalBanner2)
            .op("showAdmobNative1", &A::showAdmobNative1)
            .op("showAdmobNative2", &A::showAdmobNative2)
            .op("showRectangle1", &A::showRectangle1)
            .op("showRectangle2", &A::showRectangle2)
            .op("showbaraBannerRight", &A::showbaraBannerRight)
            .op("hideBigBanner1", &A::hideBigBanner1)
            .op("hideBigBanner2", &A::hideBigBanner2)
            .op("hideNormalBanner1", &A::hideNormalBanner1)
            .op("hideNormalBanner2", &A::hideNormalBanner2)
            .op("hideAdmobNative1", &A::hideAdmobNative1)
            .op("hideAdmobNative2", &A::hideAdmobNative2)
            .op("hideRectangle1", &A::hideRectangle1)
            .op("hideRectangle2", &A::hideRectangle2)
            .op("hidebaraBannerRight", &A::hidebaraBannerRight)
            .op("initAdmobInterstitial1", &A::initAdmobInterstitial1)
            .op("initAdmobInterstitial2", &A::initAdmobInterstitial2)
            .op("initAdmobInterstitial3", &A::initAdmobInterstitial3)
            .op("initAdmobInterstitial4", &A::initAdmobInterstitial4)
            .op("initAdmobInterstitial5", &A::initAdmobInterstitial5)
            .op("ShowInterstitail1", &A::ShowInterstitail1)
            .op("ShowInterstitail2", &A::ShowInterstitail2)
            .op("ShowInterstitail3", &A::ShowInterstitail3)
            .op("ShowInterstitail4", &A::ShowInterstitail4)
            .op("ShowInterstitail5", &A::ShowInterstitail5)
            .op("HideAdmobInterstitial", &A::HideAdmobInterstitial)
            .op("HideAdmobInterstitialExtra", &A::HideAdmobInterstitialExtra)
            .op("HideAdmobInterstitial1", &A::HideAdmobInterstitial1)
            .op("HideAdmobInterstitial2", &A::HideAdmobInterstitial2)
            .op("HideAdmobInterstitial3", &A::HideAdmobInterstitial3)
            .op("requestInterstitial", &A::requestInterstitial)
            .op("requestInterstitialExtra", &A::requestInterstitialExtra)
            .op("requestInterstitialExtra1", &A::requestInterstitialExtra1)
            .op("requestInterstitialExtra2", &A::requestInterstitialExtra2)
            .op("requestInterstitialExtra3", &A::requestInterstitialExtra3)
            .op("admobClosed", &A::admobClosed)
            .op("admobClosedExtra", &A::admobClosedExtra)
            .op("admobClosedExtra1", &A::admobClosedExtra1)
            .op("admobClosedExtra2", &A::admobClosedExtra2)
            .op("admobClosedExtra3", &A::admobClosedExtra3)
            .op("showVidAdMobInterstital", &A::showVidAdMobInterstital)
            .op("showVidInterstital", &A::showVidInterstital)
            .op("showAdMobVidInterstital", &A::showAdMobVidInterstital)
            .op("RequestRewardBasedVideo", &A::RequestRewardBasedVideo)
            .op("ShowRewardedVidADS", &A::ShowRewardedVidADS)
            .op("ShowAdMobVideo", &A::ShowAdMobVideo)
            .op("HandleRewardBasedVideoLoaded", &A::HandleRewardBasedVideoLoaded)
            .op("HandleRewardBasedVideoFailedToLoad", &A::HandleRewardBasedVideoFailedToLoad)
            .op("HandleRewardBasedVideoOpened", &A::HandleRewardBasedVideoOpened)
            .op("HandleRewardBasedVideoStarted", &A::HandleRewardBasedVideoStarted)
            .op("HandleRewardBasedVideoClosed", &A::HandleRewardBasedVideoClosed)
            .op("HandleRewardBasedVideoRewarded", &A::HandleRewardBasedVideoRewarded)
            .op("OnVidAdsReady", &A::OnVidAdsReady)
            .op("OnVidAdsDidError", &A::OnVidAdsDidError)
            .op("OnVidAdsDidStart", &A::OnVidAdsDidStart)
            .op("OnVidAdsDidFinish", &A::OnVidAdsDidFinish)
            // The secondary network's show results, by the words scenario files use.
            .enumeration("ShowResult", {{"failed", 0}, {"skipped", 1}, {"finished", 2}})
            .resetStatics(&A::resetStatics)
            .build();
    return info;
}
