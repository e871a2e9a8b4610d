/*
 * Turns the definition structs into engine objects. The widgets below a canvas go through
 * widget(), which makes the object, places it and gives it a UiRect; each helper then fills in its
 * own part from the definition. Where a definition has a shown flag it is applied last, once the
 * components are in place.
 */
#include "content/scenes/ui_builder.h"

namespace rl::content::ui {
namespace {
rl::GameObject& widget(rl::Engine& engine, rl::GameObject& parent, const std::string& name, rl::Vec2 centre,
                       rl::Vec2 size) {
    auto& o = engine.createObject(name, &parent);
    o.setLocalPosition({0, 0, 0});
    // Sets the canvas position after the local one, so a widget's centre doesn't shift with its
    // parent's: a label at {330, 155} in a panel centred at {640, 360} stands at x 330, not 970.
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
    // Without a handler nothing is registered, as calling an empty std::function throws.
    if (def.onClick) b.onClick(std::move(def.onClick));
    o.setActive(def.shown);
    return b;
}

rl::Slider& slider(rl::Engine& engine, rl::GameObject& parent, const SliderDef& def) {
    auto& o = widget(engine, parent, def.name, def.at, def.size);
    auto& s = o.addComponent<rl::Slider>();
    // The range goes first, so that a value such as 100 is set against 0 to 100 and not the
    // slider's earlier range.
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

}  // namespace rl::content::ui
