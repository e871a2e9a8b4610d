#pragma once
// The settings screen of the menu and the level, a page beside the rules' own settings: the sound
// switch (the stored "SOUND", as the menu's buttons write it), music and effect volumes, the drawing
// quality, the steering method and button layout, and the key and gamepad bindings with a reset.
// Everything but the sound switch and the layout (the rules' keys) lives in the settings file. The
// scene builder makes the widgets and hands them over; this behaviour keeps them and the settings in
// step.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text_label.h"

#include <string>
#include <vector>

namespace rl::services {
class Settings;
class BindingCapture;
}  // namespace rl::services

class SettingsPage : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // Graphics choices as the settings file writes them, in the order of `qualityButtons`.
    static const std::vector<std::string>& qualityNames();
    // A new process applies the saved steering method again.
    static void resetStatics();

    rl::Handle<rl::GameObject> page;  // shown while the screen is open
    rl::Handle<rl::Button> soundButton;
    rl::Handle<rl::Slider> musicSlider, effectsSlider;  // 0..100
    rl::Handle<rl::TextLabel> musicValue, effectsValue;
    std::vector<rl::Handle<rl::Button>> qualityButtons;   // auto, low, medium, high
    std::vector<rl::Handle<rl::Button>> steeringButtons;  // buttons, tilt, wheel, joystick
    std::vector<rl::Handle<rl::Button>> layoutButtons;    // steer left, steer right (layout 0, 1)
    std::vector<rl::Handle<rl::Button>> keyButtons;       // one per bindable action
    std::vector<rl::Handle<rl::Button>> padButtons;
    rl::Handle<rl::TextLabel> hint;  // what the screen waits for
    // Over the level: the rectangle ad beside the level's settings panel leaves the full screen no
    // room (at either `BannerAtLeft` side), so it is hidden while the screen is open and shown again
    // when the screen closes.
    bool hidesRectangleAd = false;

    void open();
    void close();
    void setSound(bool on);
    void setMusicVolume(int percent);
    void setEffectsVolume(int percent);
    void setQuality(std::string name);
    void setSteering(int method);
    void setLayout(int layout);
    // Waits for the next key (or gamepad button) for action K of the binding list.
    void rebindKey(int action);
    void rebindPad(int action);
    void resetBindings();

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    rl::services::Settings* settings() const;
    rl::services::BindingCapture* capture() const;
    void save();
    void refresh();

    bool m_dirty = false;         // changed in memory since the last save
    bool m_hidRectangle = false;  // the rectangle ad was up when the screen opened
    int m_seenSteering = -1;      // the steering method when last looked at
};
