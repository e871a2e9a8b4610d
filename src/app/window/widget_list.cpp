/*
 * Walks the object tree under each outermost active canvas and flattens it into a list of drawable
 * items with their rectangles. The order of the list carries the meaning: painting goes front to
 * back through it, and the pointer test goes backwards so that what was drawn last is hit first.
 * The extra width of a wide canvas is worked out once and handed down the walk, together with the
 * sideways shift an ancestor settled on.
 */
#include "app/window/widget_list.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text_label.h"
#include "platform/vehicle/touch_controls.h"

#include <algorithm>

namespace rl::app {
namespace {

// Looks at the ancestors but not at the object itself, so an outermost canvas gives false.
bool underCanvas(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->tag() == "Canvas") return true;
    return false;
}

// Multiplies the x and y scales from the object up to its root: 2 under a parent of 0.5 gives 1.
Vec2 worldScale(const GameObject& object) {
    Vec2 s(1.0f);
    for (const GameObject* o = &object; o; o = o->parent()) s *= Vec2(o->localScale());
    return s;
}

// How far a widget (and what is under it) moves right on a canvas `widening` units wider than 1280.
float sideShift(const CanvasRect& area, float widening) {
    // The middle is 640. On a canvas 320 units wider, a widget from 100 to 300 stays, one from 700
    // to 900 moves 320, and one from 600 to 700 moves 160. Touching the middle still counts as
    // being on one side.
    constexpr float middle = kCanvasWidth * 0.5f;
    if (area.max.x <= middle) return 0.0f;
    if (area.min.x >= middle) return widening;
    return widening * 0.5f;
}

bool coversScreen(const CanvasRect& area) {
    // Allows one unit of rounding, and tests the size alone, not the position.
    return area.size().x >= kCanvasWidth - 1.0f && area.size().y >= kCanvasHeight - 1.0f;
}

// `shift`: how far the widget above moved this one's side of the screen; negative while no widget
// above decided it.
void visit(GameObject& object, float widening, float shift, std::vector<WidgetItem>& out) {
    // Leaving here also skips everything below the object, so testing its own flag is enough: the
    // walk starts under a canvas that is active in the hierarchy.
    if (!object.activeSelf()) return;
    if (auto* rect = object.getComponent<UiRect>()) {
        const Vec3 at = object.position();
        const Vec2 half = rect->size * worldScale(object) * 0.5f;
        CanvasRect area{Vec2(at) - half, Vec2(at) + half};
        if (widening > 0.0f) {
            if (coversScreen(area)) {
                // Just the right edge moves, and `shift` stays as it came, so widgets inside a
                // full-screen panel can still pick their own side.
                area.max.x += widening;
            } else {
                // `shift` is a by-value copy, so a choice made here reaches this object's children
                // but not its siblings.
                if (shift < 0.0f || rect->keepsOwnSide) shift = sideShift(area, widening);
                area.min.x += shift;
                area.max.x += shift;
            }
        }
        auto add = [&](WidgetKind kind, Component* c) { out.push_back(WidgetItem{kind, &object, c, area}); };
        if (rect->panel) add(WidgetKind::Panel, rect);
        auto* button = object.getComponent<Button>();
        // A button draws its own picture; an image beside it only says the same.
        if (auto* image = object.getComponent<Image>(); image && !button) add(WidgetKind::Image, image);
        if (auto* slider = object.getComponent<Slider>()) add(WidgetKind::Slider, slider);
        if (button) add(WidgetKind::Button, button);
        if (auto* label = object.getComponent<TextLabel>()) add(WidgetKind::Label, label);
        if (auto* wheel = object.getComponent<vehicle::SteeringWheelControl>())
            add(WidgetKind::SteeringWheel, wheel);
        if (auto* stick = object.getComponent<vehicle::JoystickControl>()) add(WidgetKind::Joystick, stick);
    }
    // Reached without a UiRect too: a plain grouping object draws nothing but passes the shift on.
    for (GameObject* child : object.children()) visit(*child, widening, shift, out);
}

}  // namespace

std::vector<WidgetItem> collectWidgets(const Engine& engine, float canvasWidth) {
    // A canvas narrower than the layout counts as no widening.
    const float widening = std::max(0.0f, canvasWidth - kCanvasWidth);
    std::vector<WidgetItem> items;
    for (GameObject* object : engine.allObjects()) {
        // A canvas inside another canvas is skipped because the walk from the outer one already
        // reaches its widgets; taking both would list them twice.
        if (object->tag() != "Canvas" || underCanvas(*object) || !object->activeInHierarchy()) continue;
        // The canvas itself is the screen, not a widget: only what is under it is drawn.
        for (GameObject* child : object->children()) visit(*child, widening, -1.0f, items);
    }
    return items;
}

bool takesPointer(const WidgetItem& item) {
    switch (item.kind) {
        case WidgetKind::Button:
        case WidgetKind::SteeringWheel:
        case WidgetKind::Joystick:
            return true;
        case WidgetKind::Slider:
            return item.rect.size().y >= kDraggableSliderHeight;
        case WidgetKind::Panel:
            return static_cast<const UiRect*>(item.component)->background.a > 0.01f;
        case WidgetKind::Image:
        case WidgetKind::Label:
            return false;
    }
    return false;
}

const WidgetItem* hitTest(const std::vector<WidgetItem>& items, Vec2 p) {
    // A panel with a visible background ends the search as well, which is how it shields the
    // widgets under it. The result points into `items` and is good while that vector is unchanged.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->rect.contains(p) && takesPointer(*it)) return &*it;
    return nullptr;
}

}  // namespace rl::app
