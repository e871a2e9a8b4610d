#pragma once
// Shows a shop's coin mark only beside a price: the shop's price label also reads "selected" or
// "Free", and a coin beside those words read as a price of that name.

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"

#include <string>

namespace rl {
class TextLabel;
}

class PriceCoin : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    rl::Handle<rl::TextLabel> price;  // the label the coin stands beside
    rl::Handle<rl::GameObject> coin;  // shown while `price` reads a number

    // Whether `text` is a price in coins ("200"), not a word.
    static bool isPrice(const std::string& text);

protected:
    void update() override;
};
