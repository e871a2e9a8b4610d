#include "content/scenes/ui_builder.h"

namespace rl::content::ui {
namespace {
rl::GameObject& widget(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                       rl::Vec2 size) {
    auto& o = engine.createObject(name, &parent);
    o.setLocalPosition({0, 0, 0});
    o.setPosition({centre.x, centre.y, 0.0f});
    auto& rect = o.addComponent<rl::UiRect>();
    rect.size = size;
    return o;
}
}  // namespace

rl::GameObject& canvas(rl::Engine& engine, const std::string& name) {
    auto& o = engine.createObject(name);
    auto& rect = o.addComponent<rl::UiRect>();
    rect.size = {CanvasWidth, CanvasHeight};
    o.setTag("Canvas");
    return o;
}

rl::GameObject& panel(rl::Engine& engine, rl::GameObject& parent, const PanelDef& def) {
    auto& o = widget(engine, parent, def.name, def.at, def.size);
    auto* rect = o.getComponent<rl::UiRect>();
    rect->panel = true;
    rect->background = def.background;
    o.setActive(def.shown);
    return o;
}

rl::TextLabel& label(rl::Engine& engine, rl::GameObject& parent, const LabelDef& def) {
    auto& o = widget(engine, parent, def.name, def.at, def.size);
    auto& l = o.addComponent<rl::TextLabel>();
    l.text = def.text;
    l.fontSize = def.fontSize;
    o.setActive(def.shown);
    return l;
}

rl::Button& button(rl::Engine& engine, rl::GameObject& parent, ButtonDef def) {
    auto& o = widget(engine, parent, def.name, def.at, def.size);
    auto& b = o.addComponent<rl::Button>();
    b.caption = std::move(def.caption);
    b.sprite = rl::Sprite{std::move(def.sprite)};
    if (def.onClick) b.onClick(std::move(def.onClick));
    o.setActive(def.shown);
    return b;
}

rl::Slider& slider(rl::Engine& engine, rl::GameObject& parent, const SliderDef& def) {
    auto& o = widget(engine, parent, def.name, def.at, def.size);
    auto& s = o.addComponent<rl::Slider>();
    s.setRange(def.min, def.max);
    s.setValue(def.value);
    return s;
}

rl::Image& image(rl::Engine& engine, rl::GameObject& parent, const ImageDef& def) {
    auto& o = widget(engine, parent, def.name, def.at, def.size);
    auto& i = o.addComponent<rl::Image>();
    i.sprite = rl::Sprite{def.sprite};
    i.color = def.color;
    o.setActive(def.shown);
    return i;
}

rl::GameObject& sound(rl::Engine& engine, rl::GameObject* parent, const SoundDef& def) {
    auto& o = engine.createObject(def.name, parent);
    auto& s = o.addComponent<rl::SoundSource>();
    s.clip = rl::SoundClip{def.clip, def.seconds};
    s.loop = def.loop;
    return o;
}

// The positional forms, kept while the builders move to the definitions.
rl::TextLabel& label(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                     rl::Vec2 size, const std::string& text, float fontSize) {
    return label(engine, parent,
                 {.name = name, .at = centre, .size = size, .text = text, .fontSize = fontSize});
}
rl::Button& button(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                   rl::Vec2 size, const std::string& caption, const std::string& sprite,
                   std::function<void()> onClick) {
    return button(engine, parent,
                  {.name = name,
                   .at = centre,
                   .size = size,
                   .caption = caption,
                   .sprite = sprite,
                   .onClick = std::move(onClick)});
}
rl::Slider& slider(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                   rl::Vec2 size, float min, float max, float value) {
    return slider(engine, parent,
                  {.name = name, .at = centre, .size = size, .min = min, .max = max, .value = value});
}
rl::Image& image(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                 rl::Vec2 size, const std::string& sprite, rl::Color color) {
    return image(engine, parent,
                 {.name = name, .at = centre, .size = size, .sprite = sprite, .color = color});
}
rl::GameObject& sound(rl::Engine& engine, rl::GameObject* parent, const std::string& name,
                      const std::string& clip, double seconds, bool loop) {
    return sound(engine, parent, {.name = name, .clip = clip, .seconds = seconds, .loop = loop});
}

}  // namespace rl::content::ui
