#pragma once
// The engine core: scenes and their objects, the frame loop in its fixed order, time and time
// scale, delayed calls and timed sequences, the event queue, random numbers, the listener volume.
// No drawing, physics or sound output here: those layers hook into the frame loop.

#include "platform/engine/base/event_queue.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rl {

class Behaviour;
class Collider;
class PreferenceStore;
struct Prefab;

class Engine {
public:
    explicit Engine(std::uint64_t seed = 0x5eed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- time ----
    const FrameTime& time() const { return m_time; }
    float timeScale() const { return m_time.timeScale; }
    void setTimeScale(float scale);
    void setMaximumDeltaTime(double seconds) { m_time.maximumDeltaTime = seconds; }
    // Scaled seconds per fixed step (0.02); a step longer than any run switches the fixed steps off.
    void setFixedDeltaTime(double seconds) { m_time.fixedDeltaTime = seconds; }
    // Scaled seconds gathered towards the next fixed step. A replay starts its level with the phase
    // its recording had, so that its frames and steps fall together as they did.
    double fixedStepPhase() const { return m_fixedAccumulator; }
    void setFixedStepPhase(double seconds) { m_fixedAccumulator = seconds < 0.0 ? 0.0 : seconds; }

    // ---- the frame ----
    // Runs one frame of `unscaledDelta` real seconds, in the order written in runFrame.
    void runFrame(double unscaledDelta);
    // Stages other layers plug into. Physics steps are run by fixed-step hooks, one call per step.
    void setInputHook(std::function<void()> hook) { m_inputHook = std::move(hook); }
    void addFixedStepHook(std::function<void(double stepSeconds)> hook) {
        m_fixedHooks.push_back(std::move(hook));
    }
    void addFrameStartHook(std::function<void()> hook) { m_frameStartHooks.push_back(std::move(hook)); }
    void setDrawHook(std::function<void()> hook) { m_drawHook = std::move(hook); }
    // Runs before the objects of a scene are discarded (layers drop what they keep per scene).
    void addSceneUnloadHook(std::function<void()> hook) { m_unloadHooks.push_back(std::move(hook)); }
    // Asked before a pending load leaves the current scene: false keeps the current scene (the
    // check has told the player why); it may also throw, which ends the frame as a builder would.
    void setSceneLoadCheck(std::function<bool(int buildIndex)> check) { m_loadCheck = std::move(check); }

    // ---- scenes ----
    // The build list: index 0 is the first scene started.
    void addScene(std::string name, SceneBuilder builder);
    const std::vector<SceneEntry>& buildList() const { return m_buildList; }
    int sceneIndex(const std::string& name) const;  // -1 if none
    // Asks for a scene load; it happens at the end of the current (or next) frame; the very first
    // scene loads at once.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    bool sceneLoadPending() const { return m_pendingLoad.has_value(); }
    Scene* activeScene() const { return m_active.get(); }
    std::uint64_t scenesLoaded() const { return m_scenesLoaded; }

    // ---- objects ----
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Removed at the end of the frame (children too); `afterSeconds` of scaled time later if given.
    void destroy(GameObject& object);
    void destroy(GameObject& object, double afterSeconds);
    void dontDestroyOnLoad(GameObject& object);
    // Every live scene object, the persistent ones first, each scene in creation order.
    std::vector<GameObject*> allObjects() const;
    GameObject* findWithTag(const std::string& tag) const;  // first active one
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;

    // Behaviours and components of a class (subclasses included), in creation order.
    std::vector<Component*> componentsOf(const ClassInfo& type) const;
    // The first active and enabled one, else the first one at all, else null.
    Component* findLive(const ClassInfo& type) const;
    template <class T>
    T* findObjectOfType() const {
        for (Component* c : componentsOfCached(T::classInfo()))
            if (c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
        return nullptr;
    }

    // ---- trigger entries, from the physics layer ----
    // Calls onTriggerEnter(volume) on the active, enabled behaviours of `entering`.
    void dispatchTriggerEnter(GameObject& entering, Collider& volume);

    // ---- services of the core ----
    Scheduler& scheduler() { return m_scheduler; }
    EventQueue& events() { return m_events; }
    Random& random() { return m_random; }
    float listenerVolume() const { return m_listenerVolume; }
    void setListenerVolume(float volume) { m_listenerVolume = volume; }

    // The preference store the game reads and writes (owned by the app, alive across launches).
    void setPreferenceStore(PreferenceStore* store) { m_prefs = store; }
    PreferenceStore& prefs() const;

    // Services of the layers above (the physics system, the ad networks ...), one per type, owned
    // by whoever set them; null when absent.
    template <class T>
    void setService(T* service) {
        m_services[std::type_index(typeid(T))] = const_cast<void*>(static_cast<const void*>(service));
    }
    template <class T>
    T* service() const {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The game asked to quit (the menu's quit); the app ends the process cleanly.
    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Discards every scene and persistent object with their destruction hooks.
    void shutdown();
    // Discards everything as a dying process would: no hook runs.
    void abandon();

    // Bookkeeping for components and tags, called by GameObject.
    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    void tagObject(GameObject& object);
    void untagObject(GameObject& object);
    bool building() const { return m_buildDepth > 0; }

private:
    void runStarts();
    void runUpdates();
    void runFixedSteps();
    void runDestructions();
    void performSceneLoad();
    void unloadActiveScene();
    void activateNewObjects(const std::vector<GameObject*>& roots);
    void destroyNow(GameObject& object);
    Scene& sceneFor(GameObject* parent);
    static bool comesBefore(const GameObject& a, const GameObject& b);
    const std::vector<Component*>& componentsOfCached(const ClassInfo& type) const;

    FrameTime m_time;
    double m_fixedAccumulator = 0.0;
    bool m_inFrame = false;
    Scheduler m_scheduler;
    EventQueue m_events;
    Random m_random;
    float m_listenerVolume = 1.0f;
    bool m_quitRequested = false;
    PreferenceStore* m_prefs = nullptr;
    std::map<std::type_index, void*> m_services;

    std::vector<SceneEntry> m_buildList;
    // Live objects by tag, in no order: a tag lookup per object per frame must not walk the scene.
    std::unordered_map<std::string, std::vector<GameObject*>> m_tagged;
    std::uint64_t m_nextOrder = 0;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::optional<int> m_pendingLoad;
    std::function<bool(int)> m_loadCheck;
    std::uint64_t m_scenesLoaded = 0;
    int m_buildDepth = 0;

    std::vector<Component*> m_components;  // creation order; null where destroyed
    std::vector<Behaviour*> m_behaviours;  // the behaviours among them, same order
    // What runStarts last looked at (see there).
    std::uint64_t m_startsSeenEpoch = 0;
    std::uint64_t m_startsSeenGeneration = UINT64_MAX;
    struct TypeCache {
        std::uint64_t generation = 0;
        std::vector<Component*> components;
    };
    std::uint64_t m_componentGeneration = 1;  // grows whenever a component comes or goes
    mutable std::unordered_map<const ClassInfo*, TypeCache> m_byType;
    std::vector<GameObject*> m_pendingDestroy;
    struct TimedDestroy {
        Handle<GameObject> object;
        double at;
    };
    std::vector<TimedDestroy> m_timedDestroy;

    std::function<void()> m_inputHook;
    std::function<void()> m_drawHook;
    std::vector<std::function<void(double)>> m_fixedHooks;
    std::vector<std::function<void()>> m_frameStartHooks;
    std::vector<std::function<void()>> m_unloadHooks;
};

}  // namespace rl
