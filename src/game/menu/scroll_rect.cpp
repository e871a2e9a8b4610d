/*
 * Lays out a row of cells around its own centre and slides that row under the view.
 * refreshLayout() must run again after cells are added, hidden or resized, since nothing here
 * watches for that; it ends in placeContent(), as the position setter does, so both paths share
 * one placement rule.
 */
#include "game/menu/scroll_rect.h"

#include "platform/engine/type_desc.h"
#include "platform/engine/ui/rect.h"

#include <algorithm>

const rl::ClassInfo& ScrollRect::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<ScrollRect>("ScrollRect")
            .field("content", &ScrollRect::content)
            .field("spacing", &ScrollRect::spacing)
            .property(
                "horizontalNormalizedPosition",
                [](ScrollRect& s) { return rl::Value(s.horizontalNormalizedPosition()); },
                [](ScrollRect& s, const rl::Value& v) {
                    if (!v.isNumber()) return false;
                    s.setHorizontalNormalizedPosition(static_cast<float>(v.asNumber()));
                    return true;
                })
            .build();
    return info;
}

void ScrollRect::refreshLayout() {
    rl::GameObject* row = content.get();
    if (!row) return;
    std::vector<rl::GameObject*> cells;
    float width = 0.0f;
    for (rl::GameObject* c : row->children()) {
        // Hidden cells take neither width nor spacing, so the row closes up over them.
        if (!c->activeSelf()) continue;
        const auto* rect = c->getComponent<rl::UiRect>();
        width += (rect ? rect->size.x : 0.0f) + (cells.empty() ? 0.0f : spacing);
        cells.push_back(c);
    }
    auto* rowRect = row->getComponent<rl::UiRect>();
    if (!rowRect) rowRect = &row->addComponent<rl::UiRect>();
    rowRect->size.x = width;
    // Positions are centres measured from the row's centre. Three cells of 100 with spacing 12
    // give width 324, so left starts at -162 and the centres fall at -112, 0 and 112.
    float left = -width / 2.0f;
    for (rl::GameObject* c : cells) {
        const auto* rect = c->getComponent<rl::UiRect>();
        const float w = rect ? rect->size.x : 0.0f;
        c->setLocalPosition({left + w / 2.0f, 0.0f, 0.0f});
        left += w + spacing;
    }
    placeContent();
}

void ScrollRect::setHorizontalNormalizedPosition(float position) {
    m_position = std::clamp(position, 0.0f, 1.0f);
    placeContent();
}

// The content's centre sits at the view's centre when the row fits; otherwise it slides so that
// position 0 lines up the left ends and 1 the right ends.
void ScrollRect::placeContent() {
    rl::GameObject* row = content.get();
    if (!row) return;
    const auto* view = gameObject().getComponent<rl::UiRect>();
    const auto* rowRect = row->getComponent<rl::UiRect>();
    // A 324 row in a 200 view overflows by 124: position 0 puts its centre at +62, position 1 at
    // -62. A row that fits has overflow 0 and stays centred.
    const float overflow = std::max(0.0f, (rowRect ? rowRect->size.x : 0.0f) - (view ? view->size.x : 0.0f));
    const rl::Vec3 at = row->localPosition();
    row->setLocalPosition({overflow / 2.0f - m_position * overflow, at.y, at.z});
}
