/*
 * Keeps the settings screen's widgets, the settings service and the live game values in step. The
 * setters change a value and then call refresh(), which redraws the widgets from the stored and
 * live values, not from what was clicked. Slider drags are polled in update(), which also picks up
 * steering changes made elsewhere. Volume, quality and steering changes mark m_dirty, and save()
 * writes them: at once for quality and steering, on close() or onDisable() at the latest for
 * volumes. Sound and layout go to the preference store instead.
 */
#include "game/menu/settings_page.h"

#include "game/ads/all_ads_functions.h"
#include "game/state/game_rules.h"
#include "game/state/saved_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/services/key_bindings.h"
#include "platform/services/settings.h"
#include "platform/store/preference_store.h"
#include "platform/vehicle/touch_controls.h"

#include <algorithm>
#include <cmath>

namespace {

// Applied once a process: the steering method the player chose last time.
bool steeringRestored = false;

// Selection is shown by sprite name alone: "steer_tilt" becomes "steer_tilt_selected". A missing
// button is skipped.
void select(rl::Button* b, const std::string& base, bool selected) {
    if (b) b->sprite = rl::Sprite{selected ? base + "_selected" : base};
}

}  // namespace

const rl::ClassInfo& SettingsPage::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<SettingsPage>("SettingsPage", &rl::Behaviour::classInfo())
            .field("page", &SettingsPage::page)
            .field("soundButton", &SettingsPage::soundButton)
            .field("musicSlider", &SettingsPage::musicSlider)
            .field("effectsSlider", &SettingsPage::effectsSlider)
            .field("musicValue", &SettingsPage::musicValue)
            .field("effectsValue", &SettingsPage::effectsValue)
            .field("qualityButtons", &SettingsPage::qualityButtons)
            .field("steeringButtons", &SettingsPage::steeringButtons)
            .field("layoutButtons", &SettingsPage::layoutButtons)
            .field("keyButtons", &SettingsPage::keyButtons)
            .field("padButtons", &SettingsPage::padButtons)
            .field("hint", &SettingsPage::hint)
            .field("hidesRectangleAd", &SettingsPage::hidesRectangleAd)
            .op("open", &SettingsPage::open)
            .op("close", &SettingsPage::close)
            .op("setSound", &SettingsPage::setSound)
            .op("setMusicVolume", &SettingsPage::setMusicVolume)
            .op("setEffectsVolume", &SettingsPage::setEffectsVolume)
            .op("setQuality", &SettingsPage::setQuality)
            .op("setSteering", &SettingsPage::setSteering)
            .op("setLayout", &SettingsPage::setLayout)
            .op("rebindKey", &SettingsPage::rebindKey)
            .op("rebindPad", &SettingsPage::rebindPad)
            .op("resetBindings", &SettingsPage::resetBindings)
            .resetStatics(&SettingsPage::resetStatics)
            .build();
    return info;
}

// With the flag down, the next start() copies the saved steering method over the live one again.
void SettingsPage::resetStatics() { steeringRestored = false; }

const std::vector<std::string>& SettingsPage::qualityNames() {
    static const std::vector<std::string> names = {"auto", "low", "medium", "high"};
    return names;
}

rl::services::Settings* SettingsPage::settings() const { return engine().service<rl::services::Settings>(); }

rl::services::BindingCapture* SettingsPage::capture() const {
    return engine().service<rl::services::BindingCapture>();
}

void SettingsPage::start() {
    // Only the first page to start in a process restores the method. A page in a later scene must
    // not overwrite the live value, which may have changed since.
    if (!steeringRestored) {
        steeringRestored = true;
        if (rl::services::Settings* s = settings())
            rl::vehicle::ControlSettings::controlType = s->getInt("steeringMethod");
    }
    // Taken after the restore, so the first update() does not mistake the restored method for a
    // change made elsewhere.
    m_seenSteering = rl::vehicle::ControlSettings::controlType;
    refresh();
}

void SettingsPage::open() {
    AllAdsFunctions* ads = AllAdsFunctions::_instance.get();
    // The m_hidRectangle test matters when open() is called twice: a second look at an ad already
    // hidden could clear the flag, and close() would then not bring the ad back.
    if (hidesRectangleAd && ads && ads->bannerNativeExtra && !m_hidRectangle) {
        // Remembers whether the ad was up, so that close() does not show one that was not there
        // before.
        m_hidRectangle = ads->bannerNativeExtra->visible();
        if (m_hidRectangle) ads->hideRectangle1();
    }
    if (rl::GameObject* p = page.get()) p->setActive(true);
    refresh();
}

void SettingsPage::close() {
    // Ends a pending rebind first, so that no capture goes on waiting for a key once the screen is
    // gone.
    if (rl::services::BindingCapture* c = capture()) c->cancel();
    save();
    if (rl::GameObject* p = page.get()) p->setActive(false);
    if (AllAdsFunctions* ads = AllAdsFunctions::_instance.get(); m_hidRectangle && ads) ads->showRectangle1();
    m_hidRectangle = false;
}

// Covers the page being disabled without close(), for example when its scene goes away; volume
// changes may still be unsaved then.
void SettingsPage::onDisable() { save(); }

void SettingsPage::save() {
    // Makes repeated calls cheap: close() followed by onDisable() writes once.
    if (!m_dirty) return;
    m_dirty = false;
    if (rl::services::Settings* s = settings()) s->save();
}

// As the menu's sound buttons do: 2 is on by choice, 1 muted; the volume follows at once.
void SettingsPage::setSound(bool on) {
    const int sound = on ? 2 : 1;
    engine().prefs().setInt(game::keys::Sound, sound);
    // When the rules give no volume for the value, the listener keeps the one it has.
    if (const auto volume = game::volumeForSound(sound)) engine().setListenerVolume(*volume);
    refresh();
}

// The value is clamped, so 130 is stored as 100. The file is not written here, as a volume can
// change many times in a row. refresh() moves the slider to the new value at once; left at the old
// one, it would be read back by the next update() and undo the change.
void SettingsPage::setMusicVolume(int percent) {
    if (rl::services::Settings* s = settings(); s && s->set("musicVolume", std::clamp(percent, 0, 100)))
        m_dirty = true;
    refresh();
}

void SettingsPage::setEffectsVolume(int percent) {
    if (rl::services::Settings* s = settings(); s && s->set("effectsVolume", std::clamp(percent, 0, 100)))
        m_dirty = true;
    refresh();
}

void SettingsPage::setQuality(std::string name) {
    const auto& names = qualityNames();
    // An unknown name is dropped before it can reach the settings file.
    if (std::find(names.begin(), names.end(), name) == names.end()) return;
    if (rl::services::Settings* s = settings(); s && s->set("graphicsQuality", name)) m_dirty = true;
    // Writes everything pending, so a volume changed just before goes out too.
    save();
    refresh();
}

void SettingsPage::setSteering(int method) {
    if (method < 0 || method > 3) return;
    // The live method changes even without a settings service. It must be set before refresh(),
    // which picks the selected button from it.
    rl::vehicle::ControlSettings::controlType = method;
    if (rl::services::Settings* s = settings(); s && s->set("steeringMethod", method)) m_dirty = true;
    save();
    refresh();
}

// The rules' layout key, as the level's layout buttons write it.
void SettingsPage::setLayout(int layout) {
    if (layout != 0 && layout != 1) return;
    // Goes straight to the preference store, so m_dirty and save() play no part.
    engine().prefs().setInt(game::keys::ControlSet, layout);
    refresh();
}

// Only starts the wait. The capture service reports the key it listens for, and refresh() turns
// that into the "Press a key..." caption; the new binding shows up through the refresh() in a
// later update().
void SettingsPage::rebindKey(int action) {
    const auto& actions = rl::services::bindingActions();
    if (action < 0 || action >= static_cast<int>(actions.size())) return;
    if (rl::services::BindingCapture* c = capture())
        c->listen(std::string(actions[static_cast<std::size_t>(action)].keyboardKey));
    refresh();
}

void SettingsPage::rebindPad(int action) {
    const auto& actions = rl::services::bindingActions();
    if (action < 0 || action >= static_cast<int>(actions.size())) return;
    if (rl::services::BindingCapture* c = capture())
        c->listen(std::string(actions[static_cast<std::size_t>(action)].padKey));
    refresh();
}

void SettingsPage::resetBindings() {
    rl::services::Settings* s = settings();
    rl::services::BindingCapture* c = capture();
    if (s && c) c->resetAll(*s);
    // Captions are read from the settings, so the restored bindings show at once.
    refresh();
}

void SettingsPage::update() {
    rl::services::Settings* s = settings();
    if (!s) return;
    // The rules' own steering buttons change the method too: the settings file follows.
    const int method = rl::vehicle::ControlSettings::controlType;
    // Runs before the visibility check below, so a change made while this screen is closed is
    // still stored. m_seenSteering limits the work to one pass per change.
    if (method != m_seenSteering) {
        m_seenSteering = method;
        // A method outside 0..3 is noted as seen but not stored. After setSteering() the stored
        // value already matches, so nothing is written twice.
        if (method >= 0 && method <= 3 && method != s->getInt("steeringMethod") &&
            s->set("steeringMethod", method)) {
            m_dirty = true;
            save();
        }
    }
    const rl::GameObject* p = page.get();
    if (!p || !p->activeInHierarchy()) return;
    // A slider the player drags.
    auto follow = [&](const rl::Handle<rl::Slider>& slider, const char* key) {
        if (const rl::Slider* sl = slider.get()) {
            // The slider is continuous and the setting whole: 42.4 is stored as 42, and dragging
            // on to 42.45 changes nothing.
            const int percent = static_cast<int>(std::lround(sl->value()));
            if (percent != s->getInt(key) && s->set(key, percent)) m_dirty = true;
        }
    };
    // Both sliders are read before refresh() runs. The other way round, refresh() would push the
    // old stored value back onto a slider being dragged.
    follow(musicSlider, "musicVolume");
    follow(effectsSlider, "effectsVolume");
    refresh();
}

void SettingsPage::refresh() {
    rl::services::Settings* s = settings();
    if (!s) return;
    const int sound = engine().prefs().getInt(game::keys::Sound);
    // Where the rules give no volume for the stored value, the listener's actual volume decides
    // what the button says.
    const bool on = game::volumeForSound(sound).value_or(engine().listenerVolume()) > 0.0f;
    if (rl::Button* b = soundButton.get()) {
        b->caption = on ? "Sound on" : "Sound off";
        b->sprite = rl::Sprite{on ? "sound_on" : "sound_off"};
    }
    auto show = [&](const rl::Handle<rl::Slider>& slider, const rl::Handle<rl::TextLabel>& label,
                    const char* key) {
        const int percent = s->getInt(key);
        // Compares rounded values, so a slider resting at 42.4 with 42 stored is left alone and
        // does not jerk under the player's finger.
        if (rl::Slider* sl = slider.get(); sl && static_cast<int>(std::lround(sl->value())) != percent)
            sl->setValue(static_cast<float>(percent));
        if (rl::TextLabel* l = label.get()) l->text = std::to_string(percent) + " %";
    };
    show(musicSlider, musicValue, "musicVolume");
    show(effectsSlider, effectsValue, "effectsVolume");
    const std::string& quality = s->getString("graphicsQuality");
    // Buttons and names are paired by index, and the shorter list ends the loop, so a scene may
    // hand over fewer buttons.
    for (std::size_t i = 0; i < qualityButtons.size() && i < qualityNames().size(); ++i)
        select(qualityButtons[i].get(), "button", qualityNames()[i] == quality);
    static const char* steer[] = {"steer_buttons", "steer_tilt", "steer_wheel", "steer_joystick"};
    // The index is the method number: button 1 is lit as "steer_tilt_selected" when controlType is
    // 1.
    for (std::size_t i = 0; i < steeringButtons.size() && i < 4; ++i)
        select(steeringButtons[i].get(), steer[i],
               static_cast<int>(i) == rl::vehicle::ControlSettings::controlType);
    const int layout = engine().prefs().getInt(game::keys::ControlSet);
    static const char* layouts[] = {"layout_left", "layout_right"};
    for (std::size_t i = 0; i < layoutButtons.size() && i < 2; ++i)
        select(layoutButtons[i].get(), layouts[i], static_cast<int>(i) == layout);
    const rl::services::BindingCapture* c = capture();
    // The settings key being rebound, or empty when nothing is awaited. It drives both the button
    // captions and the hint.
    const std::string waiting = c ? c->listening() : std::string();
    const auto& actions = rl::services::bindingActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto caption = [&](const std::vector<rl::Handle<rl::Button>>& buttons, std::string_view key,
                           const char* ask) {
            // The button lists may be shorter than the action list; actions beyond the end have no
            // button to update.
            if (i >= buttons.size()) return;
            if (rl::Button* b = buttons[i].get()) {
                // Keyboard and pad bindings of one action have separate keys, so only the button
                // that was clicked asks for input.
                const bool listening = waiting == key;
                b->caption = listening ? ask : rl::services::bindingCaption(s->getString(key));
                b->sprite = rl::Sprite{listening ? "button_selected" : "button"};
            }
        };
        caption(keyButtons, actions[i].keyboardKey, "Press a key...");
        caption(padButtons, actions[i].padKey, "Press a button...");
    }
    if (rl::TextLabel* h = hint.get())
        h->text = waiting.empty() ? "Click a binding to change it."
                                  : "Press the new key or button, or Escape to keep the old one.";
}
