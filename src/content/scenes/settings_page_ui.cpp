/*
 * Lays out the settings screen and ties it to a SettingsPage in both directions. The builder makes
 * the canvas, the behaviour and a hidden panel, then fills the panel around two column centres, x
 * 330 and x 930. Widgets the page works with are handed to it as pointers, and clicks come back as
 * calls on the page through on(). Steering, layout and binding buttons are stored in index order
 * and pass that same index on a click, so a button's place in its list and its meaning must change
 * together.
 */
#include "content/scenes/settings_page_ui.h"

#include "content/scenes/ui_builder.h"
#include "platform/services/key_bindings.h"

namespace rl::content {
namespace {

using ui::button;
using ui::label;

// A click that reaches the page if it still exists.
template <class F>
std::function<void()> on(SettingsPage& page, F act) {
    // The closure keeps a handle and a copy of act, so whatever act needs must be captured by
    // value: it runs after buildSettingsPage has returned.
    Handle<SettingsPage> h(&page);
    return [h, act] {
        if (SettingsPage* p = h.get()) act(*p);
    };
}

}  // namespace

SettingsPage& buildSettingsPage(Engine& engine) {
    GameObject& canvas = ui::canvas(engine, "SettingsPageCanvas");
    GameObject& screen = engine.createObject("SettingsScreen", &canvas);
    // The behaviour sits on an object beside the panel, not on the panel itself, so hiding the
    // panel leaves the behaviour's own object active.
    SettingsPage& page = screen.addComponent<SettingsPage>();
    GameObject& panel = ui::panel(
        engine, canvas, {.name = "SettingsPage", .background = {0.04f, 0.06f, 0.09f, 1.0f}, .shown = false});
    page.page = &panel;

    // Left column: sound, volumes, drawing quality, steering.
    const float left = 330.0f;
    label(engine, panel,
          {.name = "Title",
           .at = {left, 155.0f},
           .size = {500.0f, 56.0f},
           .text = "Settings",
           .fontSize = 44.0f});
    page.soundButton = &button(engine, panel,
                               {.name = "Sound",
                                .at = {left, 225.0f},
                                .size = {260.0f, 64.0f},
                                .caption = "Sound on",
                                .sprite = "sound_on",
                                .onClick = on(page, [](SettingsPage& p) {
                                    // The caption serves as the switch's state: a click while it
                                    // reads "Sound on" asks for sound off, another caption asks
                                    // for sound on. The text compared must match the starting
                                    // caption above exactly.
                                    p.setSound(p.soundButton && p.soundButton->caption != "Sound on");
                                })});
    // Builds one volume row and stores its slider and number label in the page fields passed by
    // reference. The caption spans x 100 to 260, the slider 260 to 480 and the number 505 to 605.
    // The number label starts with no text.
    auto volume = [&](const char* name, const char* caption, float y, Handle<Slider>& slider,
                      Handle<TextLabel>& value) {
        label(engine, panel,
              {.name = std::string(name) + "Caption",
               .at = {left - 150.0f, y},
               .size = {160.0f, 36.0f},
               .text = caption,
               .fontSize = 26.0f});
        slider = &ui::slider(engine, panel,
                             {.name = std::string(name) + "Slider",
                              .at = {left + 40.0f, y},
                              .size = {220.0f, 40.0f},
                              .max = 100.0f,
                              .value = 100.0f});
        value = &label(engine, panel,
                       {.name = std::string(name) + "Value",
                        .at = {left + 225.0f, y},
                        .size = {100.0f, 36.0f},
                        .fontSize = 24.0f});
    };
    volume("Music", "Music", 295.0f, page.musicSlider, page.musicValue);
    volume("Effects", "Effects", 350.0f, page.effectsSlider, page.effectsValue);

    label(engine, panel,
          {.name = "GraphicsCaption",
           .at = {left, 410.0f},
           .size = {500.0f, 36.0f},
           .text = "Graphics quality",
           .fontSize = 26.0f});
    // These are captions for display; the names passed to setQuality come from qualityNames(),
    // matched by position, so both lists need the same order and at least four entries.
    const char* qualities[] = {"Auto", "Low", "Medium", "High"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = SettingsPage::qualityNames()[static_cast<std::size_t>(i)];
        // Centres are 126 apart for buttons 116 wide, which leaves gaps of 10: 141, 267, 393 and
        // 519, a row centred on the column's 330.
        page.qualityButtons.emplace_back(
            &button(engine, panel,
                    {.name = std::string("Quality") + qualities[i],
                     .at = {left - 189.0f + 126.0f * static_cast<float>(i), 460.0f},
                     .size = {116.0f, 56.0f},
                     .caption = qualities[i],
                     .onClick = on(page, [name](SettingsPage& p) { p.setQuality(name); })}));
    }

    label(engine, panel,
          {.name = "SteeringCaption",
           .at = {left, 520.0f},
           .size = {500.0f, 36.0f},
           .text = "Steering",
           .fontSize = 26.0f});
    const char* methods[] = {"Buttons", "Tilt", "Wheel", "Joystick"};
    const char* methodPictures[] = {"steer_buttons", "steer_tilt", "steer_wheel", "steer_joystick"};
    // Here the click passes the position itself to setSteering, so reordering the two arrays above
    // changes what each button selects.
    for (int i = 0; i < 4; ++i)
        page.steeringButtons.emplace_back(
            &button(engine, panel,
                    {.name = std::string("Steer") + methods[i],
                     .at = {left - 189.0f + 126.0f * static_cast<float>(i), 590.0f},
                     .size = {116.0f, 96.0f},
                     .caption = methods[i],
                     .sprite = methodPictures[i],
                     .onClick = on(page, [i](SettingsPage& p) { p.setSteering(i); })}));

    // Right column: the button layout and the bindings.
    const float right = 930.0f;
    label(engine, panel,
          {.name = "LayoutCaption",
           .at = {right, 155.0f},
           .size = {560.0f, 36.0f},
           .text = "Button layout",
           .fontSize = 26.0f});
    // The two buttons go in by layout number, so that layoutButtons[n] is the one that calls
    // setLayout(n).
    page.layoutButtons.emplace_back(&button(engine, panel,
                                            {.name = "LayoutLeft",
                                             .at = {right - 125.0f, 220.0f},
                                             .size = {240.0f, 70.0f},
                                             .caption = "Steer left",
                                             .sprite = "layout_left",
                                             .onClick = on(page, [](SettingsPage& p) { p.setLayout(0); })}));
    page.layoutButtons.emplace_back(&button(engine, panel,
                                            {.name = "LayoutRight",
                                             .at = {right + 125.0f, 220.0f},
                                             .size = {240.0f, 70.0f},
                                             .caption = "Steer right",
                                             .sprite = "layout_right",
                                             .onClick = on(page, [](SettingsPage& p) { p.setLayout(1); })}));

    label(engine, panel,
          {.name = "KeyboardCaption",
           .at = {right + 10.0f, 282.0f},
           .size = {170.0f, 32.0f},
           .text = "Keyboard",
           .fontSize = 22.0f});
    label(engine, panel,
          {.name = "GamepadCaption",
           .at = {right + 190.0f, 282.0f},
           .size = {170.0f, 32.0f},
           .text = "Gamepad",
           .fontSize = 22.0f});
    const auto& actions = services::bindingActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Rows are 46 apart and 40 high. The hint's top is at 595, so six actions fit, the sixth
        // ending at 575; a seventh would end at 621 and overlap it.
        const float y = 325.0f + 46.0f * static_cast<float>(i);
        const int k = static_cast<int>(i);
        const std::string name(actions[i].name);
        label(engine, panel,
              {.name = "Action_" + name,
               .at = {right - 185.0f, y},
               .size = {180.0f, 40.0f},
               .text = std::string(actions[i].caption),
               .fontSize = 22.0f});
        // The key and pad buttons start without captions and are kept at the row's index in two
        // parallel lists; k tells the page which action to rebind.
        page.keyButtons.emplace_back(
            &button(engine, panel,
                    {.name = "Key_" + name,
                     .at = {right + 10.0f, y},
                     .size = {170.0f, 40.0f},
                     .onClick = on(page, [k](SettingsPage& p) { p.rebindKey(k); })}));
        page.padButtons.emplace_back(
            &button(engine, panel,
                    {.name = "Pad_" + name,
                     .at = {right + 190.0f, y},
                     .size = {170.0f, 40.0f},
                     .onClick = on(page, [k](SettingsPage& p) { p.rebindPad(k); })}));
    }
    page.hint = &label(engine, panel,
                       {.name = "Hint", .at = {right, 610.0f}, .size = {560.0f, 30.0f}, .fontSize = 20.0f});
    // Reset keys and Back are not stored in the page, which gets nothing from them but the clicks.
    button(engine, panel,
           {.name = "ResetKeys",
            .at = {right - 100.0f, 670.0f},
            .size = {200.0f, 64.0f},
            .caption = "Reset keys",
            .onClick = on(page, [](SettingsPage& p) { p.resetBindings(); })});
    button(engine, panel,
           {.name = "Back",
            .at = {right + 140.0f, 670.0f},
            .size = {180.0f, 64.0f},
            .caption = "Back",
            .sprite = "button_close",
            .onClick = on(page, [](SettingsPage& p) { p.close(); })});
    return page;
}

}  // namespace rl::content
