#include "content/scenes/gameplay_scene.h"

#include "content/scenes/common_objects.h"
#include "content/scenes/gameplay_customization.h"
#include "content/scenes/gameplay_vehicles.h"
#include "content/scenes/level_tracks.h"
#include "content/scenes/settings_page_ui.h"
#include "content/scenes/ui_builder.h"
#include "content/vehicles/vehicle_catalogue.h"
#include "game/level/camera_tutorial_animation.h"
#include "game/level/destroy_particles.h"
#include "game/level/driving_controls.h"
#include "game/level/explosion_finish.h"
#include "game/level/game_manager.h"
#include "game/level/label_pop.h"
#include "game/level/level_fail_code_for_jeep.h"
#include "game/level/level_reward_count.h"
#include "game/level/pe_destory_timed.h"
#include "game/level/player_game_play.h"
#include "game/level/respawn_panel_timer.h"
#include "game/level/vehicle_spawner.h"
#include "game/menu/main_menu.h"
#include "game/replay/ghost_car.h"
#include "game/replay/run_recorder.h"
#include "game/state/game_rules.h"
#include "platform/engine/media/animator.h"
#include "platform/engine/media/camera.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/media/renderer.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/vehicle_controller.h"

#include <string_view>

namespace rl::content {
namespace {

using ui::button;
using ui::image;
using ui::label;

// What each instruction page says, the keys and gamepad buttons that do it on a desktop, and the
// control it explains: a picture of it where the driving screen has it, and where the hand stands
// and which way it points at it. A page about no control points at its Next button.
struct InstructionPage {
    const char* text;
    const char* keys;
    const char* control;  // the control's picture ("" for none)
    Vec2 at;              // where the driving screen has it
    Vec2 size;
    Vec2 hand;  // where the hand stands
    const char* handSprite;
};
constexpr Vec2 kNextAt{640, 620};
constexpr InstructionPage kInstructionPages[GameManager::InstructionPageCount] = {
    {"Welcome to the mountains! Drive from the start line to the finish arch without falling off.",
     "",
     "",
     {},
     {},
     {640, 530},
     "hand_down"},
    {"Press the engine button to start your engine. The clock starts with it.",
     "Click or tap it: the keys and the gamepad drive once the engine runs.",
     "engine",
     {1000, 524},
     {260, 62},
     {820, 524},
     "hand_right"},
    {"Hold the gas pedal to drive forward.",
     "Keyboard: Up arrow or W.   Gamepad: right trigger or D-pad up.",
     "pedal_gas",
     {1180, 620},
     {120, 150},
     {1050, 610},
     "hand_right"},
    {"Hold the brake pedal to slow down; hold it at a standstill to reverse.",
     "Keyboard: Down arrow or S.   Gamepad: left trigger or D-pad down.",
     "pedal_brake",
     {1040, 640},
     {120, 110},
     {910, 640},
     "hand_right"},
    {"Steer with the left and right buttons, or pick tilt, a wheel or a joystick in Settings.",
     "Keyboard: Left and Right arrows, or A and D.   Gamepad: left stick or D-pad.",
     "arrow_right",
     {230, 640},
     {120, 110},
     {360, 640},
     "hand_left"},
    {"The handbrake locks the rear wheels: use it for tight bends.",
     "Keyboard: Space.   Gamepad: A or B.   Boost, where a vehicle has it: Shift, or X.",
     "handbrake",
     {900, 650},
     {110, 90},
     {780, 650},
     "hand_right"},
    {"Drive through every checkpoint gate: if you fall, you come back at the last one you passed.",
     "",
     "",
     {},
     {},
     {640, 530},
     "hand_down"},
    {"Coins are added to your wallet when you finish. Spend them on vehicles, paint and smoke.",
     "",
     "coin",
     {156, 126},
     {40, 40},
     {156, 205},
     "hand_up"},
    {"A magnet pulls nearby coins to you for 10 seconds.", "", "", {}, {}, {640, 530}, "hand_down"},
    {"Watch the fuel gauge! Fuel cans add 20 to your tank. An empty tank stops the vehicle.",
     "",
     "fuel",
     {168, 80},
     {276, 22},
     {168, 160},
     "hand_up"},
    {"You have 3 lives. A fall costs one; every star you pick up gives one back.",
     "",
     "heart",
     {48, 126},
     {40, 40},
     {48, 205},
     "hand_up"},
    {"Finish fast for three stars. Stars unlock nothing, but they look good on the map.",
     "",
     "",
     {},
     {},
     {640, 530},
     "hand_down"},
    {"That's all. Stop at any time with the pause button. Enjoy the drive!",
     "Keyboard: Escape.   Gamepad: Start.",
     "pause",
     {1220, 146},
     {70, 70},
     {1220, 232},
     "hand_up"},
};

std::function<void()> command(GameManager& gm, const char* word) {
    Handle<GameManager> h(&gm);
    return [h, w = std::string(word)] {
        if (GameManager* g = h.get()) g->allFunctions(w);
    };
}

// Effects copied at run time: the pickup sparkle and each vehicle's wreck explosion.
Prefab sparklePrefab() {
    return Prefab{"CoinParticles", [](Engine& e) -> GameObject& {
                      auto& o = e.createObject("CoinParticles");
                      auto& fx = o.addComponent<ParticleEffect>();
                      fx.effect = "sparkle";
                      fx.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
                      o.addComponent<DestroyParticles>();
                      return o;
                  }};
}

// The flash a checkpoint gate gives when it is passed.
Prefab gateFlashPrefab() {
    return Prefab{"GateFlash", [](Engine& e) -> GameObject& {
                      auto& o = e.createObject("GateFlash");
                      auto& fx = o.addComponent<ParticleEffect>();
                      fx.effect = "gateflash";
                      fx.startColor = {0.45f, 1.0f, 0.55f, 1.0f};
                      o.addComponent<DestroyParticles>();
                      return o;
                  }};
}

Prefab explosionPrefab(int vehicleIndex) {
    return Prefab{"Explosion" + std::to_string(vehicleIndex + 1), [vehicleIndex](Engine& e) -> GameObject& {
                      auto& o = e.createObject("Explosion" + std::to_string(vehicleIndex + 1));
                      auto& fx = o.addComponent<ParticleEffect>();
                      fx.effect = "explosion";
                      fx.startColor = {1.0f, 0.55f, 0.1f, 1.0f};
                      auto& wreck = e.createObject("Wreck", &o);
                      auto& r = wreck.addComponent<Renderer>();
                      r.mesh = "vehicle" + std::to_string(vehicleIndex + 1) + ".wreck";
                      r.materials = {material("burnt", {0.12f, 0.1f, 0.09f, 1.0f})};
                      o.addComponent<ExplosionFinish>();
                      o.addComponent<PEDestoryTimed>();
                      return o;
                  }};
}

Prefab environmentPrefab() {
    return Prefab{"GamePlayEnvironment", [](Engine& e) -> GameObject& {
                      auto& o = e.createObject("Environment");
                      auto& sky = e.createObject("Sky", &o);
                      auto& r = sky.addComponent<Renderer>();
                      r.mesh = "sky";
                      r.materials = {material("sky", {0.55f, 0.72f, 0.92f, 1.0f})};
                      auto& sun = e.createObject("Sun", &o);
                      sun.setRotation(Quat(glm::radians(Vec3(50.0f, -30.0f, 0.0f))));
                      return o;
                  }};
}

void buildPanels(Engine& e, GameManager& gm, LevelRewardCount*& win) {
    GameObject& canvas = ui::canvas(e, "GamePlayCanvas");
    const Color dim{0.03f, 0.05f, 0.08f, 0.8f};
    const Color clear{0.0f, 0.0f, 0.0f, 0.0f};
    gm.gamePlayPanels.resize(GameManager::PanelCount);

    // The screen is laid out around the ad slots (see ad_slots_layout_test). While driving, the
    // banner holds the top edge right of x 320 down to y 100: the readouts stand in the top-left
    // corner. A panel shown with the rectangle ad (bottom left, or top right) keeps its title and
    // readouts top left and its buttons bottom right.
    // 0: HUD
    GameObject& hud = ui::panel(e, canvas, "HUD", clear, false);
    gm.gamePlayPanels[GameManager::HudPanel] = &hud;
    gm.showlevelno = &label(e, hud, "LevelNumber", {70, 34}, {110, 44}, "1", 30);
    gm.showLevelTimer = &label(e, hud, "Clock", {220, 34}, {170, 44}, "00 : 00", 34);
    gm.fuelslider = &ui::slider(e, hud, "FuelSlider", {168, 80}, {276, 22}, 0.0f, 1.0f, 1.0f);
    auto& gauge = e.createObject("FuelGauge", &hud);
    gauge.setPosition({168, 80, 0});
    auto& dashboard = gauge.addComponent<vehicle::Dashboard>();
    dashboard.fuelGauge = &gauge;
    gm.showStarsLife = &label(e, hud, "Lives", {92, 126}, {60, 44}, "3", 30);
    image(e, hud, "LivesIcon", {48, 126}, {40, 40}, "heart");
    gm.showLevelsCoinsCounter = &label(e, hud, "Coins", {220, 126}, {100, 44}, "0", 30);
    gm.showLevelsCoinsCounter->gameObject().addComponent<LabelPop>();
    image(e, hud, "CoinsIcon", {156, 126}, {40, 40}, "coin");
    gm.respawnButton = &button(e, hud, "RespawnButton", {84, 192}, {136, 60}, "Respawn", "respawn");
    {
        Handle<GameManager> h(&gm);
        gm.respawnButton->onClick([h] {
            if (VehicleSpawner* s = VehicleSpawner::instance.get()) s->Spawn();
            if (GameManager* g = h.get()) g->allFunctions("respawnbtn");
        });
    }
    // With the driving controls, clear of the vehicle and the road ahead.
    gm.enigneonbtn = &button(e, hud, "EngineButton", {1000, 524}, {260, 62}, "Start engine", "engine");
    {
        Handle<GameManager> h(&gm);
        gm.enigneonbtn->onClick([h] {
            if (GameManager* g = h.get()) g->SelectVehicle();
        });
    }
    button(e, hud, "PauseButton", {1220, 146}, {70, 70}, "II", "pause", command(gm, "pausebtn"));
    button(e, hud, "SettingsButton", {1140, 146}, {70, 70}, "Settings", "settings",
           command(gm, "settingsbtnclick"));

    // The driving controls and their layout markers (layout 1 mirrors layout 0).
    auto& controls = e.createObject("DrivingControls", &hud);
    auto& dc = controls.addComponent<DrivingControls>();
    dc.gasButton = &button(e, hud, "Gas", {1180, 620}, {120, 150}, "Gas", "pedal_gas");
    dc.brakeButton = &button(e, hud, "Brake", {1040, 640}, {120, 110}, "Brake", "pedal_brake");
    dc.leftButton = &button(e, hud, "Left", {90, 640}, {120, 110}, "<", "arrow_left");
    dc.rightButton = &button(e, hud, "Right", {230, 640}, {120, 110}, ">", "arrow_right");
    dc.handbrakeButton = &button(e, hud, "Handbrake", {900, 650}, {110, 90}, "Handbrake", "handbrake");
    dc.NOSButton = &button(e, hud, "NOS", {1180, 470}, {100, 100}, "NOS", "nos");
    dc.NOSButtonSteeringWheel = &button(e, hud, "NOSWheel", {380, 640}, {100, 100}, "NOS", "nos");
    {
        auto& wheel = e.createObject("SteeringWheel", &hud);
        wheel.setPosition({170, 600, 0});
        wheel.addComponent<UiRect>().size = {220, 220};
        dc.steeringWheel = &wheel.addComponent<vehicle::SteeringWheelControl>();
        auto& stick = e.createObject("Joystick", &hud);
        stick.setPosition({170, 600, 0});
        stick.addComponent<UiRect>().size = {200, 200};
        dc.joystick = &stick.addComponent<vehicle::JoystickControl>();
        wheel.setActive(false);
        stick.setActive(false);
    }
    dc.NOSButtonSteeringWheel->gameObject().setActive(false);
    auto marker = [&](const char* name, Vec2 at) -> Handle<GameObject> {
        auto& m = e.createObject(name, &hud);
        m.setPosition({at.x, at.y, 0});
        return &m;
    };
    // Layout 0 ("old"): steering on the left, pedals on the right; layout 1 swaps the sides.
    dc.leftbtnTransformold = marker("LeftMarker0", {90, 640});
    dc.rigntbtnTransformold = marker("RightMarker0", {230, 640});
    dc.racebtnTransformold = marker("GasMarker0", {1180, 620});
    dc.brakebtnTransformold = marker("BrakeMarker0", {1040, 640});
    dc.handbrakebtnTransformold = marker("HandbrakeMarker0", {900, 650});
    dc.steeringTransformold = marker("WheelMarker0", {170, 600});
    dc.joystickTransformold = marker("JoystickMarker0", {170, 600});
    dc.leftbtnTransform = marker("LeftMarker1", {1050, 640});
    dc.rigntbtnTransform = marker("RightMarker1", {1190, 640});
    dc.racebtnTransform = marker("GasMarker1", {100, 620});
    dc.brakebtnTransform = marker("BrakeMarker1", {240, 640});
    dc.handbrakebtnTransform = marker("HandbrakeMarker1", {380, 650});
    dc.steeringTransform = marker("WheelMarker1", {1110, 600});
    dc.joystickTransform = marker("JoystickMarker1", {1110, 600});
    dc.leftcontrolselected = Sprite{"layout_left_selected"};
    dc.leftcontrolselectedOLD = Sprite{"layout_left"};
    dc.rightcontrolselected = Sprite{"layout_right_selected"};
    dc.rightcontrolselectedOLD = Sprite{"layout_right"};
    dc.leftrightcontrolselected = Sprite{"steer_buttons_selected"};
    dc.leftrightcontrolselectedOLD = Sprite{"steer_buttons"};
    dc.tiltcontrolselected = Sprite{"steer_tilt_selected"};
    dc.tiltcontrolselectedOLD = Sprite{"steer_tilt"};
    dc.steeringcontrolselected = Sprite{"steer_wheel_selected"};
    dc.steeringcontrolselectedOLD = Sprite{"steer_wheel"};
    dc.joystickcontrolselected = Sprite{"steer_joystick_selected"};
    dc.joystickcontrolselectedOLD = Sprite{"steer_joystick"};

    // 1: pause
    GameObject& pause = ui::panel(e, canvas, "PausePanel", dim, false);
    gm.gamePlayPanels[GameManager::PausePanel] = &pause;
    label(e, pause, "Title", {340, 160}, {560, 80}, "Paused", 56);
    button(e, pause, "Resume", {790, 570}, {300, 80}, "Resume", "button", command(gm, "resumebtn"));
    button(e, pause, "Restart", {1110, 570}, {300, 80}, "Restart", "button", command(gm, "restartbtn"));
    button(e, pause, "Home", {790, 665}, {300, 80}, "Home", "button", command(gm, "homebtn"));
    button(e, pause, "Settings", {1110, 665}, {300, 80}, "Settings", "button",
           command(gm, "settingsbtnclick"));

    // 2: level complete, on its own canvas
    GameObject& winCanvas = ui::canvas(e, "WinCanvas");
    winCanvas.setActive(false);
    gm.winCanvas = &winCanvas;
    GameObject& complete = ui::panel(e, winCanvas, "LevelCompletePanel", dim, false);
    gm.gamePlayPanels[GameManager::CompletePanel] = &complete;
    // The title, the rating and the time top left; the coin tally and the buttons bottom right.
    label(e, complete, "Title", {340, 46}, {620, 64}, "Level complete!", 48);
    auto& lrc = complete.addComponent<LevelRewardCount>();
    win = &lrc;
    lrc.gamePlaytimershow = &label(e, complete, "Time", {300, 128}, {200, 44}, "00 : 00", 34);
    ui::panel(e, complete, "TallyCard", {0.1f, 0.13f, 0.18f, 0.92f}, true, {940, 602}, {640, 204});
    label(e, complete, "EarnedCaption", {770, 526}, {300, 34}, "Coins this level", 24);
    lrc.earndCoins = &label(e, complete, "Earned", {990, 526}, {120, 34}, "0", 28);
    label(e, complete, "PreviousCaption", {770, 562}, {300, 34}, "Coins before", 24);
    lrc.previousCoinsText = &label(e, complete, "Previous", {990, 562}, {120, 34}, "0", 28);
    label(e, complete, "TotalCaption", {770, 598}, {300, 34}, "Added to wallet", 24);
    lrc.totalCoinsText = &label(e, complete, "Total", {990, 598}, {120, 34}, "0", 28);
    lrc.coinAudioSource =
        ui::sound(e, &complete, "CountingSound", "counting", 1.0, true).getComponent<SoundSource>();
    // The tally's marks: coins stacking up beside its rows (one, two, three), not stars, so that
    // the rating is the only row of stars on the panel.
    auto reveal = [&](const char* name, Vec2 at) -> Handle<Animator> {
        auto& o = e.createObject(name, &complete);
        o.setPosition({at.x, at.y, 0});
        o.addComponent<UiRect>().size = {28, 28};
        o.addComponent<Image>().sprite = Sprite{"coin"};
        auto& a = o.addComponent<Animator>();
        a.setEnabled(false);
        return &a;
    };
    lrc.onestaranim = reveal("OneStarAnim", {1090, 526});
    lrc.twocoins1 = reveal("TwoCoins1", {1090, 562});
    lrc.twocoins2 = reveal("TwoCoins2", {1124, 562});
    lrc.threecoins1 = reveal("ThreeCoins1", {1090, 598});
    lrc.threecoins2 = reveal("ThreeCoins2", {1124, 598});
    lrc.threecoins3 = reveal("ThreeCoins3", {1158, 598});
    // The run's rating: one to three stars, the rest empty slots.
    auto topStar = [&](const char* name, const char* sprite) -> Handle<GameObject> {
        auto& s = image(e, complete, name, {104, 150}, {136, 136}, sprite);
        s.gameObject().setActive(false);
        return &s.gameObject();
    };
    lrc.topstar1 = topStar("TopStar1", "stars_one");
    lrc.topstar2 = topStar("TopStar2", "stars_two");
    lrc.topstar3 = topStar("TopStar3", "stars_three");
    for (auto [name, word, x] :
         {std::tuple{"Next", "nextbtn", 1140.0f}, std::tuple{"Restart", "restartbtn", 940.0f},
          std::tuple{"Home", "homebtn", 740.0f}}) {
        auto& b = button(e, complete, std::string(name) + "Button", {x, 664}, {180, 64}, name, "button",
                         command(gm, word));
        b.gameObject().setActive(false);
        lrc.completePanelButtons.emplace_back(&b.gameObject());
    }

    // 3: failed
    GameObject& failed = ui::panel(e, canvas, "LevelFailedPanel", dim, false);
    gm.gamePlayPanels[GameManager::FailedPanel] = &failed;
    label(e, failed, "Title", {340, 160}, {600, 80}, "Level failed", 56);
    button(e, failed, "Restart", {820, 630}, {220, 80}, "Restart", "button", command(gm, "restartbtn"));
    button(e, failed, "Home", {1070, 630}, {220, 80}, "Home", "button", command(gm, "homebtn"));

    // 4: loading
    GameObject& loading = ui::panel(e, canvas, "LoadingPanel", {0.02f, 0.03f, 0.05f, 1.0f}, false);
    gm.gamePlayPanels[GameManager::LoadingPanel] = &loading;
    label(e, loading, "Title", {640, 360}, {600, 80}, "Loading...", 48);

    // 5: instructions, one page at a time (page 0 shown first)
    GameObject& instructions = ui::panel(e, canvas, "InstructionsPanel", dim, false);
    gm.gamePlayPanels[GameManager::InstructionsPanel] = &instructions;
    label(e, instructions, "Title", {640, 150}, {700, 70}, "How to play", 48);
    for (int page = 0; page < GameManager::InstructionPageCount; ++page) {
        const InstructionPage& p = kInstructionPages[page];
        auto& text =
            label(e, instructions, "Page" + std::to_string(page), {640, 290}, {900, 150}, p.text, 30);
        // The page's keys and its control's picture come and go with its text.
        if (*p.keys) label(e, text.gameObject(), "Keys", {640, 400}, {1000, 40}, p.keys, 24);
        if (std::string_view(p.control) == "fuel")
            ui::slider(e, text.gameObject(), "Control", p.at, p.size, 0.0f, 1.0f, 0.7f);
        else if (*p.control)
            image(e, text.gameObject(), "Control", p.at, p.size, p.control);
        auto& hand = image(e, instructions, "Hand" + std::to_string(page), p.hand, {90, 90}, p.handSprite);
        text.gameObject().setActive(page == 0);
        hand.gameObject().setActive(page == 0);
        gm.instructionsAll.emplace_back(&text);
        gm.handimages.emplace_back(&hand.gameObject());
    }
    button(e, instructions, "Next", kNextAt, {240, 80}, "Next", "button", command(gm, "instructionnextbtn"));

    // 6: out of lives; 7: out of fuel
    GameObject& lives = ui::panel(e, canvas, "OutOfLivesPanel", dim, false);
    gm.gamePlayPanels[GameManager::OutOfLivesPanel] = &lives;
    label(e, lives, "Title", {340, 160}, {600, 80}, "No lives left", 52);
    button(e, lives, "Watch", {900, 630}, {500, 90}, "Watch a video to respawn", "video",
           command(gm, "rewardedvideoforrespawn"));
    button(e, lives, "Cross", {1215, 630}, {70, 70}, "X", "close",
           command(gm, "rewardedvideoforrespawncross"));
    GameObject& fuel = ui::panel(e, canvas, "OutOfFuelPanel", dim, false);
    gm.gamePlayPanels[GameManager::OutOfFuelPanel] = &fuel;
    label(e, fuel, "Title", {340, 160}, {600, 80}, "Out of fuel", 52);
    button(e, fuel, "Watch", {900, 630}, {500, 90}, "Watch a video to refuel", "video",
           command(gm, "rewardedvideoforrefuelvehicle"));
    button(e, fuel, "Cross", {1215, 630}, {70, 70}, "X", "close",
           command(gm, "rewardedvideoforrefuelvehiclecross"));

    // 8: overview
    GameObject& overview = ui::panel(e, canvas, "OverviewPanel", clear, false);
    gm.gamePlayPanels[GameManager::OverviewPanel] = &overview;
    label(e, overview, "Title", {640, 136}, {600, 56}, "Track overview", 36);
    button(e, overview, "Skip", {1160, 660}, {180, 70}, "Skip", "button",
           command(gm, "skipbuttonlvloverview"));

    // Outside the panel list: settings, the respawn wait, the finish blocker.
    GameObject& settings = ui::panel(e, canvas, "SettingsPanel", dim, false);
    gm.settingspanel = &settings;
    // Shown with the rectangle ad: steering top left, the layout and the way back bottom right.
    label(e, settings, "Title", {170, 46}, {300, 60}, "Settings", 44);
    label(e, settings, "SteeringCaption", {500, 46}, {300, 40}, "Steering", 28);
    dc.leftrightbtn = &button(e, settings, "SteerButtons", {95, 152}, {150, 100}, "Buttons", "steer_buttons",
                              command(gm, "leftrightbtncontrol"));
    dc.tiltcontrolbtn = &button(e, settings, "SteerTilt", {255, 152}, {150, 100}, "Tilt", "steer_tilt",
                                command(gm, "leftsidecontrol"));
    dc.steeringwheelbtn = &button(e, settings, "SteerWheel", {415, 152}, {150, 100}, "Wheel", "steer_wheel",
                                  command(gm, "steeringcontrol"));
    dc.joystickbtn = &button(e, settings, "SteerJoystick", {575, 152}, {150, 100}, "Joystick",
                             "steer_joystick", command(gm, "gyrocontrol"));
    label(e, settings, "LayoutCaption", {850, 524}, {400, 36}, "Button layout", 28);
    {
        Handle<DrivingControls> h(&dc);
        dc.leftcontrolbutton =
            &button(e, settings, "LayoutLeft", {760, 620}, {150, 100}, "Steer left", "layout_left", [h] {
                if (auto* d = h.get()) d->setLeftRightControl(2);
            });
        dc.rightcontrolbutton =
            &button(e, settings, "LayoutRight", {930, 620}, {150, 100}, "Steer right", "layout_right", [h] {
                if (auto* d = h.get()) d->setLeftRightControl(1);
            });
    }
    button(e, settings, "Close", {1150, 620}, {180, 80}, "Close", "button", command(gm, "closesettings"));

    GameObject& respawn = ui::panel(e, canvas, "RespawnPanelLoading", dim, false);
    gm.respawnPanelLoading = &respawn;
    label(e, respawn, "Title", {640, 360}, {700, 80}, "Back to the last checkpoint...", 44);
    respawn.addComponent<RespawnPanelTimer>();

    GameObject& blocker = ui::panel(e, canvas, "StopGamePlayButtons", clear, false);
    gm.stopgameplaybtnspressingsObj = &blocker;
    blocker.addComponent<LevelFailCodeForJeep>();

    // The full settings screen, opened from the settings panel, over everything else.
    Handle<SettingsPage> page(&buildSettingsPage(e));
    button(e, settings, "MoreSettings", {935, 620}, {310, 80}, "More settings", "button_settings", [page] {
        if (SettingsPage* p = page.get()) p->open();
    });
}

void buildSounds(Engine& e, GameManager& gm) {
    struct Clip {
        const char* name;
        double seconds;
        bool loop;
    };
    static constexpr Clip clips[GameManager::SoundCount] = {
        {"coin", 0.25, false},  {"star", 0.6, false},       {"checkpoint", 0.5, false},
        {"magnet", 0.6, false}, {"fuelcan", 0.5, false},    {"explosion", 1.6, false},
        {"finish", 2.5, false}, {"starreveal", 0.4, false}, {"click", 0.1, false},
        {"lowfuel", 1.2, true},
    };
    auto& root = e.createObject("Sounds");
    for (const Clip& c : clips)
        gm.allsoundsManager.emplace_back(&ui::sound(e, &root, c.name, c.name, c.seconds, c.loop));
}

}  // namespace

void buildGamePlayScene(Engine& e) {
    // First, so that the commands a replay gives reach the level controller in the same frame.
    RunRecorder& recorder = e.createObject("RunRecorder").addComponent<RunRecorder>();
    auto& controller = e.createObject("GameManager");
    GameManager& gm = controller.addComponent<GameManager>();
    auto& spawnerObject = e.createObject("VehicleSpawner");
    VehicleSpawner& spawner = spawnerObject.addComponent<VehicleSpawner>();

    // Cameras: the follow camera, the overview flight, the finish view.
    auto& camera = e.createObject("GamePlayCamera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>();
    camera.addComponent<vehicle::FollowCamera>().allowBonnetView = true;
    gm.gameplayCamera = &camera;
    auto& tutorial = e.createObject("TutorialCamera");
    auto& tutorialCam = tutorial.addComponent<Camera>();
    tutorialCam.priority = 1;
    tutorial.addComponent<Animator>();
    tutorial.addComponent<CameraTutorialAnimation>();
    tutorial.setActive(false);
    gm.tutorialCamera = &tutorialCam;
    auto& finishCam = e.createObject("StarsShowCamFinish");
    finishCam.addComponent<Camera>().priority = 2;
    finishCam.setActive(false);
    gm.starsShowCamFinish = finishCam.getComponent<Camera>();

    // The scenery and the twenty tracks (templates: only the chosen one is made).
    gm.gamePlayEnvironment = environmentPrefab();
    gm.environment_Position = &e.createObject("EnvironmentPosition");
    auto& positions = e.createObject("LevelPositions");
    const int chosen = MainMenu::levelSelected >= 0 && MainMenu::levelSelected < game::LevelCount
                           ? MainMenu::levelSelected
                           : 0;
    for (int level = 0; level < game::LevelCount; ++level) {
        gm.allLevelsActive.push_back(trackPrefab(level));
        gm.allLevelsActivePos.emplace_back(
            &e.createObject("TrackPosition" + std::to_string(level + 1), &positions));
        auto& start = e.createObject("StartPosition" + std::to_string(level + 1), &positions);
        // Only the chosen level's track is built now; the others get theirs when they are played.
        if (level == chosen) {
            const TrackData& track = levelTrack(level);
            start.setPosition(track.startPose.position);
            start.setRotation(track.startPose.rotation);
            gm.alllevelsAnim.push_back(overviewFlight(level));
        } else {
            gm.alllevelsAnim.push_back(AnimatorController{"Overview" + std::to_string(level + 1), nullptr});
        }
        gm.allLevelsStartPos.emplace_back(&start);
    }

    // The five vehicles, hidden until the level start shows the chosen one.
    for (int index = 0; index < game::VehicleCount; ++index) {
        GameObject& jeep = buildLevelVehicle(e, index, sparklePrefab());
        if (auto* player = jeep.getComponent<PlayerGamePlay>()) player->gateFlash = gateFlashPrefab();
        gm.allJeeps.emplace_back(&jeep);
        auto* controllerComponent = jeep.getComponent<vehicle::VehicleController>();
        gm.spawnableVehicles.emplace_back(controllerComponent);
        spawner.selectableVehicles.emplace_back(controllerComponent);
        gm.explosionVehicles.push_back(explosionPrefab(index));
    }
    // The shop's paint and smoke on the driven vehicle.
    addGamePlayJeepSelect(e, gm.allJeeps, MainMenu::carSelected);
    gm.greenCheckPoint = material("green", {0.1f, 0.85f, 0.2f, 1.0f});

    LevelRewardCount* win = nullptr;
    buildPanels(e, gm, win);
    // The record lines: under the win panel's time, its replay buttons beside them, all in the
    // top-left corner (the rectangle ad can be at either other corner); and on the overview.
    recorder.winRecordLabel = &label(e, *gm.gamePlayPanels[GameManager::CompletePanel], "RecordNote",
                                     {300, 182}, {250, 30}, "", 16);
    recorder.overviewRecordLabel = &label(e, *gm.gamePlayPanels[GameManager::OverviewPanel], "RecordNote",
                                          {640, 112}, {600, 40}, "", 28);
    {
        Handle<RunRecorder> r(&recorder);
        recorder.watchReplayButton =
            &button(e, *gm.gamePlayPanels[GameManager::CompletePanel], "WatchReplayButton", {560, 118},
                    {220, 56}, "Watch replay", "button", [r] {
                        if (RunRecorder* rr = r.get()) rr->watchReplay();
                    });
        recorder.exportReplayButton =
            &button(e, *gm.gamePlayPanels[GameManager::CompletePanel], "ExportReplayButton", {560, 184},
                    {220, 56}, "Export replay", "button", [r] {
                        if (RunRecorder* rr = r.get()) rr->exportReplay();
                    });
        recorder.exportNote = &label(e, *gm.gamePlayPanels[GameManager::CompletePanel], "ExportNote",
                                     {340, 100}, {560, 26}, "", 16);
        // The best run's ghost, and its gap at each gate under the fuel gauge.
        GhostCar& ghost = e.createObject("Ghost").addComponent<GhostCar>();
        ghost.gapLabel =
            &label(e, *gm.gamePlayPanels[GameManager::HudPanel], "GhostGap", {640, 140}, {240, 44}, "", 32);
        recorder.slowMotionButton = &button(e, *gm.gamePlayPanels[GameManager::HudPanel], "SlowMotionButton",
                                            {1170, 220}, {200, 60}, "Slow motion", "button", [r] {
                                                if (RunRecorder* rr = r.get()) rr->toggleSlowMotion();
                                            });
    }
    if (auto* controls = e.findObjectOfType<DrivingControls>())
        controls->canUseNos = vehicleHasBoost(MainMenu::carSelected);
    buildSounds(e, gm);
    addPlayerNotice(e);
}

}  // namespace rl::content
