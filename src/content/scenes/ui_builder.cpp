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

rl::GameObject& panel(rl::Engine& engine, rl::GameObject& parent, const std::string& name,
                      rl::Color background, bool shown, rl::Vec2 centre, rl::Vec2 size) {
    auto& o = widget(engine, parent, name, centre, size);
    auto* rect = o.getComponent<rl::UiRect>();
    rect->panel = true;
    rect->background = background;
    o.setActive(shown);
    return o;
}

rl::TextLabel& label(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                     rl::Vec2 size, const std::string& text, float fontSize) {
    auto& o = widget(engine, parent, name, centre, size);
    auto& l = o.addComponent<rl::TextLabel>();
    l.text = text;
    l.fontSize = fontSize;
    return l;
}

rl::Button& button(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                   rl::Vec2 size, const std::string& caption, const std::string& sprite,
                   std::function<void()> onClick) {
    auto& o = widget(engine, parent, name, centre, size);
    auto& b = o.addComponent<rl::Button>();
    b.caption = caption;
    b.sprite = rl::Sprite{sprite};
    if (onClick) b.onClick(std::move(onClick));
    return b;
}

rl::Slider& slider(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                   rl::Vec2 size, float min, float max, float value) {
    auto& o = widget(engine, parent, name, centre, size);
    auto& s = o.addComponent<rl::Slider>();
    s.setRange(min, max);
    s.setValue(value);
    return s;
}

rl::Image& image(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                 rl::Vec2 size, const std::string& sprite, rl::Color color) {
    auto& o = widget(engine, parent, name, centre, size);
    auto& i = o.addComponent<rl::Image>();
    i.sprite = rl::Sprite{sprite};
    i.color = color;
    return i;
}

rl::GameObject& sound(rl::Engine& engine, rl::GameObject* parent, const std::string& name,
                      const std::string& clip, double seconds, bool loop) {
    auto& o = engine.createObject(name, parent);
    auto& s = o.addComponent<rl::SoundSource>();
    s.clip = rl::SoundClip{clip, seconds};
    s.loop = loop;
    return o;
}

}  // namespace rl::content::ui
