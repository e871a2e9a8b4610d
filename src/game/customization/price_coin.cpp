/*
 * Matches the coin's visibility to the label's text on every update, so code that rewrites the
 * label need not notify this component.
 */
#include "game/customization/price_coin.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"
#include "platform/engine/ui/text_label.h"

#include <algorithm>
#include <cctype>

const rl::ClassInfo& PriceCoin::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<PriceCoin>("PriceCoin", &rl::Behaviour::classInfo())
                                          .field("price", &PriceCoin::price)
                                          .field("coin", &PriceCoin::coin)
                                          .build();
    return info;
}

// The empty test is needed because all_of accepts an empty range. "200" passes; "Free", "1,000"
// and "-5" do not.
bool PriceCoin::isPrice(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

void PriceCoin::update() {
    const rl::TextLabel* label = price.get();
    rl::GameObject* mark = coin.get();
    // With either handle unset, the coin keeps its current state.
    if (!label || !mark) return;
    const bool shown = isPrice(label->text);
    if (mark->activeSelf() != shown) mark->setActive(shown);
}
