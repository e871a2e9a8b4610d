/*
 * Runs the ad and messaging start-up of a scene, then serves as a thin front to the ad facade for
 * callers that address it by name. On waking it restores the time scale, has the facade create its
 * placements once per process, and starts the primary ad network and the push service. Its start
 * step then checks the service dependencies and registers two messaging handlers bound to this
 * object, which are removed when the object goes. Later calls hold no facade pointer: each looks
 * the facade up through the engine and passes the request on.
 */
#include "game/ads/all_ads_initialize.h"

#include "game/ads/all_ads_functions.h"
#include "game/state/game_rules.h"
#include "platform/ads/primary_ad_network.h"
#include "platform/ads/secondary_ad_network.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/type_desc.h"
#include "platform/services/analytics.h"
#include "platform/services/dependency_status.h"
#include "platform/services/messaging.h"
#include "platform/services/push_service.h"

#include <stdexcept>

// Process-wide, so it outlives the object that clears it. The first awake finds true and creates
// the placements; an awake after a scene reload finds false and skips them, yet still starts the
// primary network and the push service.
bool AllAdsInitialize::initializeOnce = true;

void AllAdsInitialize::resetStatics() { initializeOnce = true; }

namespace {

// Turns an absent service into an exception, so callers can use the reference without a null
// check. The engine keeps the service; nothing is owned here.
template <class Service>
Service& required(rl::Engine& engine, const char* what) {
    Service* service = engine.service<Service>();
    // The text in what completes the message: "push service" gives "ad start-up: the push service
    // is not available".
    if (!service) throw std::runtime_error(std::string("ad start-up: the ") + what + " is not available");
    return *service;
}

}  // namespace

// The ids are read from this object's fields, so they must be filled before this runs. Any throw
// leaves the remaining steps undone, because nothing here catches it.
void AllAdsInitialize::awake() {
    rl::Engine& e = engine();
    // Also after a frozen level: the start-up scene always runs at normal speed.
    e.setTimeScale(game::TimeScaleNormal);
    if (initializeOnce) {
        // Cleared first: if the facade is missing below, no later creation tries again.
        initializeOnce = false;
        // Set ahead of the banner calls because this flag chooses the position column of the
        // placements.
        AllAdsFunctions::BannerAtLeft = true;
        // Looked up afresh for each call, as a scene button would.
        AllAdsFunctions::Instance(e).initAdmobBannerBig1(BannerBig1Id);
        AllAdsFunctions::Instance(e).initAdmobBannerBig2(BannerBig2Id);
        // The facade's fields are named differently from these calls: Normal1 fills
        // bannerViewRectanglePause and Normal2 fills bannerViewRectangleQuit. Each call loads its
        // banner and then hides it, so nothing appears during start-up.
        AllAdsFunctions::Instance(e).initAdmobBannerNormal1(BannerNormal1Id);
        AllAdsFunctions::Instance(e).initAdmobBannerNormal2(BannerNormal2Id);
        AllAdsFunctions::Instance(e).initAdmobNative1(BannerNative1ID);
        AllAdsFunctions::Instance(e).initAdmobNative2(BannerNative2ID);
        AllAdsFunctions::Instance(e).initAdmobRectangle1(Rectangle1ID);
        AllAdsFunctions::Instance(e).initAdmobRectangle2(Rectangle2ID);
        // One creation each is enough for the whole process: the facade's closed handlers reload
        // the same interstitial after it has been shown.
        AllAdsFunctions::Instance(e).initAdmobInterstitial1(Interstitial1Id);
        AllAdsFunctions::Instance(e).initAdmobInterstitial2(Interstitial2Id);
        AllAdsFunctions::Instance(e).initAdmobInterstitial3(Interstitial3Id);
        AllAdsFunctions::Instance(e).initAdmobInterstitial4(Interstitial4Id);
        AllAdsFunctions::Instance(e).initAdmobInterstitial5(Interstitial5Id);
        // Also attaches the facade's rewarded video handlers; the closed one requests the next
        // video, so no further request is needed from here.
        AllAdsFunctions::Instance(e).RequestRewardBasedVideo(admobRewardedVideo);
        // Throws when the secondary network is absent, and the primary network is then not started
        // in this awake. As the flag is already cleared, a later awake skips this call and goes
        // straight on to the primary network.
        InitVidadd(vidID);
    }
    // Every creation: the placements above are already loading when the network starts.
    required<rl::ads::PrimaryAdNetwork>(e, "primary ad network").initialize(appId);
    auto& push = required<rl::services::PushService>(e, "push service");
    // The handler is passed without an object, so the push service holds no pointer to this
    // behaviour and stopListening has nothing to undo for it.
    push.initialize(pushID, &AllAdsInitialize::HandleNotificationOpened);
    push.setInFocusDisplaying(rl::services::InFocusDisplay::Notification);
}

void AllAdsInitialize::start() {
    rl::Engine& e = engine();
    // The continuation captures nothing of this behaviour: it may complete after it is gone.
    required<rl::services::Analytics>(e, "analytics service")
        .checkAndFixDependenciesAsync([](rl::services::DependencyStatus status) {
            // A failed check is only logged. The handlers below are registered without waiting for
            // the result, whatever it turns out to be.
            if (status == rl::services::DependencyStatus::Available) return;
            rl::Log::error(
                std::string("Could not resolve all dependencies of the analytics and messaging service: ") +
                rl::services::dependencyStatusName(status));
        });
    auto& messaging = required<rl::services::Messaging>(e, "messaging service");
    // Stored before the handlers are added: if adding the second one throws, stopListening can
    // still find the service and remove the first.
    m_messaging = &messaging;
    // Both lambdas capture this, so the returned ids must be kept and the handlers removed before
    // the object is gone.
    m_tokenHandler =
        messaging.addTokenHandler([this](const rl::services::TokenEvent& t) { OnTokenReceived(t); });
    m_messageHandler =
        messaging.addMessageHandler([this](const rl::services::MessageEvent& m) { OnMessageReceived(m); });
}

void AllAdsInitialize::onDestroy() { stopListening(); }

// A dying process runs no destruction hook; the messaging service must still drop the handlers.
AllAdsInitialize::~AllAdsInitialize() { stopListening(); }

// Runs from both onDestroy and the destructor. The first call clears the pointer, so the second
// returns at once, as does a call on an object whose start never ran.
void AllAdsInitialize::stopListening() {
    if (!m_messaging) return;
    // Zero means that no handler was registered, which is the case for the second id when start
    // stopped between the two additions.
    if (m_tokenHandler) m_messaging->removeTokenHandler(m_tokenHandler);
    if (m_messageHandler) m_messaging->removeMessageHandler(m_messageHandler);
    m_messaging = nullptr;
    m_tokenHandler = 0;
    m_messageHandler = 0;
}

// Can also be called by name after start-up. Once the secondary network is initialized, a further
// call does nothing and its gameId is ignored.
void AllAdsInitialize::InitVidadd(std::string gameId) {
    auto& secondary = required<rl::ads::SecondaryAdNetwork>(engine(), "secondary ad network");
    if (!secondary.isInitialized()) secondary.initialize(gameId, false);
}

// The token is a secret: only its arrival is logged.
void AllAdsInitialize::OnTokenReceived(const rl::services::TokenEvent&) {
    rl::Log::info("Received a registration token");
}

void AllAdsInitialize::OnMessageReceived(const rl::services::MessageEvent& message) {
    // Logs the sender alone; the rest of the message is not used.
    rl::Log::info("Received a new message from: " + message.from);
}

// Touches no member, so it works even when the notification is opened after this behaviour has
// been destroyed.
void AllAdsInitialize::HandleNotificationOpened(const rl::services::NotificationOpenResult& result) {
    rl::Log::info("Push notification opened: " + result.toString());
}

// ---------------------------------------------------------------------------------------------
// Forwarding operations

void AllAdsInitialize::hideInterstitial() {
    // Cancels a pending show of interstitial 1 by clearing its show-on-load flag. It does not
    // close an ad already on screen, and the flags of interstitials 2 to 5 stay as they are.
    AllAdsFunctions::Instance(engine()).showAdmobInsterstitial = false;
}
// In all these forwards the lookup throws when the loaded scenes hold no facade. Beyond that, the
// banner shows are guarded inside the facade while the hides are not, so a failing hide reaches
// the caller.
void AllAdsInitialize::shownormalbanner1() { AllAdsFunctions::Instance(engine()).showNormalBanner1(); }
void AllAdsInitialize::hidenormalbanner1() { AllAdsFunctions::Instance(engine()).hideNormalBanner1(); }
void AllAdsInitialize::shownormalbanner2() { AllAdsFunctions::Instance(engine()).showNormalBanner2(); }
void AllAdsInitialize::hidenormalbanner2() { AllAdsFunctions::Instance(engine()).hideNormalBanner2(); }
void AllAdsInitialize::shownative1() { AllAdsFunctions::Instance(engine()).showAdmobNative1(); }
void AllAdsInitialize::hidenative1() { AllAdsFunctions::Instance(engine()).hideAdmobNative1(); }
void AllAdsInitialize::shownative2() { AllAdsFunctions::Instance(engine()).showAdmobNative2(); }
void AllAdsInitialize::hidenative2() { AllAdsFunctions::Instance(engine()).hideAdmobNative2(); }
void AllAdsInitialize::showbigbanner1() { AllAdsFunctions::Instance(engine()).showBigBanner1(); }
void AllAdsInitialize::hidebigbanner1() { AllAdsFunctions::Instance(engine()).hideBigBanner1(); }
void AllAdsInitialize::showbigbanner2() { AllAdsFunctions::Instance(engine()).showBigBanner2(); }
void AllAdsInitialize::hidebigbanner2() { AllAdsFunctions::Instance(engine()).hideBigBanner2(); }
// Shows the 300 x 250 bannerNativeExtra. The field called bannerViewRectangle belongs to
// showbigbanner2 instead.
void AllAdsInitialize::showrectangle1() { AllAdsFunctions::Instance(engine()).showRectangle1(); }
void AllAdsInitialize::hiderectangle1() { AllAdsFunctions::Instance(engine()).hideRectangle1(); }
void AllAdsInitialize::showrectangle2() { AllAdsFunctions::Instance(engine()).showRectangle2(); }
void AllAdsInitialize::hiderectangle2() { AllAdsFunctions::Instance(engine()).hideRectangle2(); }
// When the ad is not loaded yet, the request stays pending and the ad appears as soon as its load
// completes, which may be well after this call.
void AllAdsInitialize::showinterstitial1() { AllAdsFunctions::Instance(engine()).ShowInterstitail1(); }
void AllAdsInitialize::showinterstitial2() { AllAdsFunctions::Instance(engine()).ShowInterstitail2(); }
void AllAdsInitialize::showinterstitial3() { AllAdsFunctions::Instance(engine()).ShowInterstitail3(); }
void AllAdsInitialize::showinterstitial4() { AllAdsFunctions::Instance(engine()).ShowInterstitail4(); }
void AllAdsInitialize::showinterstitial5() { AllAdsFunctions::Instance(engine()).ShowInterstitail5(); }
// The two video forwards differ when no video is loaded: this one requests another and lets
// failures through, while showvidrewardedvideo does nothing and is guarded.
void AllAdsInitialize::showadmobrewardedvideo() { AllAdsFunctions::Instance(engine()).ShowAdMobVideo(); }
void AllAdsInitialize::showvidrewardedvideo() { AllAdsFunctions::Instance(engine()).ShowRewardedVidADS(); }

// ---------------------------------------------------------------------------------------------
// The class table

const rl::ClassInfo& AllAdsInitialize::classInfo() {
    using A = AllAdsInitialize;
    // Built on the first call and shared afterwards. The quoted strings are the names by which
    // fields and operations are found, so renaming a member must leave its string unchanged. The
    // token, message and notification handlers are not listed and cannot be reached by name.
    static const rl::ClassInfo info = rl::ClassBuilder<A>("AllAdsInitialize", &rl::Behaviour::classInfo())
                                          .field("appId", &A::appId)
                                          .field("BannerBig1Id", &A::BannerBig1Id)
                                          .field("BannerBig2Id", &A::BannerBig2Id)
                                          .field("BannerNormal1Id", &A::BannerNormal1Id)
                                          .field("BannerNormal2Id", &A::BannerNormal2Id)
                                          .field("Rectangle1ID", &A::Rectangle1ID)
                                          .field("Rectangle2ID", &A::Rectangle2ID)
                                          .field("BannerNative1ID", &A::BannerNative1ID)
                                          .field("BannerNative2ID", &A::BannerNative2ID)
                                          .field("Interstitial1Id", &A::Interstitial1Id)
                                          .field("Interstitial2Id", &A::Interstitial2Id)
                                          .field("Interstitial3Id", &A::Interstitial3Id)
                                          .field("Interstitial4Id", &A::Interstitial4Id)
                                          .field("Interstitial5Id", &A::Interstitial5Id)
                                          .field("vidID", &A::vidID)
                                          .field("admobRewardedVideo", &A::admobRewardedVideo)
                                          .field("pushID", &A::pushID)
                                          .staticField("initializeOnce", &initializeOnce)
                                          .op("InitVidadd", &A::InitVidadd)
                                          .op("hideInterstitial", &A::hideInterstitial)
                                          .op("shownormalbanner1", &A::shownormalbanner1)
                                          .op("hidenormalbanner1", &A::hidenormalbanner1)
                                          .op("shownormalbanner2", &A::shownormalbanner2)
                                          .op("hidenormalbanner2", &A::hidenormalbanner2)
                                          .op("shownative1", &A::shownative1)
                                          .op("hidenative1", &A::hidenative1)
                                          .op("shownative2", &A::shownative2)
                                          .op("hidenative2", &A::hidenative2)
                                          .op("showbigbanner1", &A::showbigbanner1)
                                          .op("hidebigbanner1", &A::hidebigbanner1)
                                          .op("showbigbanner2", &A::showbigbanner2)
                                          .op("hidebigbanner2", &A::hidebigbanner2)
                                          .op("showrectangle1", &A::showrectangle1)
                                          .op("hiderectangle1", &A::hiderectangle1)
                                          .op("showrectangle2", &A::showrectangle2)
                                          .op("hiderectangle2", &A::hiderectangle2)
                                          .op("showinterstitial1", &A::showinterstitial1)
                                          .op("showinterstitial2", &A::showinterstitial2)
                                          .op("showinterstitial3", &A::showinterstitial3)
                                          .op("showinterstitial4", &A::showinterstitial4)
                                          .op("showinterstitial5", &A::showinterstitial5)
                                          .op("showadmobrewardedvideo", &A::showadmobrewardedvideo)
                                          .op("showvidrewardedvideo", &A::showvidrewardedvideo)
                                          .resetStatics(&A::resetStatics)
                                          .build();
    return info;
}
