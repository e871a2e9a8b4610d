#pragma once
// A component lives on a scene object: a widget, a sound source, a renderer, a behaviour...

#include "platform/engine/object.h"

#include <string>

namespace rl {

class GameObject;
class Engine;
struct ClassInfo;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *m_owner; }
    Engine& engine() const;

    // Components that can be switched off (behaviours, colliders, renderers) honour this.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The reflected description of the concrete class (fields, operations, statics).
    virtual const ClassInfo& type() const = 0;

protected:
    // Called when `enabled` changes; behaviours turn this into enable and disable hooks.
    virtual void onEnabledChanged() {}

private:
    friend class GameObject;
    GameObject* m_owner = nullptr;
    bool m_enabled = true;
};

}  // namespace rl
