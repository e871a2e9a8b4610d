#pragma once
// What the window draws for an object: a generated mesh by name and its material list.

#include "platform/engine/assets.h"
#include "platform/engine/component.h"

#include <string>
#include <vector>

namespace rl {

class Renderer : public Component {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    std::string mesh;                 // "coin", "vehicle3.body", "gate", "terrain:level4" ...
    std::vector<Material> materials;  // entry 0 is the main material

    Material& material() {
        if (materials.empty()) materials.emplace_back();
        return materials.front();
    }
    void setMaterial(const Material& m) { material() = m; }
};

}  // namespace rl
