// The user interface as the window sees it: what is drawn and in which order, what the pointer
// lands on, and how taps, held pedals, drags, keys and the gamepad reach the widgets.

#include "app/window/control_holds.h"
#include "app/window/drive_applier.h"
#include "app/window/pointer_router.h"
#include "app/window/ui_shortcuts.h"
#include "app/window/widget_list.h"
#include "content/scenes/ui_builder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/vehicle/touch_controls.h"

#include <gtest/gtest.h>

namespace rl::app {
namespace {

namespace ui = content::ui;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = &ui::canvas(engine, "Canvas");
        hud = &ui::panel(engine, *canvas, {.name = "HUD", .background = {0, 0, 0, 0}});
        pause = &ui::button(engine, *hud,
                            {.name = "PauseButton",
                             .at = {1220, 120},
                             .size = {70, 70},
                             .caption = "II",
                             .sprite = "pause",
                             .onClick = [this] { ++pauses; }});
        gas = &ui::button(
            engine, *hud,
            {.name = "Gas", .at = {1180, 620}, .size = {120, 150}, .caption = "Gas", .sprite = "pedal_gas"});
        left = &ui::button(
            engine, *hud,
            {.name = "Left", .at = {90, 640}, .size = {120, 110}, .caption = "<", .sprite = "arrow_left"});
        clock = &ui::label(engine, *hud,
                           {.name = "Clock", .at = {640, 40}, .size = {220, 50}, .text = "00 : 00"});
        fuel =
            &ui::slider(engine, *hud, {.name = "FuelSlider", .at = {640, 90}, .size = {300, 24}, .value = 1});
        dialog = &ui::panel(engine, *canvas,
                            {.name = "Dialog",
                             .background = {0, 0, 0, 0.8f},
                             .shown = false,
                             .at = {640, 360},
                             .size = {600, 300}});
        back = &ui::button(engine, *dialog,
                           {.name = "BackButton",
                            .at = {640, 400},
                            .size = {200, 60},
                            .caption = "Back",
                            .sprite = "button_back",
                            .onClick = [this] { ++backs; }});
    }
    std::vector<WidgetItem> items() const { return collectWidgets(engine); }

    Engine engine;
    GameObject *canvas = nullptr, *hud = nullptr, *dialog = nullptr;
    Button *pause = nullptr, *gas = nullptr, *left = nullptr, *back = nullptr;
    TextLabel* clock = nullptr;
    Slider* fuel = nullptr;
    int pauses = 0, backs = 0;
};

TEST_F(UiTest, DrawsShownWidgetsUnderCanvasesParentsFirst) {
    engine.createObject("NotUi");
    auto& loose = engine.createObject("LooseLabel");  // a widget outside any canvas is not drawn
    loose.addComponent<UiRect>();
    loose.addComponent<TextLabel>().text = "lost";
    GameObject& second = ui::canvas(engine, "SecondCanvas");
    ui::label(engine, second, {.name = "OnTop", .at = {640, 360}, .size = {100, 40}, .text = "top"});

    std::vector<std::string> drawn;
    for (const WidgetItem& i : items())
        drawn.push_back(i.object->name() + ":" + std::to_string(static_cast<int>(i.kind)));
    const std::vector<std::string> expected = {"HUD:0",   "PauseButton:3", "Gas:3",  "Left:3",
                                               "Clock:4", "FuelSlider:2",  "OnTop:4"};
    EXPECT_EQ(drawn, expected);  // the hidden dialog and everything in it are left out

    dialog->setActive(true);
    const auto shown = items();
    EXPECT_EQ(shown[6].object, dialog);
    EXPECT_EQ(shown[7].object->name(), "BackButton");
    // The rect is the object's position as the centre, its UiRect's size around it.
    EXPECT_EQ(shown[7].rect.min, Vec2(540, 370));
    EXPECT_EQ(shown[7].rect.max, Vec2(740, 430));
}

// On a screen wider than 16:9 the canvas widens (here by 280 units, a 2340 x 1080 phone): a panel
// over the whole screen stretches, a widget wholly on one side of the middle follows that edge,
// one across the middle stays centred, and what is under a widget moves with it unless it keeps
// its own side. At 1280 units nothing moves.
TEST_F(UiTest, AWideCanvasSpreadsTheWidgetsToTheirEdges) {
    dialog->setActive(true);
    auto& close = ui::button(engine, *dialog,
                             {.name = "CloseButton",
                              .at = {900, 250},
                              .size = {60, 60},
                              .caption = "X",
                              .sprite = "button_close"});
    auto& pedalPicture =
        ui::image(engine, clock->gameObject(),
                  {.name = "PedalPicture", .at = {1180, 620}, .size = {60, 60}, .sprite = "pedal_gas"});
    pedalPicture.gameObject().getComponent<UiRect>()->keepsOwnSide = true;
    auto& clockNote = ui::label(engine, clock->gameObject(),
                                {.name = "ClockNote", .at = {1000, 40}, .size = {100, 30}, .text = "s"});
    (void)close;
    (void)clockNote;
    struct Case {
        const char* name;
        float minX, maxX;  // on the 1560-unit canvas
    };
    const Case cases[] = {
        {"HUD", 0, 1560},             // over the whole screen: stretched
        {"PauseButton", 1465, 1535},  // right of the middle: with the right edge
        {"Gas", 1400, 1520},
        {"Left", 30, 150},             // left of it: stays
        {"Clock", 670, 890},           // across it: centred
        {"ClockNote", 1090, 1190},     // under the clock: with it, though right of the middle
        {"PedalPicture", 1430, 1490},  // keeps its own side
        {"Dialog", 480, 1080},         // a dialog box across the middle: centred
        {"CloseButton", 1010, 1070},   // and what is in it with it
        {"BackButton", 680, 880},
    };
    const std::vector<WidgetItem> narrow = collectWidgets(engine);
    const std::vector<WidgetItem> wide = collectWidgets(engine, 1560.0f);
    ASSERT_EQ(narrow.size(), wide.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        for (std::size_t i = 0; i < wide.size(); ++i) {
            if (wide[i].object->name() != c.name) continue;
            found = true;
            EXPECT_FLOAT_EQ(wide[i].rect.min.x, c.minX);
            EXPECT_FLOAT_EQ(wide[i].rect.max.x, c.maxX);
            EXPECT_EQ(wide[i].rect.min.y, narrow[i].rect.min.y);  // heights and rows stay
            EXPECT_EQ(wide[i].rect.max.y, narrow[i].rect.max.y);
        }
        EXPECT_TRUE(found);
    }
    // The 1280 x 720 layout is the builders' own.
    for (const WidgetItem& item : narrow) {
        const Vec2 half = item.object->getComponent<UiRect>()->size * 0.5f;
        EXPECT_EQ(item.rect.min, Vec2(item.object->position()) - half) << item.object->name();
    }
    // The pointer finds the pause button where it is drawn.
    const WidgetItem* hit = hitTest(wide, {1500, 120});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object, &pause->gameObject());
}

TEST_F(UiTest, ThePointerTakesTheTopmostTakerAndPanelsShieldWhatIsBeneath) {
    const auto a = items();
    EXPECT_EQ(hitTest(a, {1220, 120})->component, pause);
    EXPECT_EQ(hitTest(a, {640, 40}), nullptr);  // a label lets the pointer through, as does the clear HUD
    EXPECT_EQ(hitTest(a, {640, 90}), nullptr);  // the fuel gauge is a bar, not a control
    Slider& volume = ui::slider(
        engine, *hud,
        {.name = "Volume", .at = {640, 200}, .size = {300, kDraggableSliderHeight}, .value = 0.5f});
    EXPECT_EQ(hitTest(items(), {640, 200})->component, &volume);

    dialog->setActive(true);
    const auto b = items();
    EXPECT_EQ(hitTest(b, {640, 400})->component, back);
    EXPECT_EQ(hitTest(b, {450, 300})->kind, WidgetKind::Panel);  // the dialog's backdrop
    EXPECT_EQ(hitTest(b, {1220, 120})->component, pause);        // outside the dialog
}

TEST_F(UiTest, ATapClicksOnReleaseOverTheSameButtonOnly) {
    ControlHolds holds;
    PointerRouter router(holds);
    router.press(kMouseSource, {1220, 120}, items());
    EXPECT_TRUE(pause->pressed);
    EXPECT_EQ(pauses, 0);
    router.release(kMouseSource, {1222, 118}, items());
    EXPECT_FALSE(pause->pressed);
    EXPECT_EQ(pauses, 1);

    // Dragged off before letting go: no click.
    router.press(kMouseSource, {1220, 120}, items());
    router.move(kMouseSource, {900, 400});
    router.release(kMouseSource, {900, 400}, items());
    EXPECT_EQ(pauses, 1);

    // Greyed out: held and let go, never clicked.
    pause->interactable = false;
    router.press(kMouseSource, {1220, 120}, items());
    router.release(kMouseSource, {1220, 120}, items());
    EXPECT_EQ(pauses, 1);

    // Under a shown dialog's backdrop nothing is pressed.
    pause->interactable = true;
    dialog->setActive(true);
    router.press(kMouseSource, {800, 300}, items());
    EXPECT_EQ(holds.holdCount(), 0u);
    router.release(kMouseSource, {800, 300}, items());
}

TEST_F(UiTest, FingersHoldPedalsAtOnceAndAnAdLetsEverythingGo) {
    ControlHolds holds;
    PointerRouter router(holds);
    router.press(fingerSource(1), {1180, 620}, items());
    router.press(fingerSource(2), {90, 640}, items());
    EXPECT_TRUE(gas->pressed);
    EXPECT_TRUE(left->pressed);
    router.release(fingerSource(2), {90, 640}, items());
    EXPECT_FALSE(left->pressed);
    EXPECT_TRUE(gas->pressed);
    router.cancelAll();
    EXPECT_FALSE(gas->pressed);
    EXPECT_EQ(router.grabCount(), 0u);
}

TEST_F(UiTest, DraggingFollowsSlidersWheelAndJoystick) {
    ControlHolds holds;
    PointerRouter router(holds);
    Slider& volume =
        ui::slider(engine, *hud, {.name = "Volume", .at = {640, 300}, .size = {400, 48}, .max = 10});
    auto& wheelObject = engine.createObject("SteeringWheel", hud);
    wheelObject.setPosition({170, 400, 0});
    wheelObject.addComponent<UiRect>().size = {200, 200};
    auto& wheel = wheelObject.addComponent<vehicle::SteeringWheelControl>();
    auto& stickObject = engine.createObject("Joystick", hud);
    stickObject.setPosition({1000, 400, 0});
    stickObject.addComponent<UiRect>().size = {200, 200};
    auto& stick = stickObject.addComponent<vehicle::JoystickControl>();

    router.press(kMouseSource, {440, 300}, items());
    router.move(kMouseSource, {740, 310});
    EXPECT_FLOAT_EQ(volume.value(), 7.5f);
    router.move(kMouseSource, {2000, 300});
    EXPECT_FLOAT_EQ(volume.value(), 10.0f);  // clamped at the end
    router.release(kMouseSource, {2000, 300}, items());

    router.press(fingerSource(7), {170, 400}, items());
    router.move(fingerSource(7), {220, 380});
    EXPECT_TRUE(wheel.held);
    EXPECT_FLOAT_EQ(wheel.angle, 0.5f);
    EXPECT_TRUE(router.holdsWheel());
    router.press(fingerSource(8), {1000, 400}, items());
    router.move(fingerSource(8), {1000, 300});  // pushed up: full gas
    EXPECT_FLOAT_EQ(stick.axis.y, 1.0f);
    EXPECT_FLOAT_EQ(stick.axis.x, 0.0f);
    router.release(fingerSource(7), {220, 380}, items());
    router.release(fingerSource(8), {1000, 300}, items());
    EXPECT_FALSE(wheel.held);  // the package springs it back
    EXPECT_EQ(stick.axis, Vec2(0.0f));
}

TEST(ControlHolds, WritesPressedOnlyWhenWhoHoldsItChanges) {
    Engine engine;
    GameObject& o = engine.createObject("Gas");
    Button& gas = o.addComponent<Button>();
    ControlHolds holds;
    holds.setHeld(kKeyboardSource, {&gas});
    holds.setHeld(kGamepadSource, {&gas});
    holds.setHeld(kKeyboardSource, {});
    EXPECT_TRUE(gas.pressed);  // the pad still holds it
    holds.setHeld(kGamepadSource, {});
    EXPECT_FALSE(gas.pressed);
    // Something else (the autopilot) presses it; nobody here changes their mind, so it stays.
    gas.pressed = true;
    holds.setHeld(kKeyboardSource, {});
    holds.setHeld(kGamepadSource, {});
    EXPECT_TRUE(gas.pressed);
    // A destroyed button is forgotten without harm.
    holds.setHeld(kKeyboardSource, {&gas});
    engine.destroy(o);
    engine.runFrame(0.0);
    holds.setHeld(kKeyboardSource, {});
    EXPECT_EQ(holds.holdCount(), 0u);
}

TEST(DriveIntent, KeysAndPadBecomePedalsAndSteering) {
    DriveKeys keys;
    keys.up = keys.left = keys.shift = true;
    DriveIntent k = intentFromKeys(keys);
    EXPECT_TRUE(k.gas && k.left && k.boost && !k.brake && !k.right && !k.handbrake);
    EXPECT_EQ(k.steer, -1.0f);
    keys.right = true;  // both ways at once: neither
    EXPECT_EQ(intentFromKeys(keys).steer, 0.0f);

    struct Case {
        float x, lt, rt;
        bool left, right, gas, brake;
    };
    const Case cases[] = {
        {0.1f, 0.0f, 0.0f, false, false, false, false},  // inside the dead zone
        {-0.9f, 0.0f, 1.0f, true, false, true, false},
        {0.5f, 0.6f, 0.2f, false, true, false, true},
        {0.3f, 0.0f, 0.0f, false, false, false, false},  // steering a little, not enough for the button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        PadState pad;
        pad.leftX = c.x;
        pad.leftTrigger = c.lt;
        pad.rightTrigger = c.rt;
        const DriveIntent i = intentFromPad(pad);
        EXPECT_EQ(i.left, c.left);
        EXPECT_EQ(i.right, c.right);
        EXPECT_EQ(i.gas, c.gas);
        EXPECT_EQ(i.brake, c.brake);
    }
    PadState pad;
    pad.leftX = 1.0f;
    EXPECT_FLOAT_EQ(intentFromPad(pad).steer, 1.0f);
    pad.leftX = 0.6f;
    EXPECT_FLOAT_EQ(intentFromPad(pad).steer, 0.5f);  // rescaled past the dead zone
}

TEST(DriveApplier, PressesTheLiveControlsButtonsAndSetsTiltWheelAndStick) {
    Engine engine;
    vehicle::ControlSettings::reset();
    GameObject& hud = engine.createObject("HUD");
    auto& controls = hud.addComponent<vehicle::TouchControls>();
    auto button = [&](const char* name) {
        GameObject& o = engine.createObject(name, &hud);
        return &o.addComponent<Button>();
    };
    controls.gasButton = button("Gas");
    controls.brakeButton = button("Brake");
    controls.leftButton = button("Left");
    controls.rightButton = button("Right");
    controls.handbrakeButton = button("Handbrake");
    controls.NOSButton = button("NOS");
    controls.NOSButtonSteeringWheel = button("NOSWheel");
    controls.NOSButtonSteeringWheel->gameObject().setActive(false);
    GameObject& wheelObject = engine.createObject("Wheel", &hud);
    controls.steeringWheel = &wheelObject.addComponent<vehicle::SteeringWheelControl>();

    ControlHolds holds;
    DriveApplier drive(holds);
    DriveKeys keys;
    keys.up = keys.right = keys.shift = true;
    const DriveIntent intent = intentFromKeys(keys);
    drive.applyButtons(&controls, kKeyboardSource, intent);
    drive.applyAnalog(&controls, intent, false, false);
    EXPECT_TRUE(controls.gasButton->pressed);
    EXPECT_TRUE(controls.rightButton->pressed);
    EXPECT_TRUE(controls.NOSButton->pressed);  // the boost button the layout shows
    EXPECT_FALSE(controls.NOSButtonSteeringWheel->pressed);
    EXPECT_FALSE(controls.brakeButton->pressed);
    EXPECT_EQ(vehicle::ControlSettings::tilt, 1.0f);
    EXPECT_EQ(controls.steeringWheel->angle, 1.0f);
    EXPECT_TRUE(controls.steeringWheel->held);

    // A pointer on the wheel keeps it; the keys let go of the rest.
    controls.steeringWheel->angle = -0.3f;
    drive.applyButtons(&controls, kKeyboardSource, DriveIntent{});
    drive.applyAnalog(&controls, DriveIntent{}, true, false);
    EXPECT_FALSE(controls.gasButton->pressed);
    EXPECT_FLOAT_EQ(controls.steeringWheel->angle, -0.3f);
    EXPECT_EQ(vehicle::ControlSettings::tilt, 0.0f);
    // No controls on screen (the menu): whatever the keys held is let go.
    drive.applyButtons(&controls, kKeyboardSource, intent);
    drive.applyButtons(nullptr, kKeyboardSource, intent);
    EXPECT_FALSE(controls.gasButton->pressed);
}

TEST(UiShortcuts, NameWordsSplitCamelCaseCapitalsAndUnderscores) {
    EXPECT_EQ(nameWords("PauseButton"), (std::vector<std::string>{"pause", "button"}));
    EXPECT_EQ(nameWords("button_back"), (std::vector<std::string>{"button", "back"}));
    EXPECT_EQ(nameWords("NOSButton"), (std::vector<std::string>{"nos", "button"}));
    EXPECT_EQ(nameWords("level_selected_12"), (std::vector<std::string>{"level", "selected"}));
    EXPECT_EQ(nameWords("NoButton"), (std::vector<std::string>{"no", "button"}));
}

TEST_F(UiTest, EscapeFindsTheTopmostWayBackAndFocusLossOnlyPauses) {
    EXPECT_EQ(escapeTarget(items()), pause);
    EXPECT_EQ(pauseTarget(items()), pause);
    dialog->setActive(true);
    EXPECT_EQ(escapeTarget(items()), back);  // over the HUD, so it comes first
    EXPECT_EQ(pauseTarget(items()), pause);
    back->interactable = false;
    EXPECT_EQ(escapeTarget(items()), pause);
    hud->setActive(false);
    EXPECT_EQ(escapeTarget(items()), nullptr);
    EXPECT_EQ(pauseTarget(items()), nullptr);  // a menu is left as it is
}

}  // namespace
}  // namespace rl::app
