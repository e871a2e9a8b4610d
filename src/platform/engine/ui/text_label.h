#pragma once
// A text label of the user interface.

#include "platform/engine/component.h"

#include <string>

namespace rl {

class TextLabel : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    std::string text;
    float fontSize = 24.0f;  // density-independent points
};

}  // namespace rl
