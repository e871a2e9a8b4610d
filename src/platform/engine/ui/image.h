#pragma once
// A picture on the user interface, with a tint colour.

#include "platform/engine/assets.h"
#include "platform/engine/component.h"

namespace rl {

class Image : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    Sprite sprite;
    Color color{1.0f};
};

}  // namespace rl
