#pragma once
// The level scene's controller: builds the chosen level around the chosen vehicle, runs the clock,
// the failure watch and the low-fuel alarm every frame, switches the nine level panels, and handles
// every command word of the level's buttons. Addressed by name from scenes, delayed calls and
// scenarios: keep the spellings.

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/media/camera.h"
#include "platform/engine/media/sound_source.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text_label.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rl::vehicle {
class VehicleController;
}

class GameManager : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Level panels, by index into gamePlayPanels.
    enum Panel {
        HudPanel = 0,
        PausePanel,
        CompletePanel,
        FailedPanel,
        LoadingPanel,
        InstructionsPanel,
        OutOfLivesPanel,
        OutOfFuelPanel,
        OverviewPanel,
        PanelCount
    };
    // Level sounds, by index into allsoundsManager.
    enum Sound {
        CoinSound = 0,
        StarSound,
        CheckpointSound,
        MagnetSound,
        FuelCanSound,
        ExplosionSound,
        FinishSound,
        StarRevealSound,
        ClickSound,
        LowFuelSound,
        SoundCount
    };
    static constexpr int InstructionPageCount = 13;

    // ---- set in the scene ----
    std::vector<rl::Handle<rl::GameObject>> handimages;
    std::vector<rl::Handle<rl::TextLabel>> instructionsAll;
    rl::Prefab gamePlayEnvironment;
    rl::Handle<rl::GameObject> environment_Position;
    std::vector<rl::Prefab> allLevelsActive;
    std::vector<rl::Handle<rl::GameObject>> allLevelsActivePos;
    rl::Handle<rl::TextLabel> showStarsLife;
    std::vector<rl::Handle<rl::GameObject>> gamePlayPanels;
    rl::Handle<rl::GameObject> settingspanel;
    rl::Handle<rl::GameObject> respawnPanelLoading;
    rl::Handle<rl::Button> respawnButton;
    std::vector<rl::Handle<rl::GameObject>> allLevelsStartPos;
    std::vector<rl::Handle<rl::vehicle::VehicleController>> spawnableVehicles;
    std::vector<rl::Handle<rl::vehicle::VehicleController>> _spawnedVehicles;
    std::vector<rl::Handle<rl::GameObject>> allsoundsManager;
    rl::Handle<rl::GameObject> gameplayCamera;
    std::vector<rl::Prefab> explosionVehicles;
    rl::Material greenCheckPoint;
    rl::Vec3 newSavedPosition{0.0f};
    rl::Quat newSavedRotation{0.0f, 0.0f, 0.0f, 0.0f};  // all zero until a checkpoint is passed
    std::vector<rl::Handle<rl::GameObject>> allJeeps;
    rl::Handle<rl::TextLabel> showLevelsCoinsCounter;
    rl::Handle<rl::TextLabel> showLevelTimer;
    rl::Handle<rl::GameObject> winCanvas;
    rl::Handle<rl::Slider> fuelslider;
    rl::Handle<rl::Button> enigneonbtn;  // addressed by name; keep the spelling
    rl::Handle<rl::Camera> starsShowCamFinish;
    rl::Handle<rl::Camera> tutorialCamera;  // carries the overview flight's animator
    std::vector<rl::AnimatorController> alllevelsAnim;
    rl::Handle<rl::TextLabel> showlevelno;
    rl::Handle<rl::GameObject> stopgameplaybtnspressingsObj;

    // ---- process-wide state (survives scene loads) ----
    static rl::Handle<GameManager> instance;
    static std::int32_t starsLifeCounter;
    static std::int32_t levelsCoinsCounter;
    static float levelTotaltimer;
    static bool failBool;
    static bool fuelalertbool;
    static bool vehiclefallfailbool;
    static bool vehiclefueloutfailbool;
    static void resetStatics();

    // ---- operations ----
    void fuelvaluesettings();
    void SelectVehicle();
    void closeAllActiveOne(rl::GameObject* acitveOne);  // addressed by name; keep the spelling
    void closeAllActivePanels();
    void CloseAllHandImagesExceptOne(rl::GameObject* activethisone);
    void CloseAllInstructionExceptOne(rl::TextLabel* activethisone);
    void activeOneLevelAtATime(int levelIndex);
    void activeOneLevelAtATime();
    void CreateVehicles();
    void loadCurrentScene();
    void loadMainScene();
    void loadNextLevel();
    void allFunctions(std::string param);

    // Plays entry `index` of allsoundsManager.
    void playSound(int index);
    rl::SoundSource* sound(int index) const;
    bool panelShown(int index) const;
    bool clockRunning() const { return timerstartbool; }

    // The clock text "{0:00} : {1:00}" for whole seconds.
    static std::string clockText(float seconds);

protected:
    void start() override;
    void update() override;

private:
    void leavePreparation();
    void hideTopStars();
    void startOverview();
    void applySoundSetting();
    void muteForPanel();

    std::int32_t instructioncounter = 0;
    bool timerstartbool = false;
};
