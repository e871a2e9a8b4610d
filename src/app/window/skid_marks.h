#pragma once
// Skid marks: dark strips laid on the ground behind each rear tyre while it slides on hard ground,
// fading away over some seconds. The strips live in a fixed ring (the oldest gives way when it is
// full) and are drawn with the blended particles, in the same batch. Runs on scaled time.

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace rl {
class Engine;
namespace vehicle {
class WheelVisuals;
}
}  // namespace rl

namespace rl::app {

class SkidMarks {
public:
    static constexpr std::size_t kCapacity = 800;  // strips kept at most
    static constexpr float kFadeSeconds = 9.0f;    // from laid to gone
    static constexpr float kStripLength = 0.3f;    // metres a tyre travels per strip

    struct Strip {
        std::array<Vec3, 4> corners{};  // around the strip, on the ground
        float age = 0.0f;               // seconds
        float alpha() const;            // dark when new, fading out
    };

    void update(const Engine& engine, double seconds);
    void clear();
    // Live strips, oldest first.
    template <class F>
    void forEach(F&& visit) const {
        for (std::size_t i = 0; i < m_count; ++i) visit(m_strips[(m_first + i) % kCapacity]);
    }
    std::size_t size() const { return m_count; }

private:
    struct Trail {
        bool laying = false;
        Vec3 foot{0.0f}, across{0.0f};
    };
    void lay(const Trail& from, const Vec3& foot, const Vec3& across);

    std::vector<Strip> m_strips = std::vector<Strip>(kCapacity);
    std::size_t m_first = 0, m_count = 0;
    std::unordered_map<const vehicle::WheelVisuals*, std::array<Trail, 2>> m_trails;
};

}  // namespace rl::app
