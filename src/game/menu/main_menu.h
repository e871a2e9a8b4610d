#pragma once
// The menu scene's controller: one entry point for every menu button (`clickfunction` with a
// `forBtns` value), the main panel's sound toggle and coin label, the vehicle showroom and the
// level map. Addressed by name from scenes, delayed calls and scenarios: keep the spellings.

#include "game/menu/level_stars.h"
#include "game/menu/showroom_offer.h"
#include "game/state/game_rules.h"
#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text_label.h"
#include "platform/store/store_keys.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AllAdsFunctions;

class MainMenu : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // The menu commands; the values are what the scene's buttons pass to clickfunction.
    enum class forBtns : std::int32_t {
        NONE = 0,
        PLAY,
        RATEUS,
        SHAREUS,
        LIKEUS,
        QUIT,
        SOUNDON,
        SOUNDOFF,
        YES,
        NO,
        NIGHTMODE,
        DAYMODE,
        LEVELSBACK,
        NEXTBTNSELECT,
        PREVBTNSELECT,
        CARSELECT,
        SELECTPANELBACK,
        BUYBUTTON,
        BACKBUTTON,
        MOREBUTTON,
        PRIVACYBUTTON,
        VIDEOBUTTON,
        REWARDVIDEOBUTTON,
        OTHERGAME1BUTTON,
        OTHERGAME2BUTTON,
        OTHERGAME3BUTTON,
        OTHERGAME4BUTTON,
        ADSPANELCROSSBUTTON,
        LEVELSNEXTBUTTON,
        DAILYREWARDBUTTON,
        CLOSEREWARDBUTTON
    };

    // Entries of allPanels.
    enum Panel {
        MainPanel = 0,
        LevelMapPanel,
        ShowroomPanel,
        LoadingPanel,
        QuitPanel,
        FurtherPanel,
        PanelCount
    };
    static constexpr int VehicleCount = game::VehicleCount;
    static constexpr int AbilityCount = 4;
    static constexpr int LevelCount = game::LevelCount;
    static constexpr int SliderStep = 5;  // slider units per step of changevalues

    // ---- main panel and commands (set in the scene) ----
    std::vector<rl::Handle<rl::GameObject>> allPanels;  // six panels, one shown at a time (Panel)
    rl::Handle<rl::GameObject> audioClick;              // carries the click sound
    rl::Handle<rl::GameObject> audioClickClaimReward;   // carries the daily reward's claim sound
    rl::Handle<rl::GameObject> watchVideoPanel;         // offer: watch a video for free coins
    rl::Handle<rl::TextLabel> watchVideoReplaceText;    // the offer's text
    rl::Handle<rl::GameObject> alladspanel;             // ads panel with a close button
    rl::Handle<rl::GameObject> rewardCanvas;            // holds the daily reward
    rl::Handle<rl::TextLabel> dailyRewardTimer;         // daily reward countdown on the main panel
    std::vector<rl::Handle<rl::Button>> sounds;         // 0 shown while sound is on, 1 while off
    rl::Handle<rl::TextLabel> scoreshowMainMenu;        // coin wallet on the main panel
    rl::Handle<rl::GameObject> notEnoughCashPanel;
    forBtns clickBtns = forBtns::NONE;  // the command being handled
    std::int32_t interval = 3;          // frames between ability slider steps

    // ---- showroom (set in the scene) ----
    std::vector<rl::Handle<rl::GameObject>> allBikes;     // five vehicle displays, the shown one visible
    std::vector<rl::Handle<rl::Button>> leftRight;        // 0 previous vehicle, 1 next vehicle
    std::vector<rl::Handle<rl::Slider>> forCarsAblility;  // four ability bars; addressed by name
    rl::Handle<rl::Button> buyButton;                     // shown only for a locked vehicle
    rl::Handle<rl::Button> JeepSelectbtnInteractionTrue;  // select; pressable for an owned vehicle
    rl::Handle<rl::TextLabel> priceshowJeepSelection;     // price of the shown locked vehicle, "500"
    rl::Handle<rl::TextLabel> scoreshowJeepSelection;     // coin wallet in the showroom
    std::vector<ShowroomOffer> offers;                    // by showroom index: name, price, bars
    rl::Handle<rl::TextLabel> vehicleNameLabel;           // the shown vehicle's name
    rl::Handle<rl::TextLabel> vehicleStatusLabel;         // "Owned", or its price in coins

    // ---- level map (set in the scene) ----
    rl::Handle<rl::GameObject> allLevels;                // children 0..19: the level buttons
    std::vector<rl::Sprite> org_level_image;             // normal picture of each level button
    std::vector<rl::Sprite> level_selected_image;        // highlighted picture of each level button
    rl::Handle<rl::Button> levelnextbtnInteractionTrue;  // the map's next button
    std::vector<LevelStars> lvlstars;                    // star objects of each level button
    rl::Handle<rl::TextLabel> scoreshowLevelSelection;   // coin wallet on the level map

    // ---- process-wide state (survives scene loads); resetStatics() gives the process-start values ----
    static rl::Handle<MainMenu> instance;  // the running menu scene's controller
    static std::int32_t counterCars;       // vehicle index shown in the showroom, 0..4
    static std::int32_t carSelected;       // vehicle index chosen for the level, 0..4 (number = index + 1)
    static std::int32_t levelSelected;     // 0-based index of the level to play, 0..19
    static bool
        showrewardedboolselection;  // the pending rewarded video was asked for by the menu: pays coins
    static void resetStatics();

    // ---- commands ----
    // Stores btn (a forBtns value) in clickBtns and carries it out; unknown values do nothing.
    void clickfunction(int btn);
    void functionCalling();

    // ---- small operations ----
    void closeAllPanels();             // hides every panel, first to last
    void showloadingPlay();            // the level map alone
    void showloadingLevels();          // the main panel alone
    void loadNextScene();              // loads "GamePlay"
    void open_link(std::string link);  // http and https only; anything else is refused and logged
    void replaceText();                // the video offer's text for a player short of coins
    void hideCashNotEnoughPanel();

    // ---- showroom ----
    void hideStoreBtns();  // buy hidden, select pressable
    void showStoreBtns();  // buy shown, select unpressable; nothing at all in the smoke view
    void changevalues();   // one 5-unit step of each ability bar towards the shown vehicle's targets

    // ---- level map ----
    // Chooses level levelNo (0-based): unlocked buttons back to normal, this one highlighted.
    void forDayLevels(int levelNo);

    // Plays the click sound.
    void playClick();
    // Hides every panel and shows entry `panel`.
    void showPanel(int panel);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    // Store handles, resolved on first use so that a read in the frame work is an index.
    struct Keys {
        rl::IntKey totalScore, unlockLevels, sound;
        std::array<rl::IntKey, VehicleCount> unlockCar;  // entry 0 unused: vehicle 1 has no key
        std::array<rl::IntKey, LevelCount> stars;
    };
    Keys& keys();
    // Whether allPanels entry `panel` is shown (its own flag).
    bool panelShown(int panel) const;
    AllAdsFunctions& ads() const;
    void openSetting(const char* settingKey);

    void applySoundSetting();
    // The offer of showroom vehicle `index`, or null outside the list.
    const ShowroomOffer* offer(int index) const;
    void showroomStep();
    void nextVehicle();
    void previousVehicle();
    void buyVehicle();
    void backCommand();
    void levelMapRefresh();
    void setLevelPicture(int level, const rl::Sprite& picture);

    Keys m_keys;
    bool m_keysResolved = false;
};
