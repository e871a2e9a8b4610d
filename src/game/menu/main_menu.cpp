/*
 * Runs the menu scene as a set of panels, of which showPanel leaves one open. A button passes a
 * number to clickfunction, which stores it in clickBtns; functionCalling then switches panels,
 * swaps ads, writes preferences or moves the showroom. Results appear by polling: update looks at
 * which panel is open and rewrites its labels, buttons and stars from the stored values, so
 * commands rarely refresh anything themselves. The static selections start at zero in start, are
 * filled by the level map and the showroom, and outlive the scene when the play scene is loaded.
 */
#include "game/menu/main_menu.h"

#include "game/ads/all_ads_functions.h"
#include "game/customization/jeep_color_settings.h"
#include "game/menu/daily_rewards_interface.h"
#include "game/state/game_rules.h"
#include "game/state/saved_keys.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/media/sound_source.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/image.h"
#include "platform/services/address_opener.h"
#include "platform/services/settings.h"
#include "platform/store/preference_store.h"
#include "platform/store/store_transaction.h"

// These starting values have a second copy in resetStatics. A new static or a changed default has
// to go into both, or a reset would differ from a fresh process.
rl::Handle<MainMenu> MainMenu::instance = {};
std::int32_t MainMenu::counterCars = 0;
std::int32_t MainMenu::carSelected = 0;
std::int32_t MainMenu::levelSelected = 0;
bool MainMenu::showrewardedboolselection = false;

// Registered in classInfo as the class's reset hook. start also zeroes the selections but leaves
// instance alone; this drops the controller handle too, and awake sets it again.
void MainMenu::resetStatics() {
    instance = {};
    counterCars = 0;
    carSelected = 0;
    levelSelected = 0;
    showrewardedboolselection = false;
}

// Built once, on the first call, and shared afterwards. The strings are lookup names:
// invoke("loadNextScene") in functionCalling depends on the op spelled that way here. The forBtns
// numbers must equal the enum in the header, because clickfunction casts a plain int to it; a
// command inserted in the middle would shift the later ones and break buttons set up with the old
// numbers.
const rl::ClassInfo& MainMenu::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<MainMenu>("MainMenu", &rl::Behaviour::classInfo())
            .field("allPanels", &MainMenu::allPanels)
            .field("audioClick", &MainMenu::audioClick)
            .field("audioClickClaimReward", &MainMenu::audioClickClaimReward)
            .field("watchVideoPanel", &MainMenu::watchVideoPanel)
            .field("watchVideoReplaceText", &MainMenu::watchVideoReplaceText)
            .field("alladspanel", &MainMenu::alladspanel)
            .field("rewardCanvas", &MainMenu::rewardCanvas)
            .field("dailyRewardTimer", &MainMenu::dailyRewardTimer)
            .field("sounds", &MainMenu::sounds)
            .field("scoreshowMainMenu", &MainMenu::scoreshowMainMenu)
            .field("notEnoughCashPanel", &MainMenu::notEnoughCashPanel)
            .field("clickBtns", &MainMenu::clickBtns)
            .field("interval", &MainMenu::interval)
            .field("allBikes", &MainMenu::allBikes)
            .field("leftRight", &MainMenu::leftRight)
            .field("forCarsAblility", &MainMenu::forCarsAblility)
            .field("buyButton", &MainMenu::buyButton)
            .field("JeepSelectbtnInteractionTrue", &MainMenu::JeepSelectbtnInteractionTrue)
            .field("priceshowJeepSelection", &MainMenu::priceshowJeepSelection)
            .field("vehicleNameLabel", &MainMenu::vehicleNameLabel)
            .field("vehicleStatusLabel", &MainMenu::vehicleStatusLabel)
            .field("scoreshowJeepSelection", &MainMenu::scoreshowJeepSelection)
            .field("allLevels", &MainMenu::allLevels)
            .field("org_level_image", &MainMenu::org_level_image)
            .field("level_selected_image", &MainMenu::level_selected_image)
            .field("levelnextbtnInteractionTrue", &MainMenu::levelnextbtnInteractionTrue)
            .field("lvlstars", &MainMenu::lvlstars)
            .field("scoreshowLevelSelection", &MainMenu::scoreshowLevelSelection)
            .staticField("instance", &instance)
            .staticField("counterCars", &counterCars)
            .staticField("carSelected", &carSelected)
            .staticField("levelSelected", &levelSelected)
            .staticField("showrewardedboolselection", &showrewardedboolselection)
            .op("clickfunction", &MainMenu::clickfunction)
            .op("functionCalling", &MainMenu::functionCalling)
            .op("closeAllPanels", &MainMenu::closeAllPanels)
            .op("showloadingPlay", &MainMenu::showloadingPlay)
            .op("showloadingLevels", &MainMenu::showloadingLevels)
            .op("loadNextScene", &MainMenu::loadNextScene)
            .op("open_link", &MainMenu::open_link)
            .op("replaceText", &MainMenu::replaceText)
            .op("hideCashNotEnoughPanel", &MainMenu::hideCashNotEnoughPanel)
            .op("hideStoreBtns", &MainMenu::hideStoreBtns)
            .op("showStoreBtns", &MainMenu::showStoreBtns)
            .op("changevalues", &MainMenu::changevalues)
            .op("forDayLevels", &MainMenu::forDayLevels)
            .op("playClick", &MainMenu::playClick)
            .op("showPanel", &MainMenu::showPanel)
            .enumeration("forBtns", {{"NONE", 0},
                                     {"PLAY", 1},
                                     {"RATEUS", 2},
                                     {"SHAREUS", 3},
                                     {"LIKEUS", 4},
                                     {"QUIT", 5},
                                     {"SOUNDON", 6},
                                     {"SOUNDOFF", 7},
                                     {"YES", 8},
                                     {"NO", 9},
                                     {"NIGHTMODE", 10},
                                     {"DAYMODE", 11},
                                     {"LEVELSBACK", 12},
                                     {"NEXTBTNSELECT", 13},
                                     {"PREVBTNSELECT", 14},
                                     {"CARSELECT", 15},
                                     {"SELECTPANELBACK", 16},
                                     {"BUYBUTTON", 17},
                                     {"BACKBUTTON", 18},
                                     {"MOREBUTTON", 19},
                                     {"PRIVACYBUTTON", 20},
                                     {"VIDEOBUTTON", 21},
                                     {"REWARDVIDEOBUTTON", 22},
                                     {"OTHERGAME1BUTTON", 23},
                                     {"OTHERGAME2BUTTON", 24},
                                     {"OTHERGAME3BUTTON", 25},
                                     {"OTHERGAME4BUTTON", 26},
                                     {"ADSPANELCROSSBUTTON", 27},
                                     {"LEVELSNEXTBUTTON", 28},
                                     {"DAILYREWARDBUTTON", 29},
                                     {"CLOSEREWARDBUTTON", 30}})
            .resetStatics(&MainMenu::resetStatics)
            .build();
    return info;
}

namespace {

// Turns both an index outside the list and an empty handle into null. Since the small setters
// below ignore null, a list left short in the scene costs only the missing element's effect.
template <class T>
T* entry(const std::vector<rl::Handle<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

void setShown(rl::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

// Switches the whole object that carries the component, not just the component, so anything else
// on that object appears and disappears with it.
void setShown(rl::Component* component, bool shown) {
    if (component) component->gameObject().setActive(shown);
}

// Changes only whether the button reacts; its visibility is left to setShown.
void setPressable(rl::Button* button, bool pressable) {
    if (button) button->interactable = pressable;
}

void setText(const rl::Handle<rl::TextLabel>& label, std::string text) {
    if (auto* l = label.get()) l->text = std::move(text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers

MainMenu::Keys& MainMenu::keys() {
    // The flag makes the name lookups happen once per controller. Callers go through keys() rather
    // than m_keys, since the handles mean nothing before this block has run.
    if (!m_keysResolved) {
        rl::PreferenceStore& prefs = engine().prefs();
        m_keys.totalScore = prefs.intKey(game::keys::TotalScore);
        m_keys.unlockLevels = prefs.intKey(game::keys::UnlockLevels);
        m_keys.sound = prefs.intKey(game::keys::Sound);
        // Starts at 1 because the first vehicle has no key. The stored names count from 1 while
        // the array counts from 0, so entry 1 holds unlockCar(2). Entry 0 stays unresolved, which
        // is why showroomStep and buyVehicle check for index >= 1 before reading.
        for (int v = 1; v < VehicleCount; ++v)
            m_keys.unlockCar[static_cast<std::size_t>(v)] = prefs.intKey(game::keys::unlockCar(v + 1));
        for (int n = 0; n < LevelCount; ++n)
            m_keys.stars[static_cast<std::size_t>(n)] = prefs.intKey(game::keys::stars(n));
        m_keysResolved = true;
    }
    return m_keys;
}

AllAdsFunctions& MainMenu::ads() const { return AllAdsFunctions::Instance(engine()); }

void MainMenu::playClick() {
    rl::GameObject* o = audioClick.get();
    if (auto* s = o ? o->getComponent<rl::SoundSource>() : nullptr) s->play();
}

// The panel objects themselves are the record of what is open; there is no separate current-panel
// variable to keep in step. A missing panel counts as hidden.
bool MainMenu::panelShown(int panel) const {
    rl::GameObject* p = entry(allPanels, panel);
    return p && p->activeSelf();
}

void MainMenu::showPanel(int panel) {
    // Hiding comes first because the wanted panel is among those hidden; in the other order it
    // would be switched off again. An index outside allPanels leaves all of them hidden.
    closeAllPanels();
    setShown(entry(allPanels, panel), true);
}

// ---------------------------------------------------------------------------------------------
// Creation, start, frame work

void MainMenu::awake() { instance = this; }

void MainMenu::start() {
    engine().setTimeScale(game::TimeScaleNormal);  // the level may have left the game frozen
    // Overrides whatever the scene set for this field, so a different slider pace has to be
    // changed here.
    interval = 3;
    counterCars = 0;
    carSelected = 0;
    levelSelected = 0;
    // The statics outlive scene loads, so without these resets a return from a level would bring
    // back the previous vehicle, level and video request.
    showrewardedboolselection = false;
    AllAdsFunctions& facade = ads();
    // A level or the loading panel may have left other ad formats up; both are taken down before
    // the big banner goes up.
    facade.hideRectangle1();
    facade.hideNormalBanner1();
    facade.showBigBanner1();
}

void MainMenu::update() {
    rl::PreferenceStore& prefs = engine().prefs();
    // The branches exclude each other, so a frame fills the labels of one panel at most. Polling
    // the wallet here is what makes a purchase or reward visible without a notification.
    if (panelShown(MainPanel)) {
        applySoundSetting();
        setText(scoreshowMainMenu, std::to_string(prefs.getInt(keys().totalScore)));
        // The daily reward object may not exist; the timer label is then emptied instead of
        // keeping an old countdown.
        const DailyRewardsInterface* reward = DailyRewardsInterface::instance.get();
        setText(dailyRewardTimer, reward ? reward->formattedTs : std::string());
    } else if (panelShown(LevelMapPanel)) {
        setText(scoreshowLevelSelection, std::to_string(prefs.getInt(keys().totalScore)));
    } else if (panelShown(ShowroomPanel)) {
        showroomStep();
    }

    // Not tied to the showroom, so the bars keep moving towards their targets on other panels as
    // well. The test for a positive interval must come first, since a modulo by zero is undefined.
    // With interval 3, frames 3, 6 and 9 each take one step.
    if (interval > 0 && time().frameCount % interval == 0) changevalues();

    // Repeated on each frame the map is open, so a newly stored unlock or star record shows up by
    // itself.
    if (panelShown(LevelMapPanel)) levelMapRefresh();
}

// "SOUND" 0 (never changed) or 2: sound on; 1: muted; any other value is not ours and changes nothing.
void MainMenu::applySoundSetting() {
    const int sound = engine().prefs().getInt(keys().sound);
    bool on = false;
    if (sound == 0 || sound == 2)
        on = true;
    else if (sound != 1)
        return;
    // Called from update only while the main panel is shown, so a changed "SOUND" value takes
    // effect there. After a stored 1, the next such frame sets the volume to 0, hides sounds[0]
    // and shows sounds[1].
    engine().setListenerVolume(on ? 1.0f : 0.0f);
    setShown(entry(sounds, 0), on);
    setShown(entry(sounds, 1), !on);
}

// ---------------------------------------------------------------------------------------------
// Commands

void MainMenu::clickfunction(int btn) {
    // The cast accepts numbers outside the enum; they fall to the default branch of
    // functionCalling and do nothing.
    clickBtns = static_cast<forBtns>(btn);
    functionCalling();
}

// Takes its command from clickBtns instead of a parameter, so a caller that skips clickfunction
// must set that field first or the previous command runs again.
void MainMenu::functionCalling() {
    rl::PreferenceStore& prefs = engine().prefs();
    switch (clickBtns) {
        case forBtns::PLAY:
            playClick();
            showPanel(LevelMapPanel);
            break;
        case forBtns::RATEUS:
            openSetting("storePageUrl");
            break;
        case forBtns::QUIT: {
            playClick();
            showPanel(QuitPanel);
            AllAdsFunctions& facade = ads();
            // The quit panel trades the big banner for the rectangle; NO makes the opposite trade.
            // A new way out of this panel has to do the same, or the rectangle stays up.
            facade.hideBigBanner1();
            facade.showRectangle1();
            facade.ShowInterstitail2();
            break;
        }
        case forBtns::SOUNDON:
            playClick();
            // SOUNDON stores the muted value and SOUNDOFF the audible one: each command leaves the
            // state it is named after. Volume and buttons follow in applySoundSetting, not here.
            prefs.setInt(keys().sound, 1);
            break;
        case forBtns::SOUNDOFF:
            prefs.setInt(keys().sound, 2);
            break;
        case forBtns::YES:
            engine().requestQuit();
            break;
        case forBtns::NO: {
            playClick();
            showPanel(MainPanel);
            AllAdsFunctions& facade = ads();
            facade.hideRectangle1();
            facade.showBigBanner1();
            break;
        }
        case forBtns::LEVELSBACK:
            playClick();
            showPanel(MainPanel);
            break;
        case forBtns::NEXTBTNSELECT:
            playClick();
            nextVehicle();
            break;
        case forBtns::PREVBTNSELECT:
            playClick();
            previousVehicle();
            break;
        case forBtns::CARSELECT: {
            playClick();
            // Fixes the choice: counterCars follows the arrows, while carSelected keeps the
            // vehicle that was shown when select was pressed.
            carSelected = counterCars;
            showPanel(LoadingPanel);
            AllAdsFunctions& facade = ads();
            facade.hideBigBanner1();
            facade.showRectangle1();
            facade.ShowInterstitail3();
            // The delayed call is found by its registered name, so renaming the op in classInfo
            // without this string would leave the player on the loading panel.
            invoke("loadNextScene", 5.0);
            break;
        }
        case forBtns::SELECTPANELBACK:
            playClick();
            showPanel(LevelMapPanel);
            break;
        case forBtns::BUYBUTTON:
            playClick();
            buyVehicle();
            break;
        case forBtns::BACKBUTTON:
            playClick();
            backCommand();
            break;
        case forBtns::MOREBUTTON:
            openSetting("developerPageUrl");
            break;
        case forBtns::PRIVACYBUTTON:
        case forBtns::OTHERGAME1BUTTON:
        case forBtns::OTHERGAME2BUTTON:
        case forBtns::OTHERGAME3BUTTON:
        case forBtns::OTHERGAME4BUTTON:
            open_link("");  // no address configured for these
            break;
        case forBtns::VIDEOBUTTON: {
            playClick();
            // Opens on top of the current panel without closing it, so CLOSEREWARDBUTTON only has
            // to hide the offer and swap the ads back.
            setShown(watchVideoPanel.get(), true);
            AllAdsFunctions& facade = ads();
            facade.hideBigBanner1();
            facade.showRectangle1();
            break;
        }
        case forBtns::REWARDVIDEOBUTTON:
            // The reward is paid by the video's reward routing, which reads and clears the flag.
            showrewardedboolselection = true;
            // Called after the flag is set, so a reward delivered while this call is still running
            // already finds it.
            ads().ShowRewardedVidADS();
            break;
        case forBtns::ADSPANELCROSSBUTTON:
            setShown(alladspanel.get(), false);
            showPanel(QuitPanel);
            break;
        case forBtns::LEVELSNEXTBUTTON:
            playClick();
            showPanel(ShowroomPanel);
            break;
        case forBtns::DAILYREWARDBUTTON:
            playClick();
            // The reward canvas has its own handle and no Panel index, so showPanel cannot open
            // it. With the panels closed, panelShown is false for all of them and update leaves
            // their labels alone.
            closeAllPanels();
            setShown(rewardCanvas.get(), true);
            break;
        case forBtns::CLOSEREWARDBUTTON: {
            playClick();
            setShown(watchVideoPanel.get(), false);
            AllAdsFunctions& facade = ads();
            facade.hideRectangle1();
            facade.showBigBanner1();
            break;
        }
        case forBtns::NONE:
        case forBtns::SHAREUS:  // sharing is the share button's own behaviour
        case forBtns::LIKEUS:
        case forBtns::NIGHTMODE:
        case forBtns::DAYMODE:
        default:
            break;
    }
}

// The first that applies: showroom or the further panel -> main panel; level map without the video
// offer -> showroom; the video offer open -> close it.
void MainMenu::backCommand() {
    rl::GameObject* offer = watchVideoPanel.get();
    // True only when the offer exists, which is why the last branch below can use the pointer
    // without another null test.
    const bool offerShown = offer && offer->activeSelf();
    if (panelShown(ShowroomPanel) || panelShown(FurtherPanel))
        showPanel(MainPanel);
    else if (panelShown(LevelMapPanel) && !offerShown)
        showPanel(ShowroomPanel);
    else if (offerShown)
        offer->setActive(false);
}

void MainMenu::openSetting(const char* settingKey) {
    // The settings service is optional. Without it the key is logged and no address is opened, and
    // the caller gets no result to test.
    auto* settings = engine().service<rl::services::Settings>();
    if (!settings) {
        rl::Log::error(std::string("No settings to read ") + settingKey + " from: nothing opened");
        return;
    }
    open_link(settings->getString(settingKey));
}

// ---------------------------------------------------------------------------------------------
// Small operations

void MainMenu::closeAllPanels() {
    // Entries left unset in the scene are skipped by setShown.
    for (auto& panel : allPanels) setShown(panel.get(), false);
}

void MainMenu::showloadingPlay() { showPanel(LevelMapPanel); }

void MainMenu::showloadingLevels() { showPanel(MainPanel); }

void MainMenu::loadNextScene() { engine().loadScene(game::GamePlaySceneName); }

void MainMenu::open_link(std::string link) {
    // Like the settings, the opener may be absent on a platform; the link is then logged and
    // dropped.
    auto* opener = engine().service<rl::services::AddressOpener>();
    if (!opener) {
        rl::Log::error("No way to open addresses here: not opening \"" + link + "\"");
        return;
    }
    opener->openAddress(link);
}

void MainMenu::replaceText() {
    setText(watchVideoReplaceText, "You can watch video to get free cash and buy a new bike from the store.");
}

void MainMenu::hideCashNotEnoughPanel() { setShown(notEnoughCashPanel.get(), false); }

// ---------------------------------------------------------------------------------------------
// Showroom

void MainMenu::hideStoreBtns() {
    // Buy and select are opposites: an owned vehicle can be selected and not bought, a locked one
    // bought and not selected. Change both together, here and in showStoreBtns.
    setShown(buyButton.get(), false);
    setPressable(JeepSelectbtnInteractionTrue.get(), true);
}

void MainMenu::showStoreBtns() {
    if (JeepColorSettings::lerpcambool) return;  // the smoke view keeps both as they are
    setShown(buyButton.get(), true);
    setPressable(JeepSelectbtnInteractionTrue.get(), false);
}

// Owned (key 2) hides the buy button, locked (key 0) shows it with the price; the edges make their
// arrow unpressable. Vehicle 1, and a key holding anything else, count as owned at the first edge.
void MainMenu::showroomStep() {
    rl::PreferenceStore& prefs = engine().prefs();
    setText(scoreshowJeepSelection, std::to_string(prefs.getInt(keys().totalScore)));
    const int index = counterCars;
    // Guards the array read on the next line: index 0 has no key. With five vehicles, indices 1 to
    // 4 pass.
    const bool hasKey = index >= 1 && index < VehicleCount;
    // -1 stands for "no key" and matches neither 0 nor 2, so vehicle 1 falls through to the last
    // branch below.
    const int owned = hasKey ? prefs.getInt(keys().unlockCar[static_cast<std::size_t>(index)]) : -1;
    const bool last = index == VehicleCount - 1;
    if (const ShowroomOffer* shown = offer(index)) {
        setText(vehicleNameLabel, shown->name);
        const bool locked = hasKey && owned == 0;
        // The status label carries the unit, as in "500 coins", while the price label further down
        // gets the bare "500".
        setText(vehicleStatusLabel, locked ? std::to_string(shown->price) + " coins" : std::string("Owned"));
    }
    if (hasKey && owned == 2) {
        // The arrow is only switched off here, frame after frame; previousVehicle switches it on
        // again when the player leaves the last vehicle.
        if (last) setPressable(entry(leftRight, 1), false);
        hideStoreBtns();
    } else if (hasKey && owned == 0) {
        if (const ShowroomOffer* o = offer(index)) setText(priceshowJeepSelection, std::to_string(o->price));
        if (last) setPressable(entry(leftRight, 1), false);
        showStoreBtns();
    } else {
        // Nothing lies before the first vehicle. nextVehicle makes this arrow pressable again.
        setPressable(entry(leftRight, 0), false);
        hideStoreBtns();
    }
}

// The pointer refers into offers, so it must not be kept across a change to that list. Callers
// treat null as "no data for this vehicle" and skip their work.
const ShowroomOffer* MainMenu::offer(int index) const {
    if (index < 0 || index >= static_cast<int>(offers.size())) return nullptr;
    return &offers[static_cast<std::size_t>(index)];
}

void MainMenu::changevalues() {
    // The targets are looked up afresh on each step, so pressing an arrow mid-movement simply
    // turns the bars towards the new vehicle.
    const ShowroomOffer* shown = offer(counterCars);
    if (!shown) return;
    const auto& targets = shown->abilities;
    for (int k = 0; k < AbilityCount; ++k) {
        rl::Slider* bar = entry(forCarsAblility, k);
        if (!bar) continue;
        const float target = static_cast<float>(targets[static_cast<std::size_t>(k)]);
        const float v = bar->value();
        // A bar rests only when it equals its target exactly, so its value and target should
        // differ by a multiple of SliderStep. From 40 to a target of 55 it goes 45, 50, 55 and
        // stops.
        if (v < target)
            bar->setValue(v + SliderStep);
        else if (v > target)
            bar->setValue(v - SliderStep);
    }
}

void MainMenu::nextVehicle() {
    // Does no range check of its own: it counts on showroomStep having made the next arrow
    // unpressable at the last vehicle. From 0, the counter becomes 1, the previous arrow wakes up,
    // display 1 appears and display 0 goes.
    counterCars += 1;
    setPressable(entry(leftRight, 0), true);
    setShown(entry(allBikes, counterCars), true);
    setShown(entry(allBikes, counterCars - 1), false);
}

void MainMenu::previousVehicle() {
    // The mirror image, relying on the previous arrow being unpressable at vehicle 0. From 4, the
    // counter becomes 3, the next arrow wakes up, display 3 appears and display 4 goes.
    counterCars -= 1;
    setPressable(entry(leftRight, 1), true);
    setShown(entry(allBikes, counterCars), true);
    setShown(entry(allBikes, counterCars + 1), false);
}

// The vehicle and its price in one commit: a crash or a full disk keeps both or neither.
void MainMenu::buyVehicle() {
    const int index = counterCars;
    // The first vehicle has no key to write, so it cannot be sold; the check also keeps the array
    // access below in range.
    if (index < 1 || index >= VehicleCount) return;
    rl::PreferenceStore& prefs = engine().prefs();
    const ShowroomOffer* sold = offer(index);
    if (!sold) return;
    const int price = sold->price;
    // A player short of coins leaves here with nothing written. A balance equal to the price is
    // enough: 500 coins for a price of 500 leaves 0.
    if (prefs.getInt(keys().totalScore) < price) return;
    // Has to exist before the first write and be committed after the last, so that both values
    // belong to it. No refresh follows: the next showroomStep reads the stored 2, hides the buy
    // button and makes select pressable.
    rl::StoreTransaction purchase(prefs);
    prefs.setInt(keys().unlockCar[static_cast<std::size_t>(index)], 2);
    prefs.setInt(keys().totalScore, prefs.getInt(keys().totalScore) - price);
    purchase.commit();
}

// ---------------------------------------------------------------------------------------------
// Level map

void MainMenu::setLevelPicture(int level, const rl::Sprite& picture) {
    rl::GameObject* parent = allLevels.get();
    // The sign is tested before the cast, because -1 as an unsigned size would become a huge
    // index.
    rl::GameObject* button = parent && level >= 0 ? parent->child(static_cast<std::size_t>(level)) : nullptr;
    if (!button) return;
    // The image is what shows; the button keeps the same picture so both agree.
    if (auto* image = button->getComponent<rl::Image>()) image->sprite = picture;
    if (auto* b = button->getComponent<rl::Button>()) b->sprite = picture;
}

namespace {
// Same bounds rule as entry, for pictures held by value; the result points into the list.
const rl::Sprite* sprite(const std::vector<rl::Sprite>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}
}  // namespace

void MainMenu::forDayLevels(int levelNo) {
    playClick();
    // Only records the choice; the level itself starts later, after the showroom's select command.
    levelSelected = levelNo;
    rl::PreferenceStore& prefs = engine().prefs();
    // Levels past the last one have no button: the loop stops there, whatever the stored value.
    for (int index = 0; index < LevelCount && index <= prefs.getInt(keys().unlockLevels); ++index)
        if (const rl::Sprite* normal = sprite(org_level_image, index)) setLevelPicture(index, *normal);
    // Must follow the loop above: the chosen level is normally among the unlocked ones, and
    // resetting the pictures afterwards would wipe out its highlight.
    if (const rl::Sprite* selected = sprite(level_selected_image, levelNo))
        setLevelPicture(levelNo, *selected);
    // The next button becomes usable once a level has been chosen; nothing in this class makes it
    // unpressable again.
    setPressable(levelnextbtnInteractionTrue.get(), true);
}

// Only ever makes buttons pressable and shows stars; the scene starts them locked and hidden.
void MainMenu::levelMapRefresh() {
    rl::PreferenceStore& prefs = engine().prefs();
    rl::GameObject* parent = allLevels.get();
    // The bound is inclusive because the stored value is the index of the highest open level: 3
    // makes buttons 0, 1, 2 and 3 pressable. LevelCount caps a larger value.
    for (int index = 0; index < LevelCount && index <= prefs.getInt(keys().unlockLevels); ++index) {
        rl::GameObject* child = parent ? parent->child(static_cast<std::size_t>(index)) : nullptr;
        setPressable(child ? child->getComponent<rl::Button>() : nullptr, true);
    }
    for (int i = 0; i < static_cast<int>(lvlstars.size()); ++i) {
        // Strict here, unlike the loop above: with a stored value of 3, stars are drawn for levels
        // 0 to 2, and level 3 is open but shows none.
        if (i >= prefs.getInt(keys().unlockLevels)) continue;
        const auto& stars = lvlstars[static_cast<std::size_t>(i)].stars;
        // lvlstars is sized by the scene and may be longer than the array of resolved keys;
        // entries beyond LevelCount are read by name instead of running past the array.
        const auto record = [&] {
            return i < LevelCount ? prefs.getInt(keys().stars[static_cast<std::size_t>(i)])
                                  : prefs.getInt(game::keys::stars(i));
        };
        // Bounded by both the star objects and the record: a record of 2 with three objects shows
        // the first two, and a record of 5 stops at three.
        for (int j = 0; j < static_cast<int>(stars.size()) && j < record(); ++j)
            setShown(stars[static_cast<std::size_t>(j)].get(), true);
    }
}
