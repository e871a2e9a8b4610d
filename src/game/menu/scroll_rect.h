#pragma once
// A horizontal scroll view: its content (a row of cells laid out left to right) slides under the
// view's rectangle. The engine's widget set has no scroll view; the daily reward's row needs one.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflect.h"

class ScrollRect : public rl::Component {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    rl::Handle<rl::GameObject> content;  // the row that scrolls: a child of the view
    float spacing = 12.0f;               // canvas units between two cells

    // Puts the content's shown children side by side, in sibling order, and sizes the content to
    // hold them; keeps the scroll position.
    void refreshLayout();
    // 0 shows the row's left end, 1 its right end; clamped. Nothing moves while the row fits.
    void setHorizontalNormalizedPosition(float position);
    float horizontalNormalizedPosition() const { return m_position; }

private:
    void placeContent();
    float m_position = 0.0f;
};
