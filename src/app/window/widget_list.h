#pragma once
// What the user interface shows this frame, in drawing order: every active object with a UiRect
// under a canvas (an object tagged "Canvas"), canvases in creation order, each object before its
// children (children are drawn over their parents). One entry per thing drawn on an object:
// its panel background, then its picture, slider, button, text, steering wheel or joystick.
//
// On a canvas wider than 1280 units (a screen wider than 16:9) the widgets keep their 1280 x 720
// layout and spread: a panel over the whole screen stretches across it, and every other widget
// moves with the outermost widget it is under (or a widget that keeps its own side): one wholly
// left of the middle stays at the left edge, one wholly right of it follows the right edge, one
// across the middle stays centred.

#include "app/window/canvas_fit.h"
#include "platform/engine/math.h"

#include <vector>

namespace rl {
class Component;
class Engine;
class GameObject;
}  // namespace rl

namespace rl::app {

enum class WidgetKind { Panel, Image, Slider, Button, Label, SteeringWheel, Joystick };

struct CanvasRect {
    Vec2 min{0.0f};  // canvas units, top-left
    Vec2 max{0.0f};
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

struct WidgetItem {
    WidgetKind kind = WidgetKind::Panel;
    GameObject* object = nullptr;    // valid until the scene changes; use within one frame
    Component* component = nullptr;  // the UiRect for a panel, else the widget itself
    CanvasRect rect;
};

// Sliders at least this tall (canvas units) are controls the player drags; thinner ones are bars
// the game fills (the fuel gauge, the loading and ability bars) and ignore the pointer.
inline constexpr float kDraggableSliderHeight = 40.0f;

// `canvasWidth`: the canvas's width in units (CanvasFit::width).
std::vector<WidgetItem> collectWidgets(const Engine& engine, float canvasWidth = kCanvasWidth);

// Whether the pointer at `p` lands on `item` and it takes the pointer: buttons (pressable or not),
// draggable sliders, the steering wheel and joystick, and panels with a visible background (they
// shield what is under them). Labels, pictures and clear panels let the pointer through.
bool takesPointer(const WidgetItem& item);

// The topmost item under `p` that takes the pointer; null if none.
const WidgetItem* hitTest(const std::vector<WidgetItem>& items, Vec2 p);

}  // namespace rl::app
