/*
 * Turns changes of the enabled flag into lifecycle hooks, and hands delayed calls and timed
 * sequences to the engine's scheduler. setEnabled calls the virtual onEnabledChanged, where a
 * behaviour compares its new state with the hooks that have already run. Engine shares those
 * private flags: it wants m_awoken before it calls start, and sets m_destroyed before an object
 * goes. The class tables write the flag through the same setter, so a change by reflection runs
 * the same hooks.
 */
#include "platform/engine/behaviour.h"

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hook_guard.h"
#include "platform/engine/type_desc.h"

#include <stdexcept>

namespace rl {

// m_owner is null while a component is being constructed, so constructors must not call this.
Engine& Component::engine() const { return m_owner->engine(); }

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    onEnabledChanged();
}

Behaviour::~Behaviour() = default;

const ClassInfo& Behaviour::classInfo() {
    static const ClassInfo info = ClassBuilder<Behaviour>("Behaviour")
                                      .property(
                                          "enabled", [](Behaviour& b) { return Value(b.enabled()); },
                                          [](Behaviour& b, const Value& v) {
                                              // A value of another type is refused with false and
                                              // leaves the flag alone.
                                              if (!v.isBool()) return false;
                                              b.setEnabled(v.asBool());
                                              return true;
                                          })
                                      .build();
    return info;
}

const ClassInfo& Collider::classInfo() {
    static const ClassInfo info = ClassBuilder<Collider>("Collider")
                                      .property(
                                          "enabled", [](Collider& c) { return Value(c.enabled()); },
                                          [](Collider& c, const Value& v) {
                                              if (!v.isBool()) return false;
                                              c.setEnabled(v.asBool());
                                              return true;
                                          })
                                      .build();
    return info;
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled() && !m_destroyed && gameObject().activeInHierarchy();
}

const FrameTime& Behaviour::time() const { return engine().time(); }

void Behaviour::onEnabledChanged() {
    GameObject::noteActivityChange();  // what may start next frame has changed
    GameObject& object = gameObject();
    // While a scene or template is being built the flag changes silently; the engine activates the
    // finished tree afterwards.
    if (engine().building() || !object.activeInHierarchy() || m_destroyed) return;
    if (enabled()) {
        if (!m_awoken) {
            // Set before the hook runs, so an awake that toggles the flag cannot enter awake
            // again.
            m_awoken = true;
            guardHook(*this, [this] { awake(); });
        }
        if (!m_enableHookRan) {
            m_enableHookRan = true;
            guardHook(*this, [this] { onEnable(); });
        }
    } else if (m_enableHookRan) {
        m_enableHookRan = false;
        guardHook(*this, [this] { onDisable(); });
    }
}

void Behaviour::invoke(const std::string& name, double delay) {
    engine().scheduler().invoke(*this, name, delay);
}

void Behaviour::cancelInvoke(const std::string& name) { engine().scheduler().cancelInvoke(*this, name); }

bool Behaviour::isInvoking(const std::string& name) const {
    return engine().scheduler().isInvoking(*this, name);
}

void Behaviour::startCoroutine(const std::string& name) {
    const CoroutineInfo* info = type().findCoroutine(name);
    if (!info) throw std::invalid_argument(type().name + " has no timed sequence '" + name + "'");
    if (!gameObject().activeInHierarchy()) {
        // As in most engines, a hidden object cannot run a sequence.
        throw std::logic_error(type().name + "." + name + " cannot start: its object '" +
                               gameObject().name() + "' is inactive");
    }
    // The class table's entry creates the sequence for this instance; the scheduler keeps it under
    // the name that stopCoroutine uses.
    engine().scheduler().start(*this, name, info->start(static_cast<Component*>(this)));
}

void Behaviour::stopCoroutine(const std::string& name) { engine().scheduler().stop(*this, name); }

void Behaviour::stopAllCoroutines() { engine().scheduler().stop(*this, {}); }

}  // namespace rl
