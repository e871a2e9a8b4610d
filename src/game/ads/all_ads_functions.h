#pragma once
// The single ad facade, alive across scene loads: every banner placement, the five interstitials,
// the rewarded video and its reward routing. Callers show and hide at fixed moments and get no
// result; every show is guarded, so a failing network never breaks the caller's next step.
// Addressed by name from scenes, delayed calls and scenarios: keep the spellings, odd ones too
// (`ShowInterstitail1`, `showAdmobInsterstitial`, the shifted `HideAdmobInterstitial1` ...).
//
// Reaching it: `AllAdsFunctions::Instance(engine())`. It takes the engine as a parameter rather
// than keeping a static engine pointer: a relaunch makes a new engine, and a static pointer would
// outlive the old one.

#include "platform/ads/ad_request.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/connection.h"
#include "platform/ads/interstitial.h"
#include "platform/ads/reward_based_video.h"
#include "platform/ads/secondary_ad_listener.h"
#include "platform/ads/show_result.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rl {
class Engine;
namespace ads {
class PrimaryAdNetwork;
class SecondaryAdNetwork;
}  // namespace ads
}  // namespace rl

class GameManager;

class AllAdsFunctions : public rl::Behaviour, public rl::ads::SecondaryAdListener {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }
    ~AllAdsFunctions() override;

    // Process-wide state: survives scene loads; resetStatics() gives the process-start values.
    static rl::Handle<AllAdsFunctions> _instance;  // the one facade object; empty until found or registered
    static bool BannerAtLeft;  // banner alignment: chooses the position column of the placements
    static void resetStatics();

    // The facade: the registered one, else the first active one in the loaded scenes, which is then
    // kept across scene loads. Throws std::runtime_error when the loaded scenes hold none.
    static AllAdsFunctions& Instance(rl::Engine& engine);

    // How often the placement or interstitial in `field` (e.g. "bannerView", "interstitialExtra1")
    // was created this process; for "rewardBasedVideo", how often it was requested. Nothing for a
    // name that is none of these.
    static std::optional<int> creations(std::string_view field);

    // ---- fields, in the order the scenes and scenarios know them ----
    rl::ads::RewardBasedVideo* rewardBasedVideo = nullptr;      // the network's one shared video (not owned)
    std::shared_ptr<rl::ads::Interstitial> interstitial;        // interstitial 1 (loading screen)
    std::shared_ptr<rl::ads::Interstitial> interstitialExtra;   // interstitial 2 (menu quit dialog)
    std::shared_ptr<rl::ads::Interstitial> interstitialExtra1;  // interstitial 3 (before a level)
    std::shared_ptr<rl::ads::Interstitial> interstitialExtra2;  // interstitial 4 (level failed)
    std::shared_ptr<rl::ads::Interstitial> interstitialExtra3;  // interstitial 5 (pause, level complete)
    std::shared_ptr<rl::ads::BannerView> bannerView;            // 468 x 60, top-right
    std::shared_ptr<rl::ads::BannerView> bannerViewRectangle;   // 468 x 60, bottom
    std::shared_ptr<rl::ads::BannerView> bannerViewRectangleQuit;     // 320 x 50, bottom
    std::shared_ptr<rl::ads::BannerView> bannerViewRectanglePause;    // 320 x 50, top
    std::shared_ptr<rl::ads::BannerView> bannerViewRectangleWinLose;  // 200 x 200, top
    std::shared_ptr<rl::ads::BannerView> bannerNative;                // 200 x 200, bottom-left
    std::shared_ptr<rl::ads::BannerView> bannerNativeExtra;           // 300 x 250, bottom-left
    std::shared_ptr<rl::ads::BannerView> bannerSmartCustom;           // 300 x 250, top-left
    std::shared_ptr<rl::ads::BannerView>
        bannerSmartCustomRight;  // 468 x 60, bottom-right; never made by the game
    // The request each banner above was loaded with, same order; kept, never sent again.
    rl::ads::AdRequest request, requestRectangle, requestRectangleQuit, requestRectanglePause,
        requestRectangleWinLose, requestNative, requestNativeExtra, requestSmartCustom,
        requestSmartCustomRight;
    // Show-on-load flags of interstitials 1 to 5: shown as soon as the next load completes.
    bool showAdmobInsterstitial = false;
    bool showAdmobInsterstitialExtra = false;
    bool showAdmobInsterstitialExtra1 = false;
    bool showAdmobInsterstitialExtra2 = false;
    bool showAdmobInsterstitialExtra3 = false;
    std::string rewardedVideoID;  // the rewarded video's ad unit, kept for reloads

    // ---- banner placements: create (load, then hide), show (guarded), hide (unguarded) ----
    void initAdmobBannerBig1(std::string admobID);         // bannerView
    void initAdmobBannerBig2(std::string admobID);         // bannerViewRectangle
    void initAdmobBannerNormal1(std::string admobID);      // bannerViewRectanglePause
    void initAdmobBannerNormal2(std::string admobID);      // bannerViewRectangleQuit
    void initAdmobNative1(std::string admobID);            // bannerViewRectangleWinLose
    void initAdmobNative2(std::string admobID);            // bannerNative
    void initAdmobRectangle1(std::string admobID);         // bannerNativeExtra
    void initAdmobRectangle2(std::string admobID);         // bannerSmartCustom
    void initAdmobBannerCustomRight(std::string admobID);  // bannerSmartCustomRight
    void showBigBanner1();
    void showBigBanner2();
    void showNormalBanner1();
    void showNormalBanner2();
    void showAdmobNative1();
    void showAdmobNative2();
    void showRectangle1();
    void showRectangle2();
    void showbaraBannerRight();
    void hideBigBanner1();
    void hideBigBanner2();
    void hideNormalBanner1();
    void hideNormalBanner2();
    void hideAdmobNative1();
    void hideAdmobNative2();
    void hideRectangle1();
    void hideRectangle2();
    void hidebaraBannerRight();

    // ---- interstitials 1 to 5: create (load, attach closed then loaded), show if loaded or on load ----
    void initAdmobInterstitial1(std::string interstitialID);
    void initAdmobInterstitial2(std::string interstitialID);
    void initAdmobInterstitial3(std::string interstitialID);
    void initAdmobInterstitial4(std::string interstitialID);
    void initAdmobInterstitial5(std::string interstitialID);
    void ShowInterstitail1();
    void ShowInterstitail2();
    void ShowInterstitail3();
    void ShowInterstitail4();
    void ShowInterstitail5();
    // Cancel a pending show. The names are shifted: HideAdmobInterstitial1 cancels interstitial 3.
    void HideAdmobInterstitial();       // interstitial 1
    void HideAdmobInterstitialExtra();  // interstitial 2
    void HideAdmobInterstitial1();      // interstitial 3
    void HideAdmobInterstitial2();      // interstitial 4
    void HideAdmobInterstitial3();      // interstitial 5

    // ---- combined shows: the secondary network's placement first, then the fallbacks ----
    void showVidAdMobInterstital();  // secondary, else interstitial 1
    void showVidInterstital();       // the same
    void showAdMobVidInterstital();  // secondary, else the rewarded video, else interstitial 1

    // ---- rewarded video ----
    // Keeps the id, takes the network's video, attaches the six handlers (once per process), loads.
    void RequestRewardBasedVideo(std::string rewardedID);
    void ShowRewardedVidADS();  // shows if loaded, else nothing; guarded. What the menu and level call
    void ShowAdMobVideo();      // shows if loaded, else requests again; not guarded
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(std::string message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();    // requests the next video
    void HandleRewardBasedVideoRewarded();  // flushes the store, then routes; the reward record is not used

    // ---- the secondary network's listener callbacks ----
    void OnVidAdsReady(std::string placementName);
    void OnVidAdsDidError(std::string message);
    void OnVidAdsDidStart(std::string placementName);
    // Routes the reward for a finished show of "rewardedVideo"; anything else does nothing.
    void OnVidAdsDidFinish(std::string placementName, rl::ads::ShowResult result);

    // rl::ads::SecondaryAdListener, forwarded to the OnVidAds callbacks above.
    void onReady(const std::string& placement) override { OnVidAdsReady(placement); }
    void onDidError(const std::string& message) override { OnVidAdsDidError(message); }
    void onDidStart(const std::string& placement) override { OnVidAdsDidStart(placement); }
    void onDidFinish(const std::string& placement, rl::ads::ShowResult result) override {
        OnVidAdsDidFinish(placement, result);
    }

protected:
    void awake() override;
    void onDestroy() override;

private:
    struct BannerSlot;
    struct InterstitialSlot;
    static const BannerSlot& bannerSlot(int placement);
    static const InterstitialSlot& interstitialSlot(int number);

    // Reloads of interstitials 1 to 5 with a fresh empty request.
    void requestInterstitial();
    void requestInterstitialExtra();
    void requestInterstitialExtra1();
    void requestInterstitialExtra2();
    void requestInterstitialExtra3();
    // Closed handlers of interstitials 1 to 5: log, then reload the same one.
    void admobClosed();
    void admobClosedExtra();
    void admobClosedExtra1();
    void admobClosedExtra2();
    void admobClosedExtra3();

    rl::ads::AdRequest createAdRequest() const { return rl::ads::AdRequest{}; }

    void createBanner(int placement, const std::string& admobID);
    void showBanner(int placement);
    void hideBanner(int placement);
    void createInterstitial(int number, const std::string& interstitialID);
    void showInterstitial(int number);
    void reloadInterstitial(int number);
    void interstitialLoaded(int number);
    void interstitialClosed(int number);
    void cancelInterstitial(int number);
    rl::ads::RewardBasedVideo& video();
    void routeReward();
    static GameManager& levelController();

    // Runs `show`, logging any failure as an exception on this object; the caller never sees it.
    template <class F>
    void guarded(F&& show);

    rl::ads::PrimaryAdNetwork& primary() const;
    rl::ads::SecondaryAdNetwork& secondary() const;
    void stopListening();

    static bool s_videoHandlersAttached;  // the six rewarded-video handlers are attached (once per process)

    rl::ads::SecondaryAdNetwork* m_listeningTo = nullptr;  // the network this facade listens to, if any
    std::array<rl::ads::Connection, 5> m_interstitialClosed;
    std::array<rl::ads::Connection, 5> m_interstitialLoaded;
    std::array<rl::ads::Connection, 6> m_videoHandlers;
};
