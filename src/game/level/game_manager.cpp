/*
 * Carries one level from scene load to exit. start() clears the state, builds the track and
 * environment picked by MainMenu's selections, and parks the chosen jeep with its engine off;
 * SelectVehicle() then hands over control and starts the clock. update() polls static flags such
 * as failBool and turns them into effects, so raising a flag is enough to request a failure.
 * allFunctions() receives the button words and mostly switches panels, time scale and ad banners
 * together. The HUD panel's visibility doubles as the condition for the clock and the low-fuel
 * alarm.
 */
#include "game/level/game_manager.h"

#include "game/ads/all_ads_functions.h"
#include "game/ads/facade_access.h"
#include "game/level/driving_controls.h"
#include "game/level/level_reward_count.h"
#include "game/level/player_game_play.h"
#include "game/level/vehicle_spawner.h"
#include "game/menu/main_menu.h"
#include "game/state/game_rules.h"
#include "game/state/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/animator.h"
#include "platform/engine/media/sound_source.h"
#include "platform/engine/type_desc.h"
#include "platform/services/analytics.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_registry.h"

#include <cstdio>

// Old values are still here when a level scene loads again, so start() rewrites each of these by
// hand. A static added here also needs a line in start(), in resetStatics() and in the staticField
// list.
rl::Handle<GameManager> GameManager::instance = {};
std::int32_t GameManager::starsLifeCounter = 0;
std::int32_t GameManager::levelsCoinsCounter = 0;
float GameManager::levelTotaltimer = 0.0f;
bool GameManager::failBool = false;
bool GameManager::fuelalertbool = false;
bool GameManager::vehiclefallfailbool = false;
bool GameManager::vehiclefueloutfailbool = false;

// Restores the initial values without needing an instance; it is handed to the class description
// below. Lives go back to 0 here and become 3 only when start() runs.
void GameManager::resetStatics() {
    instance = {};
    starsLifeCounter = 0;
    levelsCoinsCounter = 0;
    levelTotaltimer = 0.0f;
    failBool = false;
    fuelalertbool = false;
    vehiclefallfailbool = false;
    vehiclefueloutfailbool = false;
}

// Built once, on the first call. The strings are the names under which fields and operations are
// found, so renaming one breaks whatever addresses it by that name. activeOneLevelAtATime is
// overloaded, so the cast is needed to pick the version taking an int; the version without
// arguments is not registered.
const rl::ClassInfo& GameManager::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<GameManager>("GameManager", &rl::Behaviour::classInfo())
            .field("instructioncounter", &GameManager::instructioncounter)
            .field("handimages", &GameManager::handimages)
            .field("instructionsAll", &GameManager::instructionsAll)
            .field("gamePlayEnvironment", &GameManager::gamePlayEnvironment)
            .field("environment_Position", &GameManager::environment_Position)
            .field("allLevelsActive", &GameManager::allLevelsActive)
            .field("allLevelsActivePos", &GameManager::allLevelsActivePos)
            .field("showStarsLife", &GameManager::showStarsLife)
            .field("gamePlayPanels", &GameManager::gamePlayPanels)
            .field("settingspanel", &GameManager::settingspanel)
            .field("respawnPanelLoading", &GameManager::respawnPanelLoading)
            .field("respawnButton", &GameManager::respawnButton)
            .field("allLevelsStartPos", &GameManager::allLevelsStartPos)
            .field("spawnableVehicles", &GameManager::spawnableVehicles)
            .field("_spawnedVehicles", &GameManager::_spawnedVehicles)
            .field("allsoundsManager", &GameManager::allsoundsManager)
            .field("gameplayCamera", &GameManager::gameplayCamera)
            .field("explosionVehicles", &GameManager::explosionVehicles)
            .field("greenCheckPoint", &GameManager::greenCheckPoint)
            .field("newSavedPosition", &GameManager::newSavedPosition)
            .field("newSavedRotation", &GameManager::newSavedRotation)
            .field("allJeeps", &GameManager::allJeeps)
            .field("showLevelsCoinsCounter", &GameManager::showLevelsCoinsCounter)
            .field("showLevelTimer", &GameManager::showLevelTimer)
            .field("timerstartbool", &GameManager::timerstartbool)
            .field("winCanvas", &GameManager::winCanvas)
            .field("fuelslider", &GameManager::fuelslider)
            .field("enigneonbtn", &GameManager::enigneonbtn)
            .field("starsShowCamFinish", &GameManager::starsShowCamFinish)
            .field("tutorialCamera", &GameManager::tutorialCamera)
            .field("alllevelsAnim", &GameManager::alllevelsAnim)
            .field("showlevelno", &GameManager::showlevelno)
            .field("stopgameplaybtnspressingsObj", &GameManager::stopgameplaybtnspressingsObj)
            .staticField("instance", &instance)
            .staticField("starsLifeCounter", &starsLifeCounter)
            .staticField("levelsCoinsCounter", &levelsCoinsCounter)
            .staticField("levelTotaltimer", &levelTotaltimer)
            .staticField("failBool", &failBool)
            .staticField("fuelalertbool", &fuelalertbool)
            .staticField("vehiclefallfailbool", &vehiclefallfailbool)
            .staticField("vehiclefueloutfailbool", &vehiclefueloutfailbool)
            .op("fuelvaluesettings", &GameManager::fuelvaluesettings)
            .op("SelectVehicle", &GameManager::SelectVehicle)
            .op("closeAllActivePanels", &GameManager::closeAllActivePanels)
            .op("activeOneLevelAtATime",
                static_cast<void (GameManager::*)(int)>(&GameManager::activeOneLevelAtATime))
            .op("CreateVehicles", &GameManager::CreateVehicles)
            .op("loadCurrentScene", &GameManager::loadCurrentScene)
            .op("loadMainScene", &GameManager::loadMainScene)
            .op("loadNextLevel", &GameManager::loadNextLevel)
            .op("allFunctions", &GameManager::allFunctions)
            .resetStatics(&GameManager::resetStatics)
            .build();
    return info;
}

// ---------------------------------------------------------------------------------------------
// Helpers

rl::SoundSource* GameManager::sound(int index) const {
    // An index out of range, an empty handle and an object without a SoundSource all give null,
    // which playSound() treats as silence.
    if (index < 0 || index >= static_cast<int>(allsoundsManager.size())) return nullptr;
    rl::GameObject* o = allsoundsManager[static_cast<std::size_t>(index)].get();
    return o ? o->getComponent<rl::SoundSource>() : nullptr;
}

void GameManager::playSound(int index) {
    if (auto* s = sound(index)) s->play();
}

bool GameManager::panelShown(int index) const {
    // A missing panel counts as hidden, so callers need no check of their own.
    if (index < 0 || index >= static_cast<int>(gamePlayPanels.size())) return false;
    rl::GameObject* p = gamePlayPanels[static_cast<std::size_t>(index)].get();
    return p && p->activeSelf();
}

std::string GameManager::clockText(float seconds) {
    // For example, 125.9 becomes 125 and prints "02 : 05". Minutes do not roll over into hours:
    // 3725 seconds print "62 : 05".
    const int whole = static_cast<int>(seconds);  // the fraction is dropped
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d", whole / 60, whole % 60);
    return text;
}

// "SOUND" 0 or 2: volume 1; 1: volume 0; any other value leaves it.
void GameManager::applySoundSetting() {
    const int sound = engine().prefs().getInt(game::keys::Sound);
    if (auto volume = game::volumeForSound(sound)) engine().setListenerVolume(*volume);
}

void GameManager::muteForPanel() {
    // Mutes only when the stored setting is a known one. applySoundSetting() leaves the volume
    // alone for other values, so a mute made then could not be undone on resume.
    if (game::soundSettingKnown(engine().prefs().getInt(game::keys::Sound))) engine().setListenerVolume(0.0f);
}

// ---------------------------------------------------------------------------------------------
// Level start

void GameManager::start() {
    rl::Engine& e = engine();
    AllAdsFunctions& ads = game::adsFacade(e);
    ads.hideBigBanner1();
    ads.hideRectangle1();
    ads.showNormalBanner1();

    // Published early so that other code can reach this level's manager through the static handle.
    instance = this;
    fuelalertbool = false;
    vehiclefallfailbool = false;
    vehiclefueloutfailbool = false;
    failBool = false;
    // The clock stays stopped until SelectVehicle() sets this.
    timerstartbool = false;
    starsLifeCounter = 0;
    levelsCoinsCounter = 0;
    levelTotaltimer = 0.0f;
    instructioncounter = 0;

    // Both selections count from 0. A negative one turns into a huge index in the cast, which at()
    // rejects with an exception instead of reading outside the list.
    const auto level = static_cast<std::size_t>(MainMenu::levelSelected);
    const auto car = static_cast<std::size_t>(MainMenu::carSelected);
    rl::GameObject& envPos = *environment_Position;
    e.instantiate(gamePlayEnvironment, envPos.position(), envPos.rotation());
    // The position and prefab lists run in parallel: entry n of each belongs to level n, and so
    // does entry n of allLevelsStartPos.
    rl::GameObject& trackPos = *allLevelsActivePos.at(level);
    e.instantiate(allLevelsActive.at(level), trackPos.position(), trackPos.rotation());

    rl::GameObject& jeep = *allJeeps.at(car);
    rl::GameObject& startPose = *allLevelsStartPos.at(level);
    jeep.setActive(true);
    // The controller is teleported first, then the object itself gets the same pose, so a jeep
    // without a controller is placed as well.
    if (auto* controller = jeep.getComponent<rl::vehicle::VehicleController>())
        controller->teleport(startPose.position(), startPose.rotation());
    jeep.setPosition(startPose.position());
    jeep.setRotation(startPose.rotation());

    // Holds the vehicle still while instructions or the overview are on screen; SelectVehicle()
    // reverses both calls.
    if (auto* vehicle = e.findObjectOfType<rl::vehicle::VehicleController>()) {
        vehicle->canControl = false;
        vehicle->killEngine();
    }

    // Replaces the 0 set above. The label is written separately, so the two must change together.
    starsLifeCounter = 3;
    showStarsLife->text = "3";
    respawnButton->interactable = false;

    // The preference is written when the last instruction page is reached. Until then each level
    // start opens the instructions; afterwards it goes straight to the overview.
    if (e.prefs().getString(game::keys::Instruction).empty()) {
        closeAllActiveOne(gamePlayPanels.at(InstructionsPanel).get());
    } else {
        startOverview();
    }
    fuelvaluesettings();
    applySoundSetting();
}

// The overview camera flies the chosen level's flight under the overview panel.
void GameManager::startOverview() {
    // Reached from start() or from the last instruction page, and ended by
    // "skipbuttonlvloverview". alllevelsAnim needs an entry for the selected level, as at() throws
    // on a short list.
    rl::GameObject& camera = tutorialCamera->gameObject();
    camera.setActive(true);
    if (auto* animator = camera.getComponent<rl::Animator>())
        animator->setController(alllevelsAnim.at(static_cast<std::size_t>(MainMenu::levelSelected)));
    closeAllActiveOne(gamePlayPanels.at(OverviewPanel).get());
}

// With a slider maximum of 100 and level index 2, the value asked for is 100 * 3 = 300, which is
// held to 100. Level index 0 asks for exactly the maximum.
void GameManager::fuelvaluesettings() {
    // The slider keeps the value within its range, so it shows full.
    fuelslider->setValue(fuelslider->max() * static_cast<float>(MainMenu::levelSelected + 1));
}

void GameManager::SelectVehicle() {
    // Disabled at once so that the button cannot start the engine a second time.
    enigneonbtn->interactable = false;
    if (auto* vehicle = engine().findObjectOfType<rl::vehicle::VehicleController>()) {
        vehicle->canControl = true;
        vehicle->startEngine();
    }
    // Only permits the clock to run; update() also wants the HUD panel shown before it adds time.
    timerstartbool = true;
    // Fuel starts to burn here rather than at level load. The vehicle comes from the registry, a
    // separate lookup from the search above, so it must have been registered as the player's.
    if (auto* registry = rl::vehicle::VehicleRegistry::of(engine()))
        if (auto* player = registry->playerVehicle()) player->setFuelConsumption(true);
}

// ---------------------------------------------------------------------------------------------
// Per frame: level number, clock, checkpoint pose, failure, low-fuel alarm.

void GameManager::update() {
    // Read once for the level number and the clock, so both see the same state within a frame.
    const bool hud = panelShown(HudPanel);
    if (hud) showlevelno->text = std::to_string(MainMenu::levelSelected + 1);

    if (timerstartbool && hud) {
        levelTotaltimer += static_cast<float>(time().deltaTime);
        showLevelTimer->text = clockText(levelTotaltimer);
    }

    // A one-shot request raised by the player code. The flag is cleared even when there is no
    // player instance, in which case the request is dropped and the previously saved pose stays.
    if (PlayerGamePlay::savePositionRotation) {
        if (PlayerGamePlay* player = PlayerGamePlay::instance.get()) {
            newSavedPosition = player->savePosition;
            newSavedRotation = player->saveRotation;
        }
        PlayerGamePlay::savePositionRotation = false;
    }

    // Also a one-shot: whoever raises failBool gets the failure handling on the next pass through
    // here. It is cleared at the end, so the interstitial and the lose event come once per failure
    // and not every frame.
    if (failBool) {
        muteForPanel();
        engine().setTimeScale(game::TimeScalePanel);
        // This also hides the HUD panel, which stops the clock at the time of failure.
        closeAllActiveOne(gamePlayPanels.at(FailedPanel).get());
        AllAdsFunctions& ads = game::adsFacade(engine());
        ads.hideNormalBanner1();
        ads.showRectangle1();
        ads.ShowInterstitail4();
        if (auto* analytics = engine().service<rl::services::Analytics>())
            analytics->logEvent(game::levelLoseEvent(MainMenu::levelSelected));
        failBool = false;
    }

    // The panel is asked about again instead of reusing hud, because the failure branch above may
    // have closed it in this same frame.
    if (!fuelalertbool && panelShown(HudPanel)) {
        // The tank first: finding the dashboard walks every component, so only when the alarm is due.
        auto* registry = rl::vehicle::VehicleRegistry::of(engine());
        // Without a registry or a player vehicle this is null, and the check simply repeats next
        // frame.
        auto* player = registry ? registry->playerVehicle() : nullptr;
        rl::vehicle::Dashboard* dashboard = nullptr;
        // The limit is strict: 9.9 is due for the alarm, 10.0 is not.
        if (player && player->fuel() < 10.0f) dashboard = engine().findObjectOfType<rl::vehicle::Dashboard>();
        if (dashboard && dashboard->fuelGaugeShown()) {
            playSound(LowFuelSound);
            // Set only once the sound has been requested, so a low tank with its gauge hidden
            // keeps being checked. From then on the alarm is silent until the flag is cleared, as
            // start() does.
            fuelalertbool = true;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Panels

void GameManager::closeAllActiveOne(rl::GameObject* acitveOne) {
    // Closing has to come first, since the panel to open is normally in the same list and would be
    // switched off again. Passing null leaves them all closed.
    closeAllActivePanels();
    if (acitveOne) acitveOne->setActive(true);
}

void GameManager::closeAllActivePanels() {
    // Empty entries are skipped. The settings panel has its own field and is not touched here
    // unless the scene lists it among these panels too.
    for (auto& panel : gamePlayPanels)
        if (rl::GameObject* p = panel.get()) p->setActive(false);
}

void GameManager::CloseAllHandImagesExceptOne(rl::GameObject* activethisone) {
    // A null argument leaves every hand hidden, which is what "instructionnextbtn" relies on when
    // a page has no picture.
    for (auto& hand : handimages)
        if (rl::GameObject* h = hand.get()) h->setActive(false);
    if (activethisone) activethisone->setActive(true);
}

void GameManager::CloseAllInstructionExceptOne(rl::TextLabel* activethisone) {
    // Switches the object that carries the label, so anything else on that object goes with it.
    for (auto& text : instructionsAll)
        if (rl::TextLabel* t = text.get()) t->gameObject().setActive(false);
    if (activethisone) activethisone->gameObject().setActive(true);
}

// ---------------------------------------------------------------------------------------------
// Placement and scene-load operations (no rule of the game calls them; kept for the scene)

void GameManager::activeOneLevelAtATime() {
    // Tracks are templates here: "hiding" them means hiding the copies made from them.
    for (auto* o : engine().findAllWithTag("Track")) o->setActive(false);
}

void GameManager::activeOneLevelAtATime(int levelIndex) {
    // Levels count from 1 here, unlike MainMenu::levelSelected: 3 means list index 2. A value
    // outside 1 to 6 returns before anything is hidden.
    if (levelIndex < 1 || levelIndex > 6) return;
    // Must run before the new copy is made; a copy carrying the "Track" tag would otherwise be
    // hidden along with the old ones.
    activeOneLevelAtATime();
    const auto index = static_cast<std::size_t>(levelIndex - 1);
    // Guards the track only. When either list is too short no track is made, yet the vehicle below
    // is still moved if its start pose exists.
    if (index < allLevelsActivePos.size() && index < allLevelsActive.size()) {
        rl::GameObject& pos = *allLevelsActivePos[index];
        engine().instantiate(allLevelsActive[index], pos.position(), pos.rotation());
    }
    // Moves the first spawnable vehicle, whichever car is selected in the menu.
    if (!spawnableVehicles.empty() && spawnableVehicles[0] && index < allLevelsStartPos.size()) {
        rl::GameObject& vehicle = spawnableVehicles[0]->gameObject();
        vehicle.setPosition(allLevelsStartPos[index]->position());
        vehicle.setRotation(allLevelsStartPos[index]->rotation());
    }
}

void GameManager::CreateVehicles() {
    const auto car = static_cast<std::size_t>(MainMenu::carSelected);
    rl::GameObject& startPose = *allLevelsStartPos.at(static_cast<std::size_t>(MainMenu::levelSelected));
    for (std::size_t i = 0; i < spawnableVehicles.size(); ++i) {
        rl::vehicle::VehicleController* vehicle = spawnableVehicles.at(car).get();
        VehicleSpawner::placeVehicle(vehicle, startPose.position(), startPose.rotation(), false, false,
                                     false);
        vehicle->gameObject().setActive(false);
        _spawnedVehicles.emplace_back(vehicle);
    }
    rl::vehicle::VehicleController* chosen = _spawnedVehicles.at(car).get();
    chosen->gameObject().setActive(true);
    // Registration is what lets SelectVehicle() and the fuel check in update() find this vehicle
    // through playerVehicle().
    if (auto* registry = rl::vehicle::VehicleRegistry::of(engine())) registry->registerPlayerVehicle(chosen);
}

// levelSelected is left unchanged, so the reloaded scene builds the same level again.
void GameManager::loadCurrentScene() { engine().loadScene(engine().activeScene()->name()); }
void GameManager::loadMainScene() { engine().loadScene(game::MainMenuSceneName); }
void GameManager::loadNextLevel() {
    // The choice of level travels to the new scene in this static, so it has to change before the
    // load: start() reads it there.
    MainMenu::levelSelected += 1;
    engine().loadScene(game::GamePlaySceneName);
}

// ---------------------------------------------------------------------------------------------
// Commands

void GameManager::hideTopStars() {
    // With no reward object there is nothing to hide, and each star handle may be empty on its
    // own.
    if (LevelRewardCount* win = LevelRewardCount::instance.get()) {
        for (auto* star : {&win->topstar1, &win->topstar2, &win->topstar3})
            if (rl::GameObject* s = star->get()) s->setActive(false);
    }
}

void GameManager::leavePreparation() {
    // Pausing, settings and failure change the time scale, so it is put back before leaving for
    // another scene.
    engine().setTimeScale(game::TimeScaleNormal);
    // Has to be asked before the panels are switched; afterwards the complete panel would count as
    // hidden and the stars would stay on screen.
    if (panelShown(CompletePanel)) hideTopStars();
    closeAllActiveOne(gamePlayPanels.at(LoadingPanel).get());
}

// Matches the word exactly, including case, and runs at most one branch. An unknown word does
// nothing and reports nothing.
void GameManager::allFunctions(std::string param) {
    rl::Engine& e = engine();
    // Looked up on each press rather than stored, so no stale pointer is kept. The cast relies on
    // the lookup returning an object of the class it was given.
    auto controls = [&e]() -> DrivingControls* {
        return static_cast<DrivingControls*>(e.findLive(DrivingControls::classInfo()));
    };
    // The click sounds even when no controls are live; only the switch of steering method is
    // skipped.
    auto setControlType = [&](int type) {
        playSound(ClickSound);
        if (DrivingControls* c = controls()) c->SetMobileController(type);
    };

    if (param == "pausebtn") {
        muteForPanel();
        playSound(ClickSound);
        e.setTimeScale(game::TimeScalePause);
        closeAllActiveOne(gamePlayPanels.at(PausePanel).get());
        AllAdsFunctions& ads = game::adsFacade(e);
        ads.hideNormalBanner1();
        ads.showRectangle1();
        ads.ShowInterstitail5();
    } else if (param == "resumebtn") {
        // The volume comes back before the click is played, so that the click can be heard.
        applySoundSetting();
        playSound(ClickSound);
        e.setTimeScale(game::TimeScaleNormal);
        closeAllActiveOne(gamePlayPanels.at(HudPanel).get());
        AllAdsFunctions& ads = game::adsFacade(e);
        ads.hideRectangle1();
        ads.showNormalBanner1();
    } else if (param == "settingsbtnclick") {
        playSound(ClickSound);
        e.setTimeScale(game::TimeScalePanel);
        // Opened on top without closing other panels, so "closesettings" only has to hide this one
        // to reveal what was there before.
        settingspanel->setActive(true);
        AllAdsFunctions& ads = game::adsFacade(e);
        ads.hideNormalBanner1();
        ads.showRectangle1();
    } else if (param == "closesettings") {
        playSound(ClickSound);
        e.setTimeScale(game::TimeScaleNormal);
        settingspanel->setActive(false);
        AllAdsFunctions& ads = game::adsFacade(e);
        ads.hideRectangle1();
        ads.showNormalBanner1();
    } else if (param == "instructionnextbtn") {
        playSound(ClickSound);
        // Stops at 12, the last of 13 pages counted from 0. The first press moves from page 0 to
        // page 1, and the twelfth press reaches page 12.
        if (instructioncounter < InstructionPageCount - 1) ++instructioncounter;
        const auto page = static_cast<std::size_t>(instructioncounter);
        // Pictures and texts are separate lists that may differ in length; a page beyond the end
        // of one shows nothing from it.
        CloseAllHandImagesExceptOne(page < handimages.size() ? handimages[page].get() : nullptr);
        CloseAllInstructionExceptOne(page < instructionsAll.size() ? instructionsAll[page].get() : nullptr);
        // Reaching the last page does not wait for another press: the same press records
        // completion and moves on to the overview.
        if (instructioncounter == InstructionPageCount - 1) {
            e.prefs().setString(game::keys::Instruction, std::string(game::keys::InstructionCompleted));
            startOverview();
        }
    } else if (param == "skipbuttonlvloverview") {
        // Showing the HUD lets update() write the level number, but the vehicle stays locked and
        // the clock stopped until SelectVehicle() is called.
        closeAllActiveOne(gamePlayPanels.at(HudPanel).get());
        tutorialCamera->gameObject().setActive(false);
    } else if (param == "leftrightbtncontrol") {
        setControlType(0);
    } else if (param == "leftsidecontrol") {
        setControlType(1);
    } else if (param == "steeringcontrol") {
        setControlType(2);
    } else if (param == "gyrocontrol") {
        setControlType(3);  // the joystick, not tilt: addressed by name, keep it
    } else if (param == "rewardedvideoforrespawn") {
        // Raised before the video is requested, so it is already set should the ad call finish at
        // once. The refuel command does the same with its own flag.
        vehiclefallfailbool = true;
        game::adsFacade(e).ShowRewardedVidADS();
    } else if (param == "rewardedvideoforrespawncross") {
        AllAdsFunctions& ads = game::adsFacade(e);
        ads.hideRectangle1();
        ads.showNormalBanner1();
        playSound(ClickSound);
        e.setTimeScale(game::TimeScaleNormal);
        // The HUD goes too, so the clock and the low-fuel alarm wait until it is shown again.
        closeAllActivePanels();
    } else if (param == "rewardedvideoforrefuelvehicle") {
        vehiclefueloutfailbool = true;
        game::adsFacade(e).ShowRewardedVidADS();
    } else if (param == "rewardedvideoforrefuelvehiclecross") {
        AllAdsFunctions& ads = game::adsFacade(e);
        ads.hideRectangle1();
        ads.showNormalBanner1();
        playSound(ClickSound);
        // Turning down the refuel ends in the normal failure path: update() picks this up, shows
        // the failed panel, and swaps the banner restored above for the rectangle again.
        failBool = true;
    } else if (param == "respawnbtn") {
        playSound(ClickSound);
    } else if (param == "nextbtn") {
        playSound(ClickSound);
        e.setTimeScale(game::TimeScaleNormal);
        // Advanced before the comparison below. If LevelCount were 6, index 4 would become 5 and
        // load the game scene, while index 5 would become 6 and lead to the menu.
        MainMenu::levelSelected += 1;
        hideTopStars();
        closeAllActiveOne(gamePlayPanels.at(LoadingPanel).get());
        // After the last level there is no next track: the player goes to the menu, whose level map
        // then shows everything unlocked.
        e.loadScene(MainMenu::levelSelected >= game::LevelCount ? game::MainMenuSceneName
                                                                : game::GamePlaySceneName);
    } else if (param == "restartbtn") {
        playSound(ClickSound);
        // Resets time and puts up the loading panel before the load is requested.
        leavePreparation();
        e.loadScene(e.activeScene()->name());
    } else if (param == "restart") {
        // Goes straight to the reload, leaving the time scale and the panels as they are, unlike
        // "restartbtn".
        playSound(ClickSound);
        e.loadScene(e.activeScene()->name());
    } else if (param == "homebtn") {
        playSound(ClickSound);
        leavePreparation();
        e.loadScene(game::MainMenuSceneName);
    } else if (param == "lerpbrakevalueDown" || param == "lerpbrakevalueUp") {
        // Recognised; they do nothing.
    }
}
