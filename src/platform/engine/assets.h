#pragma once
// Asset references that scenes hold by value: pictures, materials and object templates.

#include "platform/engine/math.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rl {

class Engine;
class GameObject;

// A picture, by name; the window draws it from the generated picture set.
struct Sprite {
    std::string name;
    bool operator==(const Sprite& other) const { return name == other.name; }
};

// A surface look: the renderer's draw colour, texture and its scroll offset, how strong its
// highlight under the sun is (below 0: the material slot's own, paint or glass or metal) and how
// much it glows by itself (0 none, 1 its full colour unlit: lamps, screens).
struct Material {
    std::string name;
    Color color{1.0f};
    std::string texture;
    Vec2 textureOffset{0.0f};
    float specular = -1.0f;
    float emissive = 0.0f;
};

// A plain coloured surface, the look of most generated meshes.
inline Material material(std::string name, Color color) {
    Material m;
    m.name = std::move(name);
    m.color = color;
    return m;
}

// A recipe for a scene object and its children, as an editor's template is; `instantiate`
// runs it to make a copy in the active scene. The recipe must create an inactive-or-active root
// and return it; the engine runs the hooks after placing it.
struct Prefab {
    std::string name;
    std::function<GameObject&(Engine&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

struct AnimationKey {
    double time;  // seconds from the clip's start
    Vec3 position;
    Quat rotation;
};

// A keyframed flight of an object (the level overview camera).
struct AnimationClip {
    std::string name;
    double duration = 0.0;
    std::vector<AnimationKey> keys;
    std::string endEvent;  // operation called on the object's behaviours when the clip ends
};

// What an animator plays, as a scene holds it: a named clip.
struct AnimatorController {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
};

}  // namespace rl
