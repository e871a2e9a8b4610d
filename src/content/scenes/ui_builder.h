#pragma once
// Small helpers the scene builders use to lay out widgets on the 1280 x 720 reference canvas:
// an object's position is the widget's centre in canvas units from the top-left corner.

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/sound_source.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text_label.h"

#include <functional>
#include <string>

namespace rl::content::ui {

inline constexpr float CanvasWidth = 1280.0f;
inline constexpr float CanvasHeight = 720.0f;

// Each widget is written as one definition: `button(engine, hud, {.name = "Gas", .at = {1180, 620},
// .size = {120, 150}, .caption = "Gas", .sprite = "pedal_gas"})`; `.at` is the widget's centre. A
// definition names only what it sets. Every field has a default, `= {}` included: g++ warns where a
// definition leaves out a field that has none.
struct PanelDef {
    std::string name = {};
    rl::Color background = {0.05f, 0.07f, 0.1f, 0.85f};
    bool shown = true;
    rl::Vec2 at = {CanvasWidth / 2, CanvasHeight / 2};
    rl::Vec2 size = {CanvasWidth, CanvasHeight};
};

struct LabelDef {
    std::string name = {};
    rl::Vec2 at = {};
    rl::Vec2 size = {};
    std::string text = {};
    float fontSize = 28.0f;
    bool shown = true;
};

struct ButtonDef {
    std::string name = {};
    rl::Vec2 at = {};
    rl::Vec2 size = {};
    std::string caption = {};
    std::string sprite = "button";
    std::function<void()> onClick = {};
    bool shown = true;
};

struct SliderDef {
    std::string name = {};
    rl::Vec2 at = {};
    rl::Vec2 size = {};
    float min = 0.0f;
    float max = 1.0f;
    float value = 0.0f;
};

struct ImageDef {
    std::string name = {};
    rl::Vec2 at = {};
    rl::Vec2 size = {};
    std::string sprite = {};
    rl::Color color = rl::Color(1.0f);
    bool shown = true;
};

// A scene object carrying a sound source of a synthesized clip.
struct SoundDef {
    std::string name = {};
    std::string clip = {};
    double seconds = 0.0;
    bool loop = false;
};

// A canvas root: panels are its children.
rl::GameObject& canvas(rl::Engine& engine, const std::string& name);

// A panel with a background colour, full-screen unless sized.
rl::GameObject& panel(rl::Engine& engine, rl::GameObject& parent, const PanelDef& def);
rl::TextLabel& label(rl::Engine& engine, rl::GameObject& parent, const LabelDef& def);
rl::Button& button(rl::Engine& engine, rl::GameObject& parent, ButtonDef def);
rl::Slider& slider(rl::Engine& engine, rl::GameObject& parent, const SliderDef& def);
rl::Image& image(rl::Engine& engine, rl::GameObject& parent, const ImageDef& def);
rl::GameObject& sound(rl::Engine& engine, rl::GameObject* parent, const SoundDef& def);

}  // namespace rl::content::ui
