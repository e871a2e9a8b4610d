#pragma once
// A scene object: name, tag, active flag, transform in a parent/child hierarchy, components.

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rl {

class Engine;
class Scene;

class GameObject : public Object {
public:
    GameObject(Engine& engine, Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag);

    // Own flag, and whether it and all its parents are active.
    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const;
    // Shows or hides the object; creation and enable hooks (or disable hooks) run at once.
    void setActive(bool active);

    // Transform. Positions in world units (metres), rotations as unit quaternions.
    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(const Vec3& p) {
        m_localPosition = p;
        m_transformStamp = ++s_lastStamp;
        noteMoved();
    }
    void setLocalRotation(const Quat& r) {
        m_localRotation = r;
        m_transformStamp = ++s_lastStamp;
    }
    void setLocalScale(const Vec3& s) {
        m_localScale = s;
        m_transformStamp = ++s_lastStamp;
        noteMoved();
    }
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    // Turns about the object's own axes by `degrees` (x, y, z applied as one rotation).
    void rotateLocal(const Vec3& eulerDegrees);
    // The same by a turn made once (eulerTurn), for what turns by the same amount every frame.
    void rotateLocal(const Quat& turn);
    glm::mat4 worldMatrix() const;
    // Changes with every change of the local transform, never back to an earlier value (nor to another
    // object's): the same stamp, nothing moved here.
    std::uint64_t transformStamp() const { return m_transformStamp; }
    // Counted on the root of a tree: every change of a position or a scale in it (turns are not
    // counted: a spinning pickup turns every frame). With the same count, the same activity epoch and
    // the same transform stamps up its chain, an object is where it was.
    std::uint64_t subtreeMoves() const { return m_subtreeMoves; }
    // Changes with every change of activity or of a parent anywhere.
    static std::uint64_t activityEpoch() { return s_activityEpoch; }
    // The newest transform stamp of any object: the same value, no object's transform changed.
    static std::uint64_t lastTransformStamp() { return s_lastStamp; }
    // Changes whenever an object is marked for destruction (it still counts as active until it goes).
    static std::uint64_t destructionMarks() { return s_destructionMarks; }
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

    GameObject* parent() const { return m_parent; }
    // Keeps the world pose when `keepWorldPose`, as an editor's drag into a parent does.
    void setParent(GameObject* parent, bool keepWorldPose = false);
    const std::vector<GameObject*>& children() const { return m_children; }
    GameObject* child(std::size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }

    // Components, in the order they were added.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // First component of type T on this object or its descendants (inactive ones included).
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : m_children)
            if (auto* t = c->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    Component* findComponent(const ClassInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    Engine& engine() const { return *m_engine; }
    Scene* scene() const { return m_scene; }
    bool markedForDestruction() const { return m_markedForDestruction; }
    bool persistent() const;

private:
    friend class Engine;
    friend class Scene;
    friend class Behaviour;
    void attach(std::unique_ptr<Component> component);
    // Runs creation/enable or disable hooks for everything below that changed activity.
    void propagateActivity(bool wasActive);
    void detachFromParent();
    // The world matrix and its inverse, worked out again only when a transform up the chain changed
    // (pickups read the vehicle's and their own every frame).
    const glm::mat4& cachedWorld() const;
    const glm::mat4& cachedWorldInverse() const;

    Engine* m_engine;
    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    std::uint64_t m_order = 0;  // place in the engine's object order (see Engine::findWithTag)
    std::size_t m_tagSlot = 0;  // index in the engine's list of objects with this tag
    bool m_active = true;
    // activeInHierarchy, kept until any object's activity or parent changes anywhere (a count
    // shared by every object): colliders and behaviours ask it every step, and it rarely changes.
    static inline std::uint64_t s_activityEpoch = 1;
    static void noteActivityChange() { ++s_activityEpoch; }
    static inline std::uint64_t s_destructionMarks = 0;
    mutable std::uint64_t m_activeCheckedAt = 0;
    std::uint64_t m_subtreeMoves = 0;  // meaningful on a root
    // A change of this object's position or scale: the root's count.
    void noteMoved() {
        GameObject* root = this;
        while (root->m_parent) root = root->m_parent;
        ++root->m_subtreeMoves;
    }
    mutable bool m_activeCached = false;
    bool m_markedForDestruction = false;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation = identityRotation();
    Vec3 m_localScale{1.0f};
    // Unique across objects: a new stamp from the shared count at every change of the local transform.
    static inline std::uint64_t s_lastStamp = 0;
    std::uint64_t m_transformStamp = ++s_lastStamp;
    // What cachedWorld holds and what it was made from; versions are unique across objects.
    struct WorldCache {
        glm::mat4 world{1.0f};
        glm::mat4 inverse{1.0f};
        std::uint64_t version = 0;    // of `world`; 0 until first made
        std::uint64_t inverseOf = 0;  // the version `inverse` was made from
        std::uint64_t stamp = 0;
        const GameObject* parent = nullptr;
        std::uint64_t parentVersion = 0;
    };
    mutable WorldCache m_worldCache;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace rl
