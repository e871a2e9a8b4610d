#pragma once
// A slider: its value always stays within [min, max].

#include "platform/engine/component.h"

namespace rl {

class Slider : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    float min() const { return m_min; }
    float max() const { return m_max; }
    float value() const { return m_value; }
    void setRange(float min, float max);
    void setValue(float v);

private:
    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
};

}  // namespace rl
