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
    Handle<SettingsPage> h(&page);
    return [h, act] {
        if (SettingsPage* p = h.get()) act(*p);
    };
}

}  // namespace

SettingsPage& buildSettingsPage(Engine& engine) {
    GameObject& canvas = ui::canvas(engine, "SettingsPageCanvas");
    GameObject& screen = engine.createObject("SettingsScreen", &canvas);
    SettingsPage& page = screen.addComponent<SettingsPage>();
    GameObject& panel = ui::panel(engine, canvas, "SettingsPage", {0.04f, 0.06f, 0.09f, 1.0f}, false);
    page.page = &panel;

    // Left column: sound, volumes, drawing quality, steering.
    const float left = 330.0f;
    label(engine, panel, "Title", {left, 155.0f}, {500.0f, 56.0f}, "Settings", 44.0f);
    page.soundButton = &button(
        engine, panel, "Sound", {left, 225.0f}, {260.0f, 64.0f}, "Sound on", "sound_on",
        on(page, [](SettingsPage& p) { p.setSound(p.soundButton && p.soundButton->caption != "Sound on"); }));
    auto volume = [&](const char* name, const char* caption, float y, Handle<Slider>& slider,
                      Handle<TextLabel>& value) {
        label(engine, panel, std::string(name) + "Caption", {left - 150.0f, y}, {160.0f, 36.0f}, caption,
              26.0f);
        slider = &ui::slider(engine, panel, std::string(name) + "Slider", {left + 40.0f, y}, {220.0f, 40.0f},
                             0.0f, 100.0f, 100.0f);
        value = &label(engine, panel, std::string(name) + "Value", {left + 225.0f, y}, {100.0f, 36.0f}, "",
                       24.0f);
    };
    volume("Music", "Music", 295.0f, page.musicSlider, page.musicValue);
    volume("Effects", "Effects", 350.0f, page.effectsSlider, page.effectsValue);

    label(engine, panel, "GraphicsCaption", {left, 410.0f}, {500.0f, 36.0f}, "Graphics quality", 26.0f);
    const char* qualities[] = {"Auto", "Low", "Medium", "High"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = SettingsPage::qualityNames()[static_cast<std::size_t>(i)];
        page.qualityButtons.emplace_back(&button(engine, panel, std::string("Quality") + qualities[i],
                                                 {left - 189.0f + 126.0f * static_cast<float>(i), 460.0f},
                                                 {116.0f, 56.0f}, qualities[i], "button",
                                                 on(page, [name](SettingsPage& p) { p.setQuality(name); })));
    }

    label(engine, panel, "SteeringCaption", {left, 520.0f}, {500.0f, 36.0f}, "Steering", 26.0f);
    const char* methods[] = {"Buttons", "Tilt", "Wheel", "Joystick"};
    const char* methodPictures[] = {"steer_buttons", "steer_tilt", "steer_wheel", "steer_joystick"};
    for (int i = 0; i < 4; ++i)
        page.steeringButtons.emplace_back(&button(engine, panel, std::string("Steer") + methods[i],
                                                  {left - 189.0f + 126.0f * static_cast<float>(i), 590.0f},
                                                  {116.0f, 96.0f}, methods[i], methodPictures[i],
                                                  on(page, [i](SettingsPage& p) { p.setSteering(i); })));

    // Right column: the button layout and the bindings.
    const float right = 930.0f;
    label(engine, panel, "LayoutCaption", {right, 155.0f}, {560.0f, 36.0f}, "Button layout", 26.0f);
    page.layoutButtons.emplace_back(&button(engine, panel, "LayoutLeft", {right - 125.0f, 220.0f},
                                            {240.0f, 70.0f}, "Steer left", "layout_left",
                                            on(page, [](SettingsPage& p) { p.setLayout(0); })));
    page.layoutButtons.emplace_back(&button(engine, panel, "LayoutRight", {right + 125.0f, 220.0f},
                                            {240.0f, 70.0f}, "Steer right", "layout_right",
                                            on(page, [](SettingsPage& p) { p.setLayout(1); })));

    label(engine, panel, "KeyboardCaption", {right + 10.0f, 282.0f}, {170.0f, 32.0f}, "Keyboard", 22.0f);
    label(engine, panel, "GamepadCaption", {right + 190.0f, 282.0f}, {170.0f, 32.0f}, "Gamepad", 22.0f);
    const auto& actions = services::bindingActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const float y = 325.0f + 46.0f * static_cast<float>(i);
        const int k = static_cast<int>(i);
        const std::string name(actions[i].name);
        label(engine, panel, "Action_" + name, {right - 185.0f, y}, {180.0f, 40.0f},
              std::string(actions[i].caption), 22.0f);
        page.keyButtons.emplace_back(&button(engine, panel, "Key_" + name, {right + 10.0f, y},
                                             {170.0f, 40.0f}, "", "button",
                                             on(page, [k](SettingsPage& p) { p.rebindKey(k); })));
        page.padButtons.emplace_back(&button(engine, panel, "Pad_" + name, {right + 190.0f, y},
                                             {170.0f, 40.0f}, "", "button",
                                             on(page, [k](SettingsPage& p) { p.rebindPad(k); })));
    }
    page.hint = &label(engine, panel, "Hint", {right, 610.0f}, {560.0f, 30.0f}, "", 20.0f);
    button(engine, panel, "ResetKeys", {right - 100.0f, 670.0f}, {200.0f, 64.0f}, "Reset keys", "button",
           on(page, [](SettingsPage& p) { p.resetBindings(); }));
    button(engine, panel, "Back", {right + 140.0f, 670.0f}, {180.0f, 64.0f}, "Back", "button_close",
           on(page, [](SettingsPage& p) { p.close(); }));
    return page;
}

}  // namespace rl::content
