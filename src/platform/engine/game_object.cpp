/*
 * Keeps a scene object's tag, activity, transform and parent links consistent with the engine, and
 * runs behaviour hooks when effective activity changes. Activity answers are cached against an
 * epoch shared by all objects, and world matrices against transform stamps and the parent's
 * version, so changes only bump counters and readers recompute on demand. Code that changes
 * activity or parentage must read the old state first, then bump the epoch, then propagate.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/engine/hook_guard.h"
#include "platform/engine/reflect.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace rl {

GameObject::GameObject(Engine& engine, Scene* scene, std::string name)
    : m_engine(&engine), m_scene(scene), m_name(std::move(name)) {}

// Runs while m_components is still whole, so the engine receives live components to unregister;
// the members are destroyed after this body.
GameObject::~GameObject() {
    for (auto& c : m_components) m_engine->unregisterComponent(*c);
    m_engine->untagObject(*this);
}

void GameObject::setTag(std::string tag) {
    if (tag == m_tag) return;
    // Leaves the engine's list while m_tag still holds the old tag; the new one is joined only
    // after the change.
    m_engine->untagObject(*this);
    m_tag = std::move(tag);
    m_engine->tagObject(*this);
}

bool GameObject::activeInHierarchy() const {
    // The stored epoch starts at 0 and the shared one at 1, so the first call always walks the
    // parents.
    if (m_activeCheckedAt == s_activityEpoch) return m_activeCached;
    bool active = true;
    for (const GameObject* o = this; o && active; o = o->m_parent) active = o->m_active;
    m_activeCached = active;
    m_activeCheckedAt = s_activityEpoch;
    return active;
}

void GameObject::setActive(bool active) {
    if (m_active == active) return;
    // Has to be read before the flag changes, since propagateActivity compares the old effective
    // state with the new one.
    const bool wasActive = activeInHierarchy();
    m_active = active;
    noteActivityChange();
    propagateActivity(wasActive);
}

// Activity hooks run for the subtree whose effective activity changed: creation and enable
// hooks parent first when it is shown, disable hooks when it is hidden.
void GameObject::propagateActivity(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    if (nowActive == wasActive || m_engine->building()) return;
    // Hooks may add components and so reallocate m_components, hence the loop over a copy. Those
    // added meanwhile get their hooks from attach.
    std::vector<Component*> components;
    components.reserve(m_components.size());
    for (auto& c : m_components) components.push_back(c.get());
    for (Component* c : components) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || b->m_destroyed) continue;
        if (nowActive) {
            if (!b->m_awoken) {
                b->m_awoken = true;
                guardHook(*b, [b] { b->awake(); });
            }
            // Asked again because awake may have disabled the behaviour, hidden the object or
            // already caused onEnable to run. The flag is set before the hook so that a nested
            // activity change does not run it twice.
            if (b->enabled() && !b->m_enableHookRan && activeInHierarchy()) {
                b->m_enableHookRan = true;
                guardHook(*b, [b] { b->onEnable(); });
            }
        } else {
            if (b->m_enableHookRan) {
                b->m_enableHookRan = false;
                guardHook(*b, [b] { b->onDisable(); });
            }
            // Sequences end with their object's activity; delayed calls do not.
            m_engine->scheduler().forget(*b, true, false);
        }
    }
    // Copied because hooks may reparent objects. A child whose own flag is off is skipped: it was
    // inactive before and still is, and so is everything below it.
    const std::vector<GameObject*> children = m_children;
    for (GameObject* child : children)
        if (child->m_active) child->propagateActivity(wasActive);
}

namespace {
// Incremented before use, so the first version is 1 and 0 stays free to mean never made.
std::uint64_t g_lastWorldVersion = 0;
}  // namespace

// Refreshes the parent chain first, then compares versions. Say a root has version 1 and its child
// version 2, made from 1: after the root moves, the next read of the child gives the root 3, the
// child sees 3 instead of 1 and rebuilds as 4.
const glm::mat4& GameObject::cachedWorld() const {
    WorldCache& c = m_worldCache;
    std::uint64_t parentVersion = 0;
    if (m_parent) {
        m_parent->cachedWorld();
        parentVersion = m_parent->m_worldCache.version;
    }
    const bool stale = c.version == 0 || c.stamp != m_transformStamp || c.parent != m_parent ||
                       c.parentVersion != parentVersion;
    if (stale) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) *
                                glm::mat4_cast(m_localRotation) * glm::scale(glm::mat4(1.0f), m_localScale);
        c.world = m_parent ? m_parent->m_worldCache.world * local : local;
        c.version = ++g_lastWorldVersion;
        c.stamp = m_transformStamp;
        c.parent = m_parent;
        c.parentVersion = parentVersion;
    }
    return c.world;
}

// Inverted only when asked for, and once per version of the world matrix.
const glm::mat4& GameObject::cachedWorldInverse() const {
    const glm::mat4& world = cachedWorld();
    WorldCache& c = m_worldCache;
    if (c.inverseOf != c.version) {
        c.inverse = glm::inverse(world);
        c.inverseOf = c.version;
    }
    return c.inverse;
}

glm::mat4 GameObject::worldMatrix() const { return cachedWorld(); }

Vec3 GameObject::position() const {
    if (!m_parent) return m_localPosition;
    // The object's own rotation and scale do not shift its origin, so the parent's matrix is
    // enough.
    return Vec3(m_parent->cachedWorld() * glm::vec4(m_localPosition, 1.0f));
}

Quat GameObject::rotation() const {
    // Multiplies quaternions up the chain instead of extracting them from the matrix, where scale
    // is mixed in.
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void GameObject::setPosition(const Vec3& world) {
    m_transformStamp = ++s_lastStamp;
    noteMoved();
    if (!m_parent) {
        m_localPosition = world;
        return;
    }
    m_localPosition = Vec3(m_parent->cachedWorldInverse() * glm::vec4(world, 1.0f));
}

void GameObject::setRotation(const Quat& world) {
    m_transformStamp = ++s_lastStamp;
    // World is parent times local, so the parent is undone on the left: with a parent at 90
    // degrees about y, a world turn of 120 is stored as 30.
    m_localRotation = m_parent ? glm::inverse(m_parent->rotation()) * world : world;
}

void GameObject::rotateLocal(const Vec3& eulerDegrees) { rotateLocal(eulerTurn(eulerDegrees)); }

void GameObject::rotateLocal(const Quat& turn) {
    m_localRotation = m_localRotation * turn;
    m_transformStamp = ++s_lastStamp;
}

// Pose and activity are read before detaching, while the old parent still counts. With a new
// parent at x = 10 and a root at x = 1, keeping the world pose stores local x = -9; otherwise
// local 1 stays and the object appears at 11. Scale is not compensated.
void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == m_parent) return;
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const bool wasActive = activeInHierarchy();
    detachFromParent();
    m_parent = parent;
    noteActivityChange();
    if (parent) parent->m_children.push_back(this);
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
    propagateActivity(wasActive);
}

void GameObject::detachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
    noteActivityChange();
}

Component* GameObject::findComponent(const ClassInfo& type) const {
    for (const auto& c : m_components)
        if (c->type().isA(type)) return c.get();
    return nullptr;
}

bool GameObject::persistent() const { return m_scene && m_scene->buildIndex() == -1; }

// The owner is set before any hook runs, as hooks and guardHook reach the object through it. While
// the engine is building, no hooks run here.
void GameObject::attach(std::unique_ptr<Component> component) {
    component->m_owner = this;
    Component& ref = *component;
    m_components.push_back(std::move(component));
    m_engine->registerComponent(ref);
    // Added to a live, active object: its creation and enable hooks run at once.
    if (auto* b = dynamic_cast<Behaviour*>(&ref); b && !m_engine->building() && activeInHierarchy()) {
        b->m_awoken = true;
        guardHook(*b, [b] { b->awake(); });
        if (b->enabled() && activeInHierarchy() && !b->m_enableHookRan) {
            b->m_enableHookRan = true;
            guardHook(*b, [b] { b->onEnable(); });
        }
    }
}

}  // namespace rl
