/*
 * Owns the scenes and drives them through a frame: clock, input, starts, updates, fixed steps,
 * scheduled calls, events, destruction, scene load and drawing. Hooks may create, destroy or
 * re-tag objects at nearly any point, so loops work on indices, copies or handles, and removed
 * components leave null slots until the frame ends. destroy marks and queues; destroyNow runs the
 * last hooks and frees the memory. Building raises m_buildDepth so that hooks wait for a finished
 * tree. Two counters, the activity epoch and m_componentGeneration, tell runStarts and the
 * per-class caches when their last result is out of date.
 */
#include "platform/engine/engine.h"

#include "platform/engine/assets.h"
#include "platform/engine/base/log.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/collider.h"
#include "platform/engine/hook_guard.h"

#include <algorithm>
#include <stdexcept>

namespace rl {
namespace {
// Absorbs rounding in summed times: with a step of 0.02, an accumulator at 0.0199999999 still
// counts as a whole step.
constexpr double kStepEpsilon = 1e-9;

template <class F>
void forEachInSubtree(GameObject& root, F&& f) {
    f(root);
    // Copied after f has seen the parent, so f may change the child list of any object it is given
    // without upsetting this walk.
    const std::vector<GameObject*> children = root.children();
    for (GameObject* c : children) forEachInSubtree(*c, f);
}
}  // namespace

Engine::Engine(std::uint64_t seed) : m_scheduler(m_time), m_random(seed) {
    // Loaded scenes carry their build-list index, so a negative number cannot be mistaken for one.
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

// Destruction hooks run here, while the scheduler, the event queue and the other members still
// exist.
Engine::~Engine() { shutdown(); }

PreferenceStore& Engine::prefs() const {
    if (!m_prefs) throw std::logic_error("the engine has no preference store");
    return *m_prefs;
}

void Engine::setTimeScale(float scale) { m_time.timeScale = scale < 0.0f ? 0.0f : scale; }

// ---------------------------------------------------------------------------------------------
// The frame. Its order is written here once.
void Engine::runFrame(double unscaledDelta) {
    if (unscaledDelta < 0.0) unscaledDelta = 0.0;
    // With a maximum of 0.1, a stall of 3 seconds counts as 0.1 in both the scaled and the
    // unscaled clock. A maximum of zero or less sets no limit.
    if (m_time.maximumDeltaTime > 0.0) unscaledDelta = std::min(unscaledDelta, m_time.maximumDeltaTime);
    m_inFrame = true;
    ++m_time.frameCount;
    m_time.unscaledDeltaTime = unscaledDelta;
    m_time.deltaTime = unscaledDelta * static_cast<double>(m_time.timeScale);
    m_time.unscaledTime += unscaledDelta;
    m_time.time += m_time.deltaTime;
    // The clock has already moved on, so these hooks see the new frame's count and times.
    for (auto& hook : m_frameStartHooks) hook();

    if (m_inputHook) m_inputHook();  // 1. input
    runStarts();                     // 2. start hooks of behaviours that became active
    runUpdates();                    // 3. per-frame updates
    runFixedSteps();                 // 4. fixed-rate steps, physics, trigger entries
    m_scheduler.runDue();            // 5. delayed calls and timed sequences
    // destroy only marks and queues, so this list does not change under the loop, and
    // runDestructions below removes the objects in this same frame. The erase repeats the time
    // test to drop the entries that just fired.
    for (auto& timed : m_timedDestroy)
        if (GameObject* o = timed.object.get(); o && m_time.time >= timed.at - kStepEpsilon) destroy(*o);
    std::erase_if(m_timedDestroy, [this](const TimedDestroy& t) {
        return !t.object || t.object->markedForDestruction() || m_time.time >= t.at - kStepEpsilon;
    });
    m_events.drain();   // 6. network and service events
    runDestructions();  // 7. destruction, then a pending scene load
    if (m_pendingLoad) performSceneLoad();
    m_inFrame = false;
    if (m_drawHook) m_drawHook();  // 8. drawing
    // Slots emptied during the frame are squeezed out here, when none of the frame's loops is
    // holding an index into these lists.
    std::erase(m_components, nullptr);
    std::erase(m_behaviours, nullptr);
}

void Engine::runStarts() {
    // Nothing can have become ready to start since the last look unless a behaviour came or an
    // activity, parent or enabled flag changed somewhere (taken before the loop: its starts may do so).
    const std::uint64_t epoch = GameObject::activityEpoch();
    if (epoch == m_startsSeenEpoch && m_componentGeneration == m_startsSeenGeneration) return;
    m_startsSeenEpoch = epoch;
    m_startsSeenGeneration = m_componentGeneration;
    // The count is fixed first: a behaviour added by a start hook waits for the next frame, where
    // the changed generation lets the loop run again. Indices stay good when such an addition
    // makes the vector reallocate.
    const std::size_t n = m_behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_behaviours[i];
        if (!b || b->m_started || !b->m_awoken || !b->isActiveAndEnabled()) continue;
        b->m_started = true;
        guardHook(*b, [b] { b->start(); });
    }
}

void Engine::runUpdates() {
    const std::size_t n = m_behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && b->m_hasUpdate && b->m_started && b->isActiveAndEnabled())
            guardHook(*b, [b] { b->update(); });
    }
}

void Engine::runFixedSteps() {
    // A frame of 0.05 with a step of 0.02 runs two steps and carries 0.01 over to the next frame.
    // At time scale zero nothing is gathered.
    m_fixedAccumulator += m_time.deltaTime;
    const double step = m_time.fixedDeltaTime;
    while (m_fixedAccumulator >= step - kStepEpsilon) {
        m_fixedAccumulator -= step;
        // Code called during a step reads the step length as deltaTime; the frame's own value is
        // put back after each step for the stages that follow.
        const double frameDelta = m_time.deltaTime;
        m_time.deltaTime = step;
        const std::size_t n = m_behaviours.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = m_behaviours[i];
            if (b && b->m_hasFixedUpdate && b->m_started && b->isActiveAndEnabled())
                guardHook(*b, [b] { b->fixedUpdate(); });
        }
        for (auto& hook : m_fixedHooks) hook(step);
        m_time.deltaTime = frameDelta;
    }
    // The tolerance can let a step run slightly early and leave a tiny negative remainder.
    if (m_fixedAccumulator < 0.0) m_fixedAccumulator = 0.0;
}

void Engine::dispatchTriggerEnter(GameObject& entering, Collider& volume) {
    // A hook may add components or destroy the volume or another target, so the targets are
    // gathered first and each handle is resolved again just before its call.
    std::vector<Handle<Behaviour>> targets;
    for (const auto& c : entering.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    Handle<Collider> volumeHandle(&volume);
    for (auto& h : targets) {
        Behaviour* b = h.get();
        Collider* v = volumeHandle.get();
        if (b && v && b->isActiveAndEnabled()) guardHook(*b, [b, v] { b->onTriggerEnter(*v); });
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::addScene(std::string name, SceneBuilder builder) {
    m_buildList.push_back(SceneEntry{std::move(name), std::move(builder)});
}

int Engine::sceneIndex(const std::string& name) const {
    // When two entries share a name, the earlier one wins.
    for (std::size_t i = 0; i < m_buildList.size(); ++i)
        if (m_buildList[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Engine::loadScene(const std::string& name) {
    const int index = sceneIndex(name);
    if (index < 0) {
        Log::error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return false;
    }
    return loadScene(index);
}

bool Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    // There is one slot, so of several requests in a frame the last one counts.
    m_pendingLoad = buildIndex;
    // The first scene loads at once; any later load waits for the end of the frame that follows,
    // even when asked between frames (a button pressed by the scenario runner).
    if (!m_inFrame && !m_active) performSceneLoad();
    return true;
}

void Engine::performSceneLoad() {
    const int index = *m_pendingLoad;
    // Cleared before any callback runs: a refused load is not asked about again, and a load
    // requested by the new scene's builder stays pending for a later frame.
    m_pendingLoad.reset();
    if (m_loadCheck && !m_loadCheck(index)) return;
    // The old scene's objects still exist at this point, so layers can let go of them properly.
    for (auto& hook : m_unloadHooks) hook();
    unloadActiveScene();
    const auto slot = static_cast<std::size_t>(index);  // loadScene let only build-list indices through
    m_active = std::make_unique<Scene>(m_buildList[slot].name, index);
    ++m_buildDepth;
    m_buildList[slot].build(*this);
    --m_buildDepth;
    // Taken as a copy, since the hooks run by activation may add objects to the scene's list.
    std::vector<GameObject*> roots;
    for (auto& o : m_active->m_objects)
        if (!o->parent()) roots.push_back(o.get());
    activateNewObjects(roots);
    ++m_scenesLoaded;
}

void Engine::unloadActiveScene() {
    if (!m_active) return;
    // destroyNow erases from the list being read here, hence the separate vector of roots.
    std::vector<GameObject*> roots;
    for (auto& o : m_active->m_objects)
        if (!o->parent()) roots.push_back(o.get());
    for (GameObject* r : roots) destroyNow(*r);
    std::erase_if(m_pendingDestroy, [](GameObject*) { return true; });
    m_active.reset();
}

void Engine::activateNewObjects(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots)
        if (root->activeSelf()) root->propagateActivity(false);
}

// ---------------------------------------------------------------------------------------------
// Objects

Scene& Engine::sceneFor(GameObject* parent) {
    // A child joins its parent's scene, so one created under a persistent object is persistent
    // too.
    if (parent) return *parent->scene();
    // Objects made before any load get a placeholder scene. From then on m_active is set, so the
    // next loadScene waits for the end of a frame instead of loading at once.
    if (!m_active) m_active = std::make_unique<Scene>("Untitled", -2);
    return *m_active;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    Scene& scene = sceneFor(parent);
    auto object = std::make_unique<GameObject>(*this, &scene, std::move(name));
    GameObject& ref = *object;
    // Tag lists lose their order when entries are removed; this number lets comesBefore restore
    // it.
    ref.m_order = ++m_nextOrder;
    scene.m_objects.push_back(std::move(object));
    tagObject(ref);
    if (parent) {
        ref.m_parent = parent;
        GameObject::noteActivityChange();
        parent->m_children.push_back(&ref);
    }
    return ref;
}

GameObject& Engine::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
    if (!prefab) throw std::invalid_argument("instantiate: the template '" + prefab.name + "' is empty");
    // Keeps hooks back until the parent, position and rotation are set. It is a counter because a
    // scene builder may instantiate templates: building() then stays true below, and the scene's
    // own activation reaches this object later.
    ++m_buildDepth;
    GameObject& root = prefab.build(*this);
    root.setParent(parent);
    root.setPosition(position);
    root.setRotation(rotation);
    --m_buildDepth;
    if (!building() && root.activeInHierarchy()) root.propagateActivity(false);
    return root;
}

void Engine::destroy(GameObject& object) {
    // An object already marked, perhaps through its parent, is not queued twice. The whole subtree
    // is marked but just its top is queued, because destroyNow takes the children along.
    if (object.m_markedForDestruction) return;
    forEachInSubtree(object, [](GameObject& o) { o.m_markedForDestruction = true; });
    ++GameObject::s_destructionMarks;
    m_pendingDestroy.push_back(&object);
}

void Engine::destroy(GameObject& object, double afterSeconds) {
    // The due time is absolute: asked at 10.0 with a delay of 2.5, it falls at 12.5 of scaled
    // time, so a pause holds it back. The handle allows for the object going sooner.
    m_timedDestroy.push_back(TimedDestroy{Handle<GameObject>(&object), m_time.time + afterSeconds});
}

void Engine::runDestructions() {
    // Destruction hooks may queue more objects, so batches are taken until none is left. An object
    // that went with an earlier one in its batch has a null handle and is skipped.
    while (!m_pendingDestroy.empty()) {
        std::vector<Handle<GameObject>> batch;
        for (GameObject* o : m_pendingDestroy) batch.emplace_back(o);
        m_pendingDestroy.clear();
        for (auto& h : batch)
            if (GameObject* o = h.get()) destroyNow(*o);
    }
}

// Hooks first (disable for what was active, then destroy for what had been created), then the
// objects go, children with their parent.
void Engine::destroyNow(GameObject& object) {
    if (object.activeInHierarchy()) {
        // The flag is cleared before the change is propagated, so the disable hooks already see
        // the object as inactive.
        object.m_active = false;
        GameObject::noteActivityChange();
        object.propagateActivity(true);
    }
    forEachInSubtree(object, [this](GameObject& o) {
        for (auto& c : o.m_components) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->m_destroyed) {
                // Set before the hook, so onDestroy runs at most once. Scheduled work is forgotten
                // first, and a behaviour that never awoke gets no onDestroy.
                b->m_destroyed = true;
                m_scheduler.forget(*b, true, true);
                if (b->m_awoken) guardHook(*b, [b] { b->onDestroy(); });
            }
        }
    });
    object.detachFromParent();
    // Gathered after the hooks, so children they added go too, and before any deletion, because
    // the tree cannot be walked once its parents are freed.
    std::vector<GameObject*> doomed;
    forEachInSubtree(object, [&](GameObject& o) { doomed.push_back(&o); });
    for (GameObject* o : doomed) {
        auto& list = o->m_scene->m_objects;
        auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
        if (it != list.end()) {
            // Ownership is taken out of the list first, so the list is consistent by the time the
            // destructor runs.
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            // Parents are freed before their children, so a child's parent pointer is stale by its
            // turn. Both links are cleared so that destruction cannot follow them.
            owned->m_children.clear();
            owned->m_parent = nullptr;
            GameObject::noteActivityChange();
            owned.reset();
        }
    }
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    if (object.persistent()) return;
    if (object.parent()) object.setParent(nullptr, true);
    forEachInSubtree(object, [this](GameObject& o) {
        auto& list = o.m_scene->m_objects;
        auto it = std::find_if(list.begin(), list.end(), [&o](const auto& p) { return p.get() == &o; });
        if (it == list.end()) return;
        // Only ownership moves between the scenes' lists; the object keeps its address, so
        // existing pointers to it stay valid.
        std::unique_ptr<GameObject> owned = std::move(*it);
        list.erase(it);
        o.m_scene = m_persistent.get();
        o.m_order = ++m_nextOrder;  // last of the persistent objects, as in their list
        m_persistent->m_objects.push_back(std::move(owned));
    });
}

std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : m_persistent->m_objects) out.push_back(o.get());
    if (m_active)
        for (auto& o : m_active->m_objects) out.push_back(o.get());
    return out;
}

// The order of allObjects: the persistent objects first, each list in the order it was filled.
bool Engine::comesBefore(const GameObject& a, const GameObject& b) {
    // When exactly one of the two is persistent it comes first, whatever the order numbers say.
    if (a.persistent() != b.persistent()) return a.persistent();
    return a.m_order < b.m_order;
}

GameObject* Engine::findWithTag(const std::string& tag) const {
    auto it = m_tagged.find(tag);
    if (it == m_tagged.end()) return nullptr;
    GameObject* first = nullptr;
    // The list is unordered, so the earliest match is found by comparing every candidate instead
    // of stopping at the first.
    for (GameObject* o : it->second) {
        if (!o->activeInHierarchy() || o->markedForDestruction()) continue;
        if (!first || comesBefore(*o, *first)) first = o;
    }
    return first;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    auto it = m_tagged.find(tag);
    if (it == m_tagged.end()) return out;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) out.push_back(o);
    std::sort(out.begin(), out.end(),
              [](const GameObject* a, const GameObject* b) { return comesBefore(*a, *b); });
    return out;
}

void Engine::tagObject(GameObject& object) {
    std::vector<GameObject*>& list = m_tagged[object.m_tag];
    // Remembering the slot lets untagObject remove the object without searching.
    object.m_tagSlot = list.size();
    list.push_back(&object);
}

void Engine::untagObject(GameObject& object) {
    // Looks under the current tag, so this must run before m_tag is changed.
    auto it = m_tagged.find(object.m_tag);
    if (it == m_tagged.end()) return;
    std::vector<GameObject*>& list = it->second;
    if (object.m_tagSlot >= list.size() || list[object.m_tagSlot] != &object) return;
    // The last entry fills the gap: removing A from A, B, C puts C in slot 0 and updates its slot
    // number before the pop. For the last entry itself this is a harmless self-assignment.
    list[object.m_tagSlot] = list.back();
    list[object.m_tagSlot]->m_tagSlot = object.m_tagSlot;
    list.pop_back();
}

// Per class, the matching components as of the last change to the set: the frame work asks for the
// same few classes over and over (a lookup per frame must not walk every component).
const std::vector<Component*>& Engine::componentsOfCached(const ClassInfo& type) const {
    TypeCache& cache = m_byType[&type];
    // A new cache entry has generation 0 while the engine's counter starts at 1, so the first
    // request always fills it.
    if (cache.generation != m_componentGeneration) {
        cache.components.clear();
        for (Component* c : m_components)
            if (c && c->type().isA(type)) cache.components.push_back(c);
        cache.generation = m_componentGeneration;
    }
    return cache.components;
}

// Returns a copy, so callers may create or destroy components while going through it.
std::vector<Component*> Engine::componentsOf(const ClassInfo& type) const { return componentsOfCached(type); }

Component* Engine::findLive(const ClassInfo& type) const {
    const std::vector<Component*>& all = componentsOfCached(type);
    for (Component* c : all)
        if (c->enabled() && c->gameObject().activeInHierarchy()) return c;
    return all.empty() ? nullptr : all.front();
}

void Engine::registerComponent(Component& component) {
    m_components.push_back(&component);
    ++m_componentGeneration;
    // Kept apart so the frame's steps walk behaviours only, without a cast per component.
    if (auto* b = dynamic_cast<Behaviour*>(&component)) m_behaviours.push_back(b);
}

void Engine::unregisterComponent(Component& component) {
    ++m_componentGeneration;
    auto it = std::find(m_components.begin(), m_components.end(), &component);
    // Emptied rather than erased, so a frame loop that is part way through keeps its index on the
    // right element.
    if (it != m_components.end()) *it = nullptr;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        auto bit = std::find(m_behaviours.begin(), m_behaviours.end(), b);
        if (bit != m_behaviours.end()) *bit = nullptr;
    }
}

void Engine::abandon() {
    m_pendingDestroy.clear();
    m_timedDestroy.clear();
    m_events.clear();
    m_active.reset();
    // A fresh persistent scene replaces the old one, so the engine can be used again afterwards.
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    m_components.clear();
    m_behaviours.clear();
    // Makes the per-class caches rebuild, as they still hold pointers to the discarded components.
    ++m_componentGeneration;
}

void Engine::shutdown() {
    // The active scene goes first, so its destruction hooks can still reach the persistent
    // objects.
    unloadActiveScene();
    std::vector<GameObject*> roots;
    for (auto& o : m_persistent->m_objects)
        if (!o->parent()) roots.push_back(o.get());
    for (GameObject* r : roots) destroyNow(*r);
    m_timedDestroy.clear();
    m_events.clear();
    std::erase(m_components, nullptr);
    std::erase(m_behaviours, nullptr);
}

}  // namespace rl
