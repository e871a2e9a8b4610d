/*
 * Describes the widget classes as named fields and properties, and holds the logic for pressing a
 * button and for keeping a slider in range. Each classInfo builds its description on the first
 * call, in a function-local static, and returns that same object from then on. The property
 * setters check the type of the incoming Value and return false on a mismatch, leaving the widget
 * as it was.
 */
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text_label.h"

namespace rl {
namespace {
// Reads the object's own flag, whereas Button::pressable asks about the whole hierarchy, so a
// button can report active as true and still refuse a click because a parent is hidden.
Value activeOf(const Component& c) { return Value(c.gameObject().activeSelf()); }
bool setActiveOf(Component& c, const Value& v) {
    // Must come before asBool, which uses std::get and throws when the value holds another type.
    if (!v.isBool()) return false;
    c.gameObject().setActive(v.asBool());
    return true;
}
}  // namespace

const ClassInfo& TextLabel::classInfo() {
    static const ClassInfo info = ClassBuilder<TextLabel>("TextLabel")
                                      .field("text", &TextLabel::text)
                                      .field("fontSize", &TextLabel::fontSize)
                                      .property("active", activeOf, setActiveOf)
                                      .build();
    return info;
}

bool Button::pressable() const { return interactable && gameObject().activeInHierarchy(); }

bool Button::click() {
    if (!pressable()) return false;
    // Copied: a handler may bind or unbind others, or load a scene.
    auto handlers = m_handlers;
    // Runs in binding order. A handler bound during this loop is not in the copy and first runs on
    // the next click. With no handlers bound the click still counts and returns true.
    for (auto& h : handlers) h();
    return true;
}

const ClassInfo& Button::classInfo() {
    static const ClassInfo info = ClassBuilder<Button>("Button")
                                      .field("interactable", &Button::interactable)
                                      .property("sprite", [](Button& b) { return Value(b.sprite.name); })
                                      .field("pressed", &Button::pressed)
                                      .field("caption", &Button::caption)
                                      .property("active", activeOf, setActiveOf)
                                      .build();
    return info;
}

void Slider::setRange(float min, float max) {
    m_min = min;
    // A reversed range collapses onto min: setRange(5, 2) gives 5 to 5.
    m_max = max < min ? min : max;
    // Clamps the current value again, since the new range may exclude it: 0.2 becomes 0.5 after
    // setRange(0.5, 2).
    setValue(m_value);
}

void Slider::setValue(float v) { m_value = v < m_min ? m_min : (v > m_max ? m_max : v); }

const ClassInfo& Slider::classInfo() {
    static const ClassInfo info = ClassBuilder<Slider>("Slider")
                                      .property(
                                          "value", [](Slider& s) { return Value(s.value()); },
                                          [](Slider& s, const Value& v) {
                                              if (!v.isNumber()) return false;
                                              // Goes through setValue so the range holds here too:
                                              // writing 7 to a 0 to 1 slider stores 1 and still
                                              // returns true.
                                              s.setValue(static_cast<float>(v.asNumber()));
                                              return true;
                                          })
                                      .property("min", [](Slider& s) { return Value(s.min()); })
                                      .property("max", [](Slider& s) { return Value(s.max()); })
                                      .build();
    return info;
}

const ClassInfo& Image::classInfo() {
    static const ClassInfo info = ClassBuilder<Image>("Image")
                                      .property("sprite", [](Image& i) { return Value(i.sprite.name); })
                                      .field("color", &Image::color)
                                      .build();
    return info;
}

const ClassInfo& UiRect::classInfo() {
    static const ClassInfo info = ClassBuilder<UiRect>("UiRect").build();
    return info;
}

}  // namespace rl
