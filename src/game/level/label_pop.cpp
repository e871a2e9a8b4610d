/*
 * Polls the label on the same object and compares its text with the last text seen. A change
 * restarts a clock, and the font size is derived from that clock and the size captured in start,
 * so nothing drifts between pops.
 */
#include "game/level/label_pop.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/text_label.h"

#include <algorithm>

const rl::ClassInfo& LabelPop::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<LabelPop>("LabelPop", &rl::Behaviour::classInfo())
                                          .field("grow", &LabelPop::grow)
                                          .field("seconds", &LabelPop::seconds)
                                          .build();
    return info;
}

void LabelPop::start() {
    if (const auto* label = gameObject().getComponent<rl::TextLabel>()) {
        m_seen = label->text;
        m_baseSize = label->fontSize;
    }
}

void LabelPop::update() {
    auto* label = gameObject().getComponent<rl::TextLabel>();
    if (!label || m_baseSize <= 0.0f) return;
    if (label->text != m_seen) {
        m_seen = label->text;
        m_since = 0.0;
    } else {
        m_since += time().unscaledDeltaTime;
    }
    // The floor on seconds avoids a division by zero. With the defaults, t = 0.5 gives 1 + 0.5 *
    // 0.5 * 0.5 = 1.125 times the base size.
    const float t = std::clamp(static_cast<float>(m_since) / std::max(seconds, 1e-3f), 0.0f, 1.0f);
    // Up at once, then back with an ease-out.
    label->fontSize = m_baseSize * (1.0f + (grow - 1.0f) * (1.0f - t) * (1.0f - t));
}
