#pragma once
// Asset references that scenes hold by value: pictures, materials and object templates.

#include "platform/engine/math.h"

#include <functional>
#include <string>

namespace rl {

class Engine;
class GameObject;

// A picture, by name; the window draws it from the generated picture set.
struct Sprite {
    std::string name;
    bool operator==(const Sprite& other) const { return name == other.name; }
};

// A surface look: the renderer's draw colour, texture and its scroll offset.
struct Material {
    std::string name;
    Color color{1.0f};
    std::string texture;
    Vec2 textureOffset{0.0f};
};

// A recipe for a scene object and its children, as an editor's template is; `instantiate`
// runs it to make a copy in the active scene. The recipe must create an inactive-or-active root
// and return it; the engine runs the hooks after placing it.
struct Prefab {
    std::string name;
    std::function<GameObject&(Engine&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

} // namespace rl
