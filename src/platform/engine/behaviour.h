#pragma once
// A behaviour is game logic on a scene object. Hooks, in the engine's frame order:
//   awake      - once, when its object is first active in the hierarchy (even if disabled)
//   onEnable   - each time it becomes enabled and active; onDisable the reverse
//   start      - once, before its first update
//   update     - every frame; fixedUpdate every physics step
//   onTriggerEnter - its object's body entered a trigger volume
//   onDestroy  - when it is destroyed (end of frame, or a scene load)

#include "platform/engine/component.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/reflect.h"
#include "platform/engine/task.h"

#include <string>

namespace rl {

class Collider;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    static const ClassInfo& classInfo();
    const ClassInfo& type() const override { return classInfo(); }

    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Calls the operation `name` (registered in the class table) `delay` seconds of scaled time
    // from now. Throws std::invalid_argument for a name the class does not register.
    void invoke(const std::string& name, double delay);
    void cancelInvoke(const std::string& name = {});
    bool isInvoking(const std::string& name = {}) const;

    // Starts the timed sequence registered under `name`; it runs at once to its first wait.
    void startCoroutine(const std::string& name);
    void stopCoroutine(const std::string& name);
    void stopAllCoroutines();

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    // The base versions mark the behaviour as having none of its own, and the engine stops calling
    // them (most behaviours have no fixed step): overrides never call these.
    virtual void update() { m_hasUpdate = false; }
    virtual void fixedUpdate() { m_hasFixedUpdate = false; }
    virtual void onTriggerEnter(Collider& /*volume*/) {}
    virtual void onDestroy() {}

    const FrameTime& time() const;

    void onEnabledChanged() override;

private:
    friend class Engine;
    friend class GameObject;
    bool m_awoken = false;
    bool m_started = false;
    bool m_hasUpdate = true;
    bool m_hasFixedUpdate = true;
    bool m_enableHookRan = false;  // onEnable ran and onDisable has not
    bool m_destroyed = false;
};

}  // namespace rl
