/*
 * Turns pointer presses, moves and releases into changes on interface widgets. press hit-tests the
 * point and records a grab, move feeds later points to that grab through follow, and release ends
 * it and may click a button. Each grab belongs to one pointer, so several pointers can work
 * different widgets at once. Targets are held by handle and checked for null before use, as a
 * component may go away during a drag.
 */
#include "app/window/pointer_router.h"

#include "platform/engine/ui/slider.h"
#include "platform/vehicle/touch_controls.h"

#include <algorithm>

namespace rl::app {

bool PointerRouter::holding(WidgetKind kind) const {
    return std::any_of(m_grabs.begin(), m_grabs.end(),
                       [&](const Grab& g) { return g.kind == kind && g.target; });
}

void PointerRouter::press(InputSource pointer, Vec2 point, const std::vector<WidgetItem>& items) {
    // The point lies far outside the window, so a button still held is let go without a click.
    release(pointer, Vec2(-1e9f), items);  // a pointer holds one thing at a time
    const WidgetItem* hit = hitTest(items, point);
    if (!hit || hit->kind == WidgetKind::Panel) return;  // nothing there, or shielded by a panel
    // The rectangle is kept from the press, and the whole drag is measured against it.
    Grab grab{pointer, hit->kind, Handle<Component>(hit->component), hit->rect};
    if (hit->kind == WidgetKind::Button) m_holds.hold(pointer, *static_cast<Button*>(hit->component));
    // Applied at once, so a slider or stick responds to the press itself, before any move.
    follow(grab, point);
    m_grabs.push_back(grab);
}

void PointerRouter::move(InputSource pointer, Vec2 point) {
    for (Grab& g : m_grabs)
        if (g.pointer == pointer) follow(g, point);
}

void PointerRouter::follow(Grab& grab, Vec2 point) {
    Component* target = grab.target.get();
    if (!target) return;
    // At least one point each way, so an empty rectangle cannot cause a division by zero.
    const Vec2 size = glm::max(grab.rect.size(), Vec2(1.0f));
    // For a widget from x 100 to 300, a point at 250 gives (250 - 200) / 100 = 0.5. Values pass 1
    // when the pointer leaves the widget, so the cases below limit them.
    const Vec2 offset = (point - grab.rect.centre()) / (size * 0.5f);  // -1..1 across the widget
    switch (grab.kind) {
        case WidgetKind::Slider: {
            auto* slider = static_cast<Slider*>(target);
            const float t = glm::clamp((point.x - grab.rect.min.x) / size.x, 0.0f, 1.0f);
            // With a range of 10 to 30, a point a quarter of the way along sets 15.
            slider->setValue(slider->min() + t * (slider->max() - slider->min()));
            break;
        }
        case WidgetKind::SteeringWheel: {
            auto* wheel = static_cast<vehicle::SteeringWheelControl*>(target);
            wheel->held = true;
            wheel->angle = glm::clamp(offset.x, -1.0f, 1.0f);
            break;
        }
        case WidgetKind::Joystick: {
            auto* stick = static_cast<vehicle::JoystickControl*>(target);
            Vec2 axis(offset.x, -offset.y);  // up on the screen is gas
            // Limits the stick to a circle: a corner drag of (1, 1) becomes about (0.71, 0.71),
            // while shorter pushes keep their length.
            if (glm::length(axis) > 1.0f) axis = glm::normalize(axis);
            stick->axis = axis;
            break;
        }
        default:
            break;
    }
}

// A wheel keeps its last angle and only stops being held, a joystick returns to centre, and a
// slider keeps its value.
void PointerRouter::letGo(Grab& grab) {
    Component* target = grab.target.get();
    if (!target) return;
    if (grab.kind == WidgetKind::SteeringWheel)
        static_cast<vehicle::SteeringWheelControl*>(target)->held = false;
    if (grab.kind == WidgetKind::Joystick) static_cast<vehicle::JoystickControl*>(target)->axis = Vec2(0.0f);
}

void PointerRouter::release(InputSource pointer, Vec2 point, const std::vector<WidgetItem>& items) {
    for (auto it = m_grabs.begin(); it != m_grabs.end();) {
        if (it->pointer != pointer) {
            ++it;
            continue;
        }
        // Copied and erased before anything else runs, so the grab is already off the list when
        // click is called.
        Grab grab = *it;
        it = m_grabs.erase(it);
        letGo(grab);
        if (grab.kind != WidgetKind::Button) continue;
        m_holds.release(pointer);
        // A tap: released over the button it pressed, and that button still pressable.
        auto* button = static_cast<Button*>(grab.target.get());
        const WidgetItem* hit = hitTest(items, point);
        if (button && hit && hit->component == button && button->pressable()) button->click();
        // The click may have changed the scene; `it` is still fine (the list is ours).
    }
}

// Ends every grab without clicking, even for a pointer still over its button.
void PointerRouter::cancelAll() {
    for (Grab& g : m_grabs) {
        letGo(g);
        m_holds.release(g.pointer);
    }
    m_grabs.clear();
}

}  // namespace rl::app
