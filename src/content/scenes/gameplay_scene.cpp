/*
 * Builds the complete level scene: recorder, level controller, spawner, cameras, tracks, vehicles,
 * panels and sounds, wired together through the controller's fields. The level and vehicle picked
 * in the menu are read from MainMenu's static values during the build, so they have to be set
 * before it starts. Panels are made in one pass and filed in the controller by index; the record
 * labels and replay buttons are then hung on them, which fixes that order. At run time most
 * buttons send a command word to GameManager::allFunctions, while a few call the spawner, the
 * driving controls, the recorder or the settings page directly. Lists that describe the same
 * levels or vehicles are filled in step, so that one index fits them all.
 */
#include "content/scenes/gameplay_scene.h"

#include "content/scenes/binding_hint_ui.h"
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

#include <iterator>
#include <string>
#include <string_view>

namespace rl::content {
namespace {

using ui::button;
using ui::image;
using ui::label;

// Where the driving controls stand in the two button layouts: layout 0 ("old") steers on the left
// with the pedals on the right, layout 1 swaps the sides. The controls are made at layout 0's
// places; both layouts' markers, which the layout switch moves them to, come from this table.
struct ControlLayout {
    // Centres of the controls, not corners. The gas pedal at {1180, 620}, 120 by 150, covers x
    // 1120 to 1240 and y 545 to 695. The boost buttons have no field here and so get no layout
    // markers.
    Vec2 left, right, gas, brake, handbrake, wheel, joystick;
};
// The row's index is the layout number, used in the marker names and in LayoutMarker::slots, so
// the rows must keep their order. Layout 1 reflects layout 0 about x 640, x becoming 1280 - x: the
// gas pedal goes from 1180 to 100. The arrows also trade places: left's 90 reflects to 1190, but
// that place goes to right, and left gets 1050, so that the left arrow still stands to the left of
// the right one.
constexpr ControlLayout kControlLayouts[] = {
    {.left = {90, 640},
     .right = {230, 640},
     .gas = {1180, 620},
     .brake = {1040, 640},
     .handbrake = {900, 650},
     .wheel = {170, 600},
     .joystick = {170, 600}},
    {.left = {1050, 640},
     .right = {1190, 640},
     .gas = {100, 620},
     .brake = {240, 640},
     .handbrake = {380, 650},
     .wheel = {1110, 600},
     .joystick = {1110, 600}},
};
// These sizes serve both the HUD buttons and their pictures on the instruction pages, so a resized
// control keeps a picture of its own size.
constexpr Vec2 kGasPedalSize{120, 150};
constexpr Vec2 kBrakePedalSize{120, 110};
constexpr Vec2 kArrowSize{120, 110};
constexpr Vec2 kHandbrakeSize{110, 90};

// The markers of one layout, in the order the scene has them ("LeftMarker0" ... "JoystickMarker1"),
// and the controller's handle for each layout's marker.
struct LayoutMarker {
    // First part of the marker's object name: "Gas" in layout 1 gives "GasMarker1".
    const char* control;
    // Names a field of ControlLayout without choosing a row, so that one table entry can read its
    // place from either layout.
    Vec2 ControlLayout::*place;
    // Indexed by layout number, like kControlLayouts. A further layout row needs a further member
    // in each entry of the table: an entry left short is filled with a null member pointer, and
    // the marker loop uses the pointers unchecked.
    Handle<GameObject> DrivingControls::*slots[std::size(kControlLayouts)];
};
// In each entry the handle ending in `old` comes first, because it belongs to layout 0. Swapping a
// pair still compiles, but then the layout switch would find the other side's places in those
// handles.
const LayoutMarker kLayoutMarkers[] = {
    {"Left",
     &ControlLayout::left,
     {&DrivingControls::leftbtnTransformold, &DrivingControls::leftbtnTransform}},
    {"Right",
     &ControlLayout::right,
     {&DrivingControls::rigntbtnTransformold, &DrivingControls::rigntbtnTransform}},
    {"Gas", &ControlLayout::gas, {&DrivingControls::racebtnTransformold, &DrivingControls::racebtnTransform}},
    {"Brake",
     &ControlLayout::brake,
     {&DrivingControls::brakebtnTransformold, &DrivingControls::brakebtnTransform}},
    {"Handbrake",
     &ControlLayout::handbrake,
     {&DrivingControls::handbrakebtnTransformold, &DrivingControls::handbrakebtnTransform}},
    {"Wheel",
     &ControlLayout::wheel,
     {&DrivingControls::steeringTransformold, &DrivingControls::steeringTransform}},
    {"Joystick",
     &ControlLayout::joystick,
     {&DrivingControls::joystickTransformold, &DrivingControls::joystickTransform}},
};

// The other HUD controls an instruction page points at.
constexpr Vec2 kEngineButtonAt{990, 520}, kEngineButtonSize{260, 62};  // clear of the gas pedal
// Big enough that the settings button's caption reads on a phone too.
constexpr Vec2 kPauseButtonAt{1222, 146}, kRoundButtonSize{84, 84};
// Spans x 30 to 306 and y 69 to 91. That is at the height of the banner, which begins at x 320, so
// the gauge cannot grow much to the right.
constexpr Vec2 kFuelGaugeAt{168, 80}, kFuelGaugeSize{276, 22};
constexpr Vec2 kLivesIconAt{48, 126}, kCoinsIconAt{156, 126}, kIconSize{40, 40};

// What each instruction page says, the keys and gamepad buttons that do it on a desktop (the
// keyboard's line, then after a "|" the gamepad's, with the player's bindings in the braces; see
// BindingHint), and the control it explains: a picture of it where the driving screen has it, and
// where the hand stands and which way it points at it. A page about no control points at its Next
// button.
struct InstructionPage {
    // None of the three strings nor the sprite name may be null: the page loop looks at the first
    // character of `keys` and `control` to see whether they are empty.
    const char* text;
    const char* keys;
    // "fuel" is a special word: it makes a slider in place of a picture. Other words are used as
    // sprite names. With an empty word, `at` and `size` are not read.
    const char* control;  // the control's picture ("" for none)
    Vec2 at;              // where the driving screen has it
    Vec2 size;
    // The hand is 90 square and stands beside its target, not on it. For the gas pedal it stands
    // at x 1050 and ends at 1095, short of the pedal's left edge at 1120, and its sprite points
    // right.
    Vec2 hand;  // where the hand stands
    const char* handSprite;
};
// The button is 80 high, so it begins at y 580. Pages without a control put a downward hand at y
// 530, which ends at y 575, just above it.
constexpr Vec2 kNextAt{640, 620};
// Thirteen pages, in reading order. More entries than InstructionPageCount do not compile, but
// fewer do, and the pages left over would hold null strings that the page loop reads. The amounts
// in the texts (10 seconds, 20 fuel, 3 lives) are typed in, not taken from the game rules, so a
// change to the rules has to be repeated here.
constexpr InstructionPage kInstructionPages[GameManager::InstructionPageCount] = {
    {"Welcome to the mountains! Drive from the start line to the finish arch without falling off.",
     "",
     "",
     {},
     {},
     {640, 530},
     "hand_down"},
    {"Press the engine button to start your engine. The clock starts with it.",
     "Click or tap it: the keys drive once the engine runs.|So does the gamepad.",
     "engine",
     kEngineButtonAt,
     kEngineButtonSize,
     {820, 524},
     "hand_right"},
    {"Hold the gas pedal to drive forward.",
     "Keyboard: {gas}.|Gamepad: {gas}.",
     "pedal_gas",
     kControlLayouts[0].gas,
     kGasPedalSize,
     {1050, 610},
     "hand_right"},
    {"Hold the brake pedal to slow down; hold it at a standstill to reverse.",
     "Keyboard: {brake}.|Gamepad: {brake}.",
     "pedal_brake",
     kControlLayouts[0].brake,
     kBrakePedalSize,
     {910, 640},
     "hand_right"},
    {"Steer with the left and right buttons, or pick tilt, a wheel or a joystick in Settings.",
     "Keyboard: {left} steers left, {right} right.|Gamepad: the left stick, or {left} and {right}.",
     "arrow_right",
     kControlLayouts[0].right,
     kArrowSize,
     {360, 640},
     "hand_left"},
    {"The handbrake locks the rear wheels: use it for tight bends.",
     "Keyboard: {handbrake}; boost, where a vehicle has it: {boost}.|Gamepad: {handbrake}; boost {boost}.",
     "handbrake",
     kControlLayouts[0].handbrake,
     kHandbrakeSize,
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
     kCoinsIconAt,
     kIconSize,
     {156, 205},
     "hand_up"},
    {"A magnet pulls nearby coins to you for 10 seconds.", "", "", {}, {}, {640, 530}, "hand_down"},
    {"Watch the fuel gauge! Fuel cans add 20 to your tank. An empty tank stops the vehicle.",
     "",
     "fuel",
     kFuelGaugeAt,
     kFuelGaugeSize,
     {168, 160},
     "hand_up"},
    {"You have 3 lives. A fall costs one; every star you pick up gives one back.",
     "",
     "heart",
     kLivesIconAt,
     kIconSize,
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
     kPauseButtonAt,
     kRoundButtonSize,
     {1220, 232},
     "hand_up"},
};

// Makes a click handler that sends one word to allFunctions. The handler owns a copy of the word
// and holds a handle to the controller, not a reference, so a click does nothing once the handle
// gives null. Words are matched as plain text: a misspelt one compiles and is passed on all the
// same.
std::function<void()> command(GameManager& gm, const char* word) {
    Handle<GameManager> h(&gm);
    return [h, w = std::string(word)] {
        if (GameManager* g = h.get()) g->allFunctions(w);
    };
}

// Effects copied at run time: the pickup sparkle and each vehicle's wreck explosion.
Prefab sparklePrefab() {
    // The prefab holds a name and a function, and the effect object is made when that function is
    // run with an engine. The function captures nothing, so the prefab can outlive this call.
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

// Takes the index from 0, while the object and mesh names count from 1: index 2 gives "Explosion3"
// and "vehicle3.wreck". The index is captured by value because the function runs after this call
// has returned.
Prefab explosionPrefab(int vehicleIndex) {
    return Prefab{"Explosion" + std::to_string(vehicleIndex + 1), [vehicleIndex](Engine& e) -> GameObject& {
                      auto& o = e.createObject("Explosion" + std::to_string(vehicleIndex + 1));
                      auto& fx = o.addComponent<ParticleEffect>();
                      fx.effect = "explosion";
                      fx.startColor = {1.0f, 0.55f, 0.1f, 1.0f};
                      // The wreck is a child of the explosion object, so it takes its place from
                      // the explosion and goes when that is destroyed.
                      auto& wreck = e.createObject("Wreck", &o);
                      auto& r = wreck.addComponent<Renderer>();
                      r.mesh = "vehicle" + std::to_string(vehicleIndex + 1) + ".wreck";
                      r.materials = {material("burnt", {0.12f, 0.1f, 0.09f, 1.0f})};
                      o.addComponent<ExplosionFinish>();
                      o.addComponent<PEDestoryTimed>();
                      return o;
                  }};
}

// Makes the surroundings that the levels share, apart from any track: a sky mesh and a sun, both
// under one parent, so that they can be placed and removed together.
Prefab environmentPrefab() {
    return Prefab{"GamePlayEnvironment", [](Engine& e) -> GameObject& {
                      auto& o = e.createObject("Environment");
                      auto& sky = e.createObject("Sky", &o);
                      auto& r = sky.addComponent<Renderer>();
                      r.mesh = "sky";
                      r.materials = {material("sky", {0.55f, 0.72f, 0.92f, 1.0f})};
                      auto& sun = e.createObject("Sun", &o);
                      // The sun has no component, only a direction. The quaternion is made from
                      // Euler angles, which glm takes in radians, hence the conversion of 50 and
                      // -30 degrees.
                      sun.setRotation(Quat(glm::radians(Vec3(50.0f, -30.0f, 0.0f))));
                      return o;
                  }};
}

// Makes the panels and stores each in gm.gamePlayPanels under its own index; `win` receives the
// coin tally that sits on the completion panel. The panels in that list all start hidden, so the
// scene opens with none of them on screen until one is shown. Within a parent, later objects lie
// over earlier ones, so the order of the calls is also the drawing order.
void buildPanels(Engine& e, GameManager& gm, LevelRewardCount*& win) {
    GameObject& canvas = ui::canvas(e, "GamePlayCanvas");
    const Color dim{0.03f, 0.05f, 0.08f, 0.8f};
    const Color clear{0.0f, 0.0f, 0.0f, 0.0f};
    // Done before the first panel is made, because the panels are assigned by index and not
    // appended: writing to an empty vector would be out of bounds.
    gm.gamePlayPanels.resize(GameManager::PanelCount);

    // The screen is laid out around the ad slots (see ad_slots_layout_test). While driving, the
    // banner holds the top edge right of x 320 down to y 100: the readouts stand in the top-left
    // corner. A panel shown with the rectangle ad (bottom left, or top right) keeps its title and
    // readouts top left and its buttons bottom right.
    // 0: HUD
    GameObject& hud = ui::panel(e, canvas, {.name = "HUD", .background = clear, .shown = false});
    gm.gamePlayPanels[GameManager::HudPanel] = &hud;
    gm.showlevelno = &label(
        e, hud, {.name = "LevelNumber", .at = {70, 34}, .size = {110, 44}, .text = "1", .fontSize = 30});
    // Ends at x 305, left of the banner, which begins at x 320. A wider clock would run under it.
    gm.showLevelTimer = &label(
        e, hud, {.name = "Clock", .at = {220, 34}, .size = {170, 44}, .text = "00 : 00", .fontSize = 34});
    gm.fuelslider = &ui::slider(
        e, hud, {.name = "FuelSlider", .at = kFuelGaugeAt, .size = kFuelGaugeSize, .value = 1.0f});
    // The gauge object hosts the dashboard and is also what the dashboard is given as its fuel
    // gauge. It has no picture of its own, only the slider's position; the bar that is seen is the
    // slider.
    auto& gauge = e.createObject("FuelGauge", &hud);
    gauge.setPosition({kFuelGaugeAt.x, kFuelGaugeAt.y, 0});
    auto& dashboard = gauge.addComponent<vehicle::Dashboard>();
    dashboard.fuelGauge = &gauge;
    gm.showStarsLife =
        &label(e, hud, {.name = "Lives", .at = {92, 126}, .size = {60, 44}, .text = "3", .fontSize = 30});
    image(e, hud, {.name = "LivesIcon", .at = kLivesIconAt, .size = kIconSize, .sprite = "heart"});
    gm.showLevelsCoinsCounter =
        &label(e, hud, {.name = "Coins", .at = {220, 126}, .size = {100, 44}, .text = "0", .fontSize = 30});
    gm.showLevelsCoinsCounter->gameObject().addComponent<LabelPop>();
    image(e, hud, {.name = "CoinsIcon", .at = kCoinsIconAt, .size = kIconSize, .sprite = "coin"});
    gm.respawnButton = &button(e, hud,
                               {.name = "RespawnButton",
                                .at = {84, 192},
                                .size = {136, 60},
                                .caption = "Respawn",
                                .sprite = "respawn"});
    {
        Handle<GameManager> h(&gm);
        // Attached after the button is made, since this click takes two calls where `command`
        // gives one.
        gm.respawnButton->onClick([h] {
            // The spawner is looked up at the moment of the click, through its static handle. Each
            // call has its own check, so without a spawner the level controller still gets its
            // word. Spawn comes first, so the vehicle has been asked back by the time the
            // controller handles "respawnbtn".
            if (VehicleSpawner* s = VehicleSpawner::instance.get()) s->Spawn();
            if (GameManager* g = h.get()) g->allFunctions("respawnbtn");
        });
    }
    // With the driving controls, clear of the vehicle and the road ahead.
    gm.enigneonbtn = &button(e, hud,
                             {.name = "EngineButton",
                              .at = kEngineButtonAt,
                              .size = kEngineButtonSize,
                              .caption = "Start engine",
                              .sprite = "engine"});
    {
        Handle<GameManager> h(&gm);
        // This button goes straight to SelectVehicle rather than through a command word, so a
        // search for words in allFunctions will not turn it up.
        gm.enigneonbtn->onClick([h] {
            if (GameManager* g = h.get()) g->SelectVehicle();
        });
    }
    // The two round buttons sit just under the banner, whose lower edge is at y 100: 84 high and
    // centred at y 146, they begin at y 104. At x 1222 and x 1128 they have a gap of 10 between
    // them.
    button(e, hud,
           {.name = "PauseButton",
            .at = kPauseButtonAt,
            .size = kRoundButtonSize,
            .caption = "II",
            .sprite = "pause",
            .onClick = command(gm, "pausebtn")});
    button(e, hud,
           {.name = "SettingsButton",
            .at = {1128, 146},
            .size = kRoundButtonSize,
            .caption = "Settings",
            .sprite = "settings",
            .onClick = command(gm, "settingsbtnclick")});

    // The driving controls and their layout markers (layout 1 mirrors layout 0).
    auto& controls = e.createObject("DrivingControls", &hud);
    // The buttons made below are children of the HUD, beside this object and not under it, so
    // hiding this object alone leaves them on screen. Its fields are filled in two places: the
    // controls and markers here, and the choice buttons with the settings panel further down.
    auto& dc = controls.addComponent<DrivingControls>();
    const ControlLayout& start = kControlLayouts[0];
    dc.gasButton = &button(
        e, hud,
        {.name = "Gas", .at = start.gas, .size = kGasPedalSize, .caption = "Gas", .sprite = "pedal_gas"});
    dc.brakeButton = &button(e, hud,
                             {.name = "Brake",
                              .at = start.brake,
                              .size = kBrakePedalSize,
                              .caption = "Brake",
                              .sprite = "pedal_brake"});
    dc.leftButton = &button(
        e, hud,
        {.name = "Left", .at = start.left, .size = kArrowSize, .caption = "<", .sprite = "arrow_left"});
    dc.rightButton = &button(
        e, hud,
        {.name = "Right", .at = start.right, .size = kArrowSize, .caption = ">", .sprite = "arrow_right"});
    dc.handbrakeButton = &button(e, hud,
                                 {.name = "Handbrake",
                                  .at = start.handbrake,
                                  .size = kHandbrakeSize,
                                  .caption = "Handbrake",
                                  .sprite = "handbrake"});
    // Stands above layout 0's gas pedal: it ends at y 520 and the pedal begins at y 545.
    dc.NOSButton = &button(
        e, hud, {.name = "NOS", .at = {1180, 470}, .size = {100, 100}, .caption = "NOS", .sprite = "nos"});
    // A second boost button, hidden at first, for use beside the wheel: the wheel ends at x 280
    // and this begins at x 330. It is an object of its own, so a change to one boost button has to
    // be made to the other.
    dc.NOSButtonSteeringWheel = &button(e, hud,
                                        {.name = "NOSWheel",
                                         .at = {380, 640},
                                         .size = {100, 100},
                                         .caption = "NOS",
                                         .sprite = "nos",
                                         .shown = false});
    {
        // Wheel and joystick are built from a bare object with a rectangle and a control
        // component, not with the button helper, since they are dragged and have no click handler.
        auto& wheel = e.createObject("SteeringWheel", &hud);
        wheel.setPosition({start.wheel.x, start.wheel.y, 0});
        wheel.addComponent<UiRect>().size = {220, 220};
        dc.steeringWheel = &wheel.addComponent<vehicle::SteeringWheelControl>();
        auto& stick = e.createObject("Joystick", &hud);
        stick.setPosition({start.joystick.x, start.joystick.y, 0});
        stick.addComponent<UiRect>().size = {200, 200};
        dc.joystick = &stick.addComponent<vehicle::JoystickControl>();
        // Both stand at {170, 600}, on top of the arrow buttons, which cover x 30 to 290. Only one
        // way of steering can therefore be shown at a time, and the scene starts with the arrows.
        wheel.setActive(false);
        stick.setActive(false);
    }
    // Each layout's markers, layout 0 first, where its table puts the controls.
    for (std::size_t layout = 0; layout < std::size(kControlLayouts); ++layout) {
        // For layout 1 and the "Gas" entry, `place` reads {100, 620} from the second row, the
        // marker is named "GasMarker1", and its handle goes to racebtnTransform. With two layouts
        // and seven entries this makes fourteen markers, which are bare positions with nothing to
        // draw.
        for (const LayoutMarker& m : kLayoutMarkers) {
            const Vec2 at = kControlLayouts[layout].*m.place;
            auto& marker = e.createObject(std::string(m.control) + "Marker" + std::to_string(layout), &hud);
            marker.setPosition({at.x, at.y, 0});
            // The subscript binds before `.*`: the member pointer for this layout is picked first
            // and then applied to the controls.
            dc.*m.slots[layout] = &marker;
        }
    }
    // Two pictures for each choice button, chosen and not chosen. `OLD` marks the not chosen one
    // here, and has nothing to do with layout 0, as `old` has in the marker handles. The unchosen
    // sprites are the ones the settings buttons are built with, so the names must agree in both
    // places.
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
    GameObject& pause = ui::panel(e, canvas, {.name = "PausePanel", .background = dim, .shown = false});
    gm.gamePlayPanels[GameManager::PausePanel] = &pause;
    label(e, pause, {.name = "Title", .at = {340, 160}, .size = {560, 80}, .text = "Paused", .fontSize = 56});
    // The four buttons form two columns, x 640 to 940 and x 960 to 1260. None crosses the middle,
    // which keeps the left of the screen free for the ad.
    button(e, pause,
           {.name = "Resume",
            .at = {790, 570},
            .size = {300, 80},
            .caption = "Resume",
            .onClick = command(gm, "resumebtn")});
    button(e, pause,
           {.name = "Restart",
            .at = {1110, 570},
            .size = {300, 80},
            .caption = "Restart",
            .onClick = command(gm, "restartbtn")});
    button(e, pause,
           {.name = "Home",
            .at = {790, 665},
            .size = {300, 80},
            .caption = "Home",
            .onClick = command(gm, "homebtn")});
    // Sends the same word as the settings button on the HUD, so the controller cannot tell from
    // the word whether the game was paused first.
    button(e, pause,
           {.name = "Settings",
            .at = {1110, 665},
            .size = {300, 80},
            .caption = "Settings",
            .onClick = command(gm, "settingsbtnclick")});

    // 2: level complete, on its own canvas
    GameObject& winCanvas = ui::canvas(e, "WinCanvas");
    // The canvas and the panel inside it are hidden separately, and a child of a hidden canvas
    // stays hidden. Showing the result therefore takes both, which is why the controller is given
    // each of them.
    winCanvas.setActive(false);
    gm.winCanvas = &winCanvas;
    GameObject& complete =
        ui::panel(e, winCanvas, {.name = "LevelCompletePanel", .background = dim, .shown = false});
    gm.gamePlayPanels[GameManager::CompletePanel] = &complete;
    // The title, the rating and the time top left; the coin tally and the buttons bottom right.
    label(e, complete,
          {.name = "Title", .at = {340, 46}, .size = {620, 64}, .text = "Level complete!", .fontSize = 48});
    // The tally sits on the panel itself, and its fields are filled by the calls that follow. A
    // label or button left out here would leave it with an empty handle.
    auto& lrc = complete.addComponent<LevelRewardCount>();
    win = &lrc;
    lrc.gamePlaytimershow =
        &label(e, complete,
               {.name = "Time", .at = {300, 128}, .size = {200, 44}, .text = "00 : 00", .fontSize = 34});
    // Made before the rows so that it lies under them. It covers x 640 to 1260 and y 500 to 704,
    // enough for the three rows at y 526, 562 and 598 and for the buttons, which end at y 696.
    ui::panel(e, complete,
              {.name = "TallyCard",
               .background = {0.1f, 0.13f, 0.18f, 0.92f},
               .at = {950, 602},
               .size = {620, 204}});
    label(e, complete,
          {.name = "EarnedCaption",
           .at = {780, 526},
           .size = {280, 34},
           .text = "Coins this level",
           .fontSize = 24});
    lrc.earndCoins =
        &label(e, complete, {.name = "Earned", .at = {990, 526}, .size = {120, 34}, .text = "0"});
    label(e, complete,
          {.name = "PreviousCaption",
           .at = {780, 562},
           .size = {280, 34},
           .text = "Coins before",
           .fontSize = 24});
    lrc.previousCoinsText =
        &label(e, complete, {.name = "Previous", .at = {990, 562}, .size = {120, 34}, .text = "0"});
    label(e, complete,
          {.name = "TotalCaption",
           .at = {780, 598},
           .size = {280, 34},
           .text = "Added to wallet",
           .fontSize = 24});
    lrc.totalCoinsText =
        &label(e, complete, {.name = "Total", .at = {990, 598}, .size = {120, 34}, .text = "0"});
    // The clip lasts one second and loops, so whatever starts it also has to stop it.
    lrc.coinAudioSource =
        ui::sound(e, &complete, {.name = "CountingSound", .clip = "counting", .seconds = 1.0, .loop = true})
            .getComponent<SoundSource>();
    // The tally's marks: coins stacking up beside its rows (one, two, three), not stars, so that
    // the rating is the only row of stars on the panel.
    auto reveal = [&](const char* name, Vec2 at) -> Handle<Animator> {
        auto& o = e.createObject(name, &complete);
        o.setPosition({at.x, at.y, 0});
        o.addComponent<UiRect>().size = {28, 28};
        o.addComponent<Image>().sprite = Sprite{"coin"};
        auto& a = o.addComponent<Animator>();
        // The animator is switched off, so the coin's animation waits until the handle returned
        // here is used to enable it.
        a.setEnabled(false);
        return &a;
    };
    // One coin beside the first row, two beside the second, three beside the third. They are 28
    // wide and 34 apart, which leaves gaps of 6. The first column begins at x 1076, clear of the
    // numbers, which end at x 1050.
    lrc.onestaranim = reveal("OneStarAnim", {1090, 526});
    lrc.twocoins1 = reveal("TwoCoins1", {1090, 562});
    lrc.twocoins2 = reveal("TwoCoins2", {1124, 562});
    lrc.threecoins1 = reveal("ThreeCoins1", {1090, 598});
    lrc.threecoins2 = reveal("ThreeCoins2", {1124, 598});
    lrc.threecoins3 = reveal("ThreeCoins3", {1158, 598});
    // The run's rating: one to three stars, the rest empty slots.
    auto topStar = [&](const char* name, const char* sprite) -> Handle<GameObject> {
        // The three ratings lie on the same spot and each picture is a complete row of stars, not
        // one star. They are alternatives: at most one should be shown, and all start hidden.
        auto& s =
            image(e, complete,
                  {.name = name, .at = {104, 150}, .size = {136, 136}, .sprite = sprite, .shown = false});
        return &s.gameObject();
    };
    lrc.topstar1 = topStar("TopStar1", "stars_one");
    lrc.topstar2 = topStar("TopStar2", "stars_two");
    lrc.topstar3 = topStar("TopStar3", "stars_three");
    // The buttons are 180 wide and 200 apart, so they run from x 650 to 1230 with gaps of 20,
    // inside the tally card. The first string serves as both caption and object name: "Next" gives
    // "NextButton".
    for (auto [name, word, x] :
         {std::tuple{"Next", "nextbtn", 1140.0f}, std::tuple{"Restart", "restartbtn", 940.0f},
          std::tuple{"Home", "homebtn", 740.0f}}) {
        auto& b = button(e, complete,
                         {.name = std::string(name) + "Button",
                          .at = {x, 664},
                          .size = {180, 64},
                          .caption = name,
                          .onClick = command(gm, word),
                          .shown = false});
        // The list's order is Next, Restart, Home, which on screen runs from right to left. The
        // buttons start hidden, and this list lets the tally show them once it is ready.
        lrc.completePanelButtons.emplace_back(&b.gameObject());
    }

    // 3: failed
    GameObject& failed =
        ui::panel(e, canvas, {.name = "LevelFailedPanel", .background = dim, .shown = false});
    gm.gamePlayPanels[GameManager::FailedPanel] = &failed;
    label(e, failed,
          {.name = "Title", .at = {340, 160}, .size = {600, 80}, .text = "Level failed", .fontSize = 56});
    // Restart and Home send the same words from the pause, completion and failed panels, so the
    // word alone does not say which panel was open.
    button(e, failed,
           {.name = "Restart",
            .at = {820, 630},
            .size = {220, 80},
            .caption = "Restart",
            .onClick = command(gm, "restartbtn")});
    button(e, failed,
           {.name = "Home",
            .at = {1070, 630},
            .size = {220, 80},
            .caption = "Home",
            .onClick = command(gm, "homebtn")});

    // 4: loading
    GameObject& loading = ui::panel(
        e, canvas, {.name = "LoadingPanel", .background = {0.02f, 0.03f, 0.05f, 1.0f}, .shown = false});
    // The background is fully opaque, with alpha 1 where the dimmed panels have 0.8, so the scene
    // cannot be seen while it changes behind it.
    gm.gamePlayPanels[GameManager::LoadingPanel] = &loading;
    label(e, loading,
          {.name = "Title", .at = {640, 360}, .size = {600, 80}, .text = "Loading...", .fontSize = 48});

    // 5: instructions, one page at a time (page 0 shown first)
    GameObject& instructions =
        ui::panel(e, canvas, {.name = "InstructionsPanel", .background = dim, .shown = false});
    gm.gamePlayPanels[GameManager::InstructionsPanel] = &instructions;
    label(e, instructions,
          {.name = "Title", .at = {640, 150}, .size = {700, 70}, .text = "How to play", .fontSize = 48});
    // The pages' texts lie on the same spot, so just one may be shown, and page 0 is the one at
    // the start. Each turn of the loop builds the text, with its keys and picture as children, and
    // a separate hand.
    for (int page = 0; page < GameManager::InstructionPageCount; ++page) {
        const InstructionPage& p = kInstructionPages[page];
        auto& text = label(e, instructions,
                           {.name = "Page" + std::to_string(page),
                            .at = {640, 290},
                            .size = {900, 150},
                            .text = p.text,
                            .fontSize = 30,
                            .shown = page == 0});
        // The page's keys and its control's picture come and go with its text.
        // The gamepad's buttons on a second line, while a pad is plugged in.
        if (*p.keys)
            bindingHint(label(e, text.gameObject(),
                              {.name = "Keys", .at = {640, 404}, .size = {1000, 64}, .fontSize = 24}),
                        p.keys, "\n");
        // The picture stands where the control is, at its edge of a wide screen too.
        if (std::string_view(p.control) == "fuel")
            ui::slider(e, text.gameObject(), {.name = "Control", .at = p.at, .size = p.size, .value = 0.7f})
                .gameObject()
                .getComponent<UiRect>()
                ->keepsOwnSide = true;
        else if (*p.control)
            image(e, text.gameObject(), {.name = "Control", .at = p.at, .size = p.size, .sprite = p.control})
                .gameObject()
                .getComponent<UiRect>()
                ->keepsOwnSide = true;
        // A child of the panel and not of the page's text, so it does not appear and vanish with
        // the text. Whoever turns the page has to switch the hand as well.
        auto& hand = image(e, instructions,
                           {.name = "Hand" + std::to_string(page),
                            .at = p.hand,
                            .size = {90, 90},
                            .sprite = p.handSprite,
                            .shown = page == 0});
        // One text and one hand are appended in each turn, so entry n of both lists belongs to
        // page n. Skipping a hand for some page would shift the later ones.
        gm.instructionsAll.emplace_back(&text);
        gm.handimages.emplace_back(&hand.gameObject());
    }
    // One button serves all the pages. Its word carries no page number, so the current page has to
    // be kept by the receiver, which also has to notice the last one.
    button(e, instructions,
           {.name = "Next",
            .at = kNextAt,
            .size = {240, 80},
            .caption = "Next",
            .onClick = command(gm, "instructionnextbtn")});

    // 6: out of lives; 7: out of fuel
    GameObject& lives = ui::panel(e, canvas, {.name = "OutOfLivesPanel", .background = dim, .shown = false});
    gm.gamePlayPanels[GameManager::OutOfLivesPanel] = &lives;
    label(e, lives,
          {.name = "Title", .at = {340, 160}, .size = {600, 80}, .text = "No lives left", .fontSize = 52});
    // The pair stays right of the middle: x 650 to 1150 for the offer and x 1180 to 1250 for the
    // cross. The cross sends the offer's word with "cross" added, and so does the pair on the fuel
    // panel.
    button(e, lives,
           {.name = "Watch",
            .at = {900, 630},
            .size = {500, 90},
            .caption = "Watch a video to respawn",
            .sprite = "video",
            .onClick = command(gm, "rewardedvideoforrespawn")});
    button(e, lives,
           {.name = "Cross",
            .at = {1215, 630},
            .size = {70, 70},
            .caption = "X",
            .sprite = "close",
            .onClick = command(gm, "rewardedvideoforrespawncross")});
    GameObject& fuel = ui::panel(e, canvas, {.name = "OutOfFuelPanel", .background = dim, .shown = false});
    gm.gamePlayPanels[GameManager::OutOfFuelPanel] = &fuel;
    label(e, fuel,
          {.name = "Title", .at = {340, 160}, .size = {600, 80}, .text = "Out of fuel", .fontSize = 52});
    // Placed like the pair on the out-of-lives panel but with words of its own, since here the
    // reward is fuel and not a respawn. A change to the layout belongs in both.
    button(e, fuel,
           {.name = "Watch",
            .at = {900, 630},
            .size = {500, 90},
            .caption = "Watch a video to refuel",
            .sprite = "video",
            .onClick = command(gm, "rewardedvideoforrefuelvehicle")});
    button(e, fuel,
           {.name = "Cross",
            .at = {1215, 630},
            .size = {70, 70},
            .caption = "X",
            .sprite = "close",
            .onClick = command(gm, "rewardedvideoforrefuelvehiclecross")});

    // 8: overview
    GameObject& overview =
        ui::panel(e, canvas, {.name = "OverviewPanel", .background = clear, .shown = false});
    // The background is clear, not dimmed, because the flight over the track is what the player
    // watches behind this panel.
    gm.gamePlayPanels[GameManager::OverviewPanel] = &overview;
    label(e, overview,
          {.name = "Title", .at = {640, 136}, .size = {600, 56}, .text = "Track overview", .fontSize = 36});
    button(e, overview,
           {.name = "Skip",
            .at = {1160, 660},
            .size = {180, 70},
            .caption = "Skip",
            .onClick = command(gm, "skipbuttonlvloverview")});

    // Outside the panel list: settings, the respawn wait, the finish blocker.
    GameObject& settings = ui::panel(e, canvas, {.name = "SettingsPanel", .background = dim, .shown = false});
    gm.settingspanel = &settings;
    // Shown with the rectangle ad: steering top left, the layout and the way on bottom right, each
    // group wholly on its side of the middle so that it keeps together on a wide screen.
    // Each group on a card of its own, first so that it lies under the group: the panel opens over
    // the pause panel, whose title and buttons would otherwise show through between the controls.
    // Each card keeps wholly to its side of the middle (x 640), as its controls do.
    const Color card{0.1f, 0.13f, 0.18f, 0.97f};
    // Covers x 8 to 626, while LayoutCard covers x 640 to 1276, so neither crosses the middle. The
    // four steering buttons inside run from x 20 to 616 with gaps of 12: a fifth would need a new
    // arrangement.
    ui::panel(e, settings,
              {.name = "SteeringCard", .background = card, .at = {317, 111}, .size = {618, 202}});
    ui::panel(e, settings, {.name = "LayoutCard", .background = card, .at = {958, 606}, .size = {636, 212}});
    label(e, settings,
          {.name = "Title", .at = {170, 46}, .size = {300, 60}, .text = "Settings", .fontSize = 44});
    label(e, settings, {.name = "SteeringCaption", .at = {470, 46}, .size = {300, 40}, .text = "Steering"});
    dc.leftrightbtn = &button(e, settings,
                              {.name = "SteerButtons",
                               .at = {90, 152},
                               .size = {140, 100},
                               .caption = "Buttons",
                               .sprite = "steer_buttons",
                               .onClick = command(gm, "leftrightbtncontrol")});
    // Caption and word do not resemble each other here: Tilt sends "leftsidecontrol" and Joystick
    // sends "gyrocontrol". The words are matched in allFunctions, so rename them there and here
    // together or not at all.
    dc.tiltcontrolbtn = &button(e, settings,
                                {.name = "SteerTilt",
                                 .at = {242, 152},
                                 .size = {140, 100},
                                 .caption = "Tilt",
                                 .sprite = "steer_tilt",
                                 .onClick = command(gm, "leftsidecontrol")});
    dc.steeringwheelbtn = &button(e, settings,
                                  {.name = "SteerWheel",
                                   .at = {394, 152},
                                   .size = {140, 100},
                                   .caption = "Wheel",
                                   .sprite = "steer_wheel",
                                   .onClick = command(gm, "steeringcontrol")});
    dc.joystickbtn = &button(e, settings,
                             {.name = "SteerJoystick",
                              .at = {546, 152},
                              .size = {140, 100},
                              .caption = "Joystick",
                              .sprite = "steer_joystick",
                              .onClick = command(gm, "gyrocontrol")});
    label(e, settings,
          {.name = "LayoutCaption", .at = {794, 524}, .size = {290, 36}, .text = "Button layout"});
    {
        Handle<DrivingControls> h(&dc);
        // The two layout buttons skip the command words and call the driving controls directly.
        // The argument, 2 for "Steer left" and 1 for "Steer right", is setLeftRightControl's own
        // numbering and not a row of kControlLayouts, whose rows are 0 and 1.
        dc.leftcontrolbutton = &button(e, settings,
                                       {.name = "LayoutLeft",
                                        .at = {718, 620},
                                        .size = {145, 100},
                                        .caption = "Steer left",
                                        .sprite = "layout_left",
                                        .onClick = [h] {
                                            if (auto* d = h.get()) d->setLeftRightControl(2);
                                        }});
        dc.rightcontrolbutton = &button(e, settings,
                                        {.name = "LayoutRight",
                                         .at = {870, 620},
                                         .size = {145, 100},
                                         .caption = "Steer right",
                                         .sprite = "layout_right",
                                         .onClick = [h] {
                                             if (auto* d = h.get()) d->setLeftRightControl(1);
                                         }});
    }
    // Shares the right part of the layout card with "More settings": both cover x 960 to 1260,
    // this one y 624 to 688 and the other y 540 to 604.
    button(e, settings,
           {.name = "Close",
            .at = {1110, 656},
            .size = {300, 64},
            .caption = "Close",
            .onClick = command(gm, "closesettings")});

    GameObject& respawn =
        ui::panel(e, canvas, {.name = "RespawnPanelLoading", .background = dim, .shown = false});
    // Kept in a field of its own and not in gamePlayPanels, so code that goes through that list
    // does not touch it. The same goes for the settings panel and the finish blocker.
    gm.respawnPanelLoading = &respawn;
    label(e, respawn,
          {.name = "Title",
           .at = {640, 360},
           .size = {700, 80},
           .text = "Back to the last checkpoint...",
           .fontSize = 44});
    // The panel has no button, so the player cannot close it by hand.
    respawn.addComponent<RespawnPanelTimer>();

    // Has nothing to see, but as the last panel made on this canvas it lies over the HUD and the
    // other panels. Adding a panel to the canvas after it would put that panel's buttons above the
    // blocker.
    GameObject& blocker =
        ui::panel(e, canvas, {.name = "StopGamePlayButtons", .background = clear, .shown = false});
    gm.stopgameplaybtnspressingsObj = &blocker;
    blocker.addComponent<LevelFailCodeForJeep>();

    // The full settings screen, opened from the settings panel, over everything else.
    SettingsPage& fullScreen = buildSettingsPage(e);
    // The settings panel from which this page opens is shown with the rectangle ad, which would
    // otherwise take room on a page that fills the screen.
    fullScreen.hidesRectangleAd = true;
    // The page has to exist before the button that opens it, because the click handler captures
    // this handle. That is why the button is made here, apart from the rest of the settings panel.
    Handle<SettingsPage> page(&fullScreen);
    button(e, settings,
           {.name = "MoreSettings",
            .at = {1110, 572},
            .size = {300, 64},
            .caption = "More settings",
            .sprite = "button_settings",
            .onClick = [page] {
                if (SettingsPage* p = page.get()) p->open();
            }});
}

// Makes one sound object for each clip and appends it to gm.allsoundsManager. It needs nothing but
// the controller, and it must run once per controller: a second run would append the clips again
// behind the first ones.
void buildSounds(Engine& e, GameManager& gm) {
    struct Clip {
        const char* name;
        double seconds;
        bool loop;
    };
    // A clip's place in this table becomes its index in allsoundsManager, so the order has to
    // agree with GameManager's sound numbers, and a new clip must not be slipped in between. With
    // fewer entries than SoundCount the remaining names would be null. "lowfuel" is the one that
    // loops, so it plays until it is stopped.
    static constexpr Clip clips[GameManager::SoundCount] = {
        {"coin", 0.25, false},  {"star", 0.6, false},       {"checkpoint", 0.5, false},
        {"magnet", 0.6, false}, {"fuelcan", 0.5, false},    {"explosion", 1.6, false},
        {"finish", 2.5, false}, {"starreveal", 0.4, false}, {"click", 0.1, false},
        {"lowfuel", 1.2, true},
    };
    auto& root = e.createObject("Sounds");
    for (const Clip& c : clips)
        gm.allsoundsManager.emplace_back(
            &ui::sound(e, &root, {.name = c.name, .clip = c.name, .seconds = c.seconds, .loop = c.loop}));
}

}  // namespace

// Reads MainMenu::levelSelected and MainMenu::carSelected while it builds, so changing them
// afterwards does not alter a finished scene. The steps depend on each other: the vehicles come
// before their paint, the panels before the record labels, and the driving controls before the
// list of things a replay hides.
void buildGamePlayScene(Engine& e) {
    // First, so that the commands a replay gives reach the level controller in the same frame.
    RunRecorder& recorder = e.createObject("RunRecorder").addComponent<RunRecorder>();
    auto& controller = e.createObject("GameManager");
    GameManager& gm = controller.addComponent<GameManager>();
    auto& spawnerObject = e.createObject("VehicleSpawner");
    // Its vehicle list is filled in the vehicle loop below with the same controllers, in the same
    // order, as gm.spawnableVehicles, so a vehicle index means the same in both.
    VehicleSpawner& spawner = spawnerObject.addComponent<VehicleSpawner>();

    // Cameras: the follow camera, the overview flight, the finish view.
    auto& camera = e.createObject("GamePlayCamera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>();
    camera.addComponent<vehicle::FollowCamera>().allowBonnetView = true;
    gm.gameplayCamera = &camera;
    auto& tutorial = e.createObject("TutorialCamera");
    auto& tutorialCam = tutorial.addComponent<Camera>();
    // Priority decides between cameras that are active together: 1 for the overview, 2 for the
    // finish view. Both of these start inactive, so the view begins with the follow camera.
    tutorialCam.priority = 1;
    tutorial.addComponent<Animator>();
    tutorial.addComponent<CameraTutorialAnimation>();
    tutorial.setActive(false);
    gm.tutorialCamera = &tutorialCam;
    // The finish view looks through the follow camera while that glides to the finish camera point.
    auto& finishCam = e.createObject("StarsShowCamFinish", &camera);
    finishCam.addComponent<Camera>().priority = 2;
    finishCam.setActive(false);
    gm.starsShowCamFinish = finishCam.getComponent<Camera>();

    // The scenery and the twenty tracks (templates: only the chosen one is made).
    gm.gamePlayEnvironment = environmentPrefab();
    gm.environment_Position = &e.createObject("EnvironmentPosition");
    auto& positions = e.createObject("LevelPositions");
    // A level number outside the list falls back to the first level: with twenty levels, both -1
    // and 20 give 0. The value is used below to decide which track is really built.
    const int chosen = MainMenu::levelSelected >= 0 && MainMenu::levelSelected < game::LevelCount
                           ? MainMenu::levelSelected
                           : 0;
    // Each turn adds one entry to four lists: the track template, its position, its start and its
    // overview flight. They are read by the same level number, so no turn may skip one of them.
    for (int level = 0; level < game::LevelCount; ++level) {
        gm.allLevelsActive.push_back(trackPrefab(level));
        gm.allLevelsActivePos.emplace_back(
            &e.createObject("TrackPosition" + std::to_string(level + 1), &positions));
        // Made for every level, but only the chosen one is given the track's start pose; the rest
        // stay where they were created.
        auto& start = e.createObject("StartPosition" + std::to_string(level + 1), &positions);
        // Only the chosen level's track is built now; the others get theirs when they are played.
        if (level == chosen) {
            const TrackData& track = levelTrack(level);
            start.setPosition(track.startPose.position);
            start.setRotation(track.startPose.rotation);
            gm.alllevelsAnim.push_back(overviewFlight(level));
        } else {
            // A controller with a name and null for its flight, there to hold the place so that
            // the flights stay in step with the levels. Level index 6 gives "Overview7".
            gm.alllevelsAnim.push_back(AnimatorController{"Overview" + std::to_string(level + 1), nullptr});
        }
        gm.allLevelsStartPos.emplace_back(&start);
    }

    // The five vehicles, hidden until the level start shows the chosen one.
    for (int index = 0; index < game::VehicleCount; ++index) {
        // Each vehicle gets a sparkle prefab of its own, made anew for the call, so vehicles do
        // not share one.
        GameObject& jeep = buildLevelVehicle(e, index, sparklePrefab());
        if (auto* player = jeep.getComponent<PlayerGamePlay>()) player->gateFlash = gateFlashPrefab();
        gm.allJeeps.emplace_back(&jeep);
        // Not checked for null: a vehicle without a controller still gets an entry in both lists,
        // so the entries after it do not move down. Index i is the same vehicle in allJeeps, in
        // both controller lists and in the explosions.
        auto* controllerComponent = jeep.getComponent<vehicle::VehicleController>();
        gm.spawnableVehicles.emplace_back(controllerComponent);
        spawner.selectableVehicles.emplace_back(controllerComponent);
        gm.explosionVehicles.push_back(explosionPrefab(index));
    }
    // The shop's paint and smoke on the driven vehicle.
    addGamePlayJeepSelect(e, gm.allJeeps, MainMenu::carSelected);
    gm.greenCheckPoint = material("green", {0.1f, 0.85f, 0.2f, 1.0f});

    LevelRewardCount* win = nullptr;
    // Has to come before everything below, which takes panels out of gm.gamePlayPanels and
    // dereferences them without a check.
    buildPanels(e, gm, win);
    // The record lines: under the win panel's time, its replay buttons beside them, all in the
    // top-left corner (the rectangle ad can be at either other corner); and on the overview, under
    // its title (which ends at y 164).
    recorder.winRecordLabel =
        &label(e, *gm.gamePlayPanels[GameManager::CompletePanel],
               {.name = "RecordNote", .at = {305, 190}, .size = {260, 46}, .fontSize = 20});
    // 40 high and centred at y 188, it begins at y 168, 4 below the end of the title. A larger
    // title would need this moved down.
    recorder.overviewRecordLabel = &label(e, *gm.gamePlayPanels[GameManager::OverviewPanel],
                                          {.name = "RecordNote", .at = {640, 188}, .size = {600, 40}});
    {
        // The watch, export and slow-motion handlers each capture this handle and check it at the
        // click, so a button that is still there after the recorder has gone does nothing.
        Handle<RunRecorder> r(&recorder);
        recorder.watchReplayButton = &button(e, *gm.gamePlayPanels[GameManager::CompletePanel],
                                             {.name = "WatchReplayButton",
                                              .at = {560, 118},
                                              .size = {220, 56},
                                              .caption = "Watch replay",
                                              .onClick = [r] {
                                                  if (RunRecorder* rr = r.get()) rr->watchReplay();
                                              }});
        recorder.exportReplayButton = &button(e, *gm.gamePlayPanels[GameManager::CompletePanel],
                                              {.name = "ExportReplayButton",
                                               .at = {560, 184},
                                               .size = {220, 56},
                                               .caption = "Export replay",
                                               .onClick = [r] {
                                                   if (RunRecorder* rr = r.get()) rr->exportReplay();
                                               }});
        recorder.exportNote =
            &label(e, *gm.gamePlayPanels[GameManager::CompletePanel],
                   {.name = "ExportNote", .at = {340, 100}, .size = {560, 26}, .fontSize = 16});
        // The best run's ghost, and its gap at each gate under the fuel gauge.
        GhostCar& ghost = e.createObject("Ghost").addComponent<GhostCar>();
        ghost.gapLabel = &label(e, *gm.gamePlayPanels[GameManager::HudPanel],
                                {.name = "GhostGap", .at = {640, 140}, .size = {240, 44}, .fontSize = 32});
        // While a replay is watched the pedals' corner is free: it takes the slow motion.
        recorder.slowMotionButton = &button(e, *gm.gamePlayPanels[GameManager::HudPanel],
                                            {.name = "SlowMotionButton",
                                             .at = {1120, 640},
                                             .size = {240, 76},
                                             .caption = "Slow motion",
                                             .onClick = [r] {
                                                 if (RunRecorder* rr = r.get()) rr->toggleSlowMotion();
                                             }});
    }
    recorder.replayBadge =
        &label(e, *gm.gamePlayPanels[GameManager::HudPanel],
               {.name = "ReplayBadge", .at = {640, 40}, .size = {260, 56}, .fontSize = 40});
    // The controls sit on the HUD, hidden until the overview is over: found whether shown or not.
    const std::vector<Component*> allControls = e.componentsOf(DrivingControls::classInfo());
    // buildPanels makes a single DrivingControls, so the first one found is the right one. The
    // cast holds because the query asked for that very class. With none found, the block is
    // skipped and the recorder has no controls and nothing to hide.
    if (auto* controls = allControls.empty() ? nullptr : static_cast<DrivingControls*>(allControls.front())) {
        // The boost buttons are built whatever the vehicle; whether they may be used depends on
        // the one chosen in the menu.
        controls->canUseNos = vehicleHasBoost(MainMenu::carSelected);
        recorder.drivingControls = controls;
        // Collects the eleven controls that are of use only to someone driving. The slow-motion
        // button covers x 1000 to 1240 and y 602 to 678, across the gas and brake pedals, so these
        // must be hidden when it is shown. Pause and settings are left out and stay usable during
        // a replay. The list's type is spelled out because the handles give pointers to different
        // classes.
        for (Component* c : std::initializer_list<Component*>{
                 controls->gasButton.get(), controls->brakeButton.get(), controls->leftButton.get(),
                 controls->rightButton.get(), controls->handbrakeButton.get(), controls->NOSButton.get(),
                 controls->NOSButtonSteeringWheel.get(), controls->steeringWheel.get(),
                 controls->joystick.get(), gm.respawnButton.get(), gm.enigneonbtn.get()})
            if (c) recorder.drivingOnly.emplace_back(&c->gameObject());
    }
    buildSounds(e, gm);
    addPlayerNotice(e);
}

}  // namespace rl::content
