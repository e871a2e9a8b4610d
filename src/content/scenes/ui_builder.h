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

// A canvas root: panels are its children.
rl::GameObject& canvas(rl::Engine& engine, const std::string& name);

// A full-screen (or sized) panel with a background colour; shown unless `shown` is false.
rl::GameObject& panel(rl::Engine& engine, rl::GameObject& parent, const std::string& name,
                      rl::Color background = {0.05f, 0.07f, 0.1f, 0.85f}, bool shown = true,
                      rl::Vec2 centre = {CanvasWidth / 2, CanvasHeight / 2},
                      rl::Vec2 size = {CanvasWidth, CanvasHeight});

rl::TextLabel& label(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                     rl::Vec2 size, const std::string& text, float fontSize = 28.0f);

rl::Button& button(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                   rl::Vec2 size, const std::string& caption, const std::string& sprite = "button",
                   std::function<void()> onClick = {});

rl::Slider& slider(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                   rl::Vec2 size, float min, float max, float value);

rl::Image& image(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                 rl::Vec2 size, const std::string& sprite, rl::Color color = rl::Color(1.0f));

// A scene object carrying a sound source of a synthesized clip.
rl::GameObject& sound(rl::Engine& engine, rl::GameObject* parent, const std::string& name,
                      const std::string& clip, double seconds, bool loop = false);

}  // namespace rl::content::ui
