#pragma once
// The start-up of the ad networks and services. It sits with the ad facade in the first scene:
// its creation makes every placement of the facade once per process, then starts the primary
// network and the push service; its start runs the analytics dependency check and listens to the
// messaging service. The forwarding operations let scene buttons reach the facade.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <cstdint>
#include <string>

namespace rl::services {
class Messaging;
struct MessageEvent;
struct NotificationOpenResult;
struct TokenEvent;
}  // namespace rl::services

class AllAdsInitialize : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }
    ~AllAdsInitialize() override;

    // Process-wide state: survives scene loads; resetStatics() gives the process-start values.
    static bool
        initializeOnce;  // ad placements not yet created in this process (the one static that starts true)
    static void resetStatics();

    // ---- configuration: identifiers the networks and services know the game by ----
    std::string appId = "ridgeline-app";                          // the primary network's application id
    std::string BannerBig1Id = "ridgeline-banner-big-1";          // bannerView
    std::string BannerBig2Id = "ridgeline-banner-big-2";          // bannerViewRectangle
    std::string BannerNormal1Id = "ridgeline-banner-normal-1";    // bannerViewRectanglePause
    std::string BannerNormal2Id = "ridgeline-banner-normal-2";    // bannerViewRectangleQuit
    std::string Rectangle1ID = "ridgeline-rectangle-1";           // bannerNativeExtra
    std::string Rectangle2ID = "ridgeline-rectangle-2";           // bannerSmartCustom
    std::string BannerNative1ID = "ridgeline-native-1";           // bannerViewRectangleWinLose
    std::string BannerNative2ID = "ridgeline-native-2";           // bannerNative
    std::string Interstitial1Id = "ridgeline-interstitial-1";     // loading screen
    std::string Interstitial2Id = "ridgeline-interstitial-2";     // menu quit dialog
    std::string Interstitial3Id = "ridgeline-interstitial-3";     // before a level
    std::string Interstitial4Id = "ridgeline-interstitial-4";     // level failed
    std::string Interstitial5Id = "ridgeline-interstitial-5";     // pause and level complete
    std::string vidID = "ridgeline-secondary-game";               // the secondary network's game id
    std::string admobRewardedVideo = "ridgeline-rewarded-video";  // the rewarded video's ad unit
    std::string pushID = "ridgeline-push";                        // the push service's application id

    // Starts the secondary network with this game id unless it already runs.
    void InitVidadd(std::string gameId);

    // Messaging and push handlers: log lines only.
    void OnTokenReceived(const rl::services::TokenEvent& token);
    void OnMessageReceived(const rl::services::MessageEvent& message);
    static void HandleNotificationOpened(const rl::services::NotificationOpenResult& result);

    // ---- forwarding operations for scene buttons, each on AllAdsFunctions::Instance ----
    void hideInterstitial();  // cancels a pending show of interstitial 1
    void shownormalbanner1();
    void hidenormalbanner1();
    void shownormalbanner2();
    void hidenormalbanner2();
    void shownative1();
    void hidenative1();
    void shownative2();
    void hidenative2();
    void showbigbanner1();
    void hidebigbanner1();
    void showbigbanner2();
    void hidebigbanner2();
    void showrectangle1();
    void hiderectangle1();
    void showrectangle2();
    void hiderectangle2();
    void showinterstitial1();
    void showinterstitial2();
    void showinterstitial3();
    void showinterstitial4();
    void showinterstitial5();
    void showadmobrewardedvideo();  // ShowAdMobVideo
    void showvidrewardedvideo();    // ShowRewardedVidADS

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    void stopListening();

    // The messaging handlers attached by this behaviour's start; detached when it is destroyed.
    rl::services::Messaging* m_messaging = nullptr;
    std::uint64_t m_tokenHandler = 0;
    std::uint64_t m_messageHandler = 0;
};
