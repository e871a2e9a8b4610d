#include "platform/physics/scene/physics_system.h"

#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/scene/rigid_body.h"
#include "platform/physics/scene/shape_collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace rl::physics {
namespace {

std::uint64_t g_componentsMade = 0;

// One level of an object's transform chain, as last given to the world.
struct Link {
    const GameObject* object;
    std::uint64_t stamp;  // the object's transform stamp when this was taken
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

Pose poseOf(const GameObject& o) { return Pose{o.position(), o.rotation()}; }

bool samePose(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

// Metres from a shape's origin that hold all of it; terrain and meshes count as everywhere.
float boundingRadius(const Shape& s) {
    switch (s.type()) {
        case ShapeType::Box:
            return glm::length(s.halfExtents());
        case ShapeType::Sphere:
            return s.radius();
        case ShapeType::Capsule:
            return 0.5f * std::max(s.height(), 2.0f * s.radius());
        default:
            return std::numeric_limits<float>::infinity();
    }
}

// Beyond the bounds of both, a trigger is this far from a body before its pose has to be current: a
// centre of mass off the origin and a step's travel (a metre at 180 km/h) fit well inside it.
constexpr float kTriggerSlack = 8.0f;

// Resting triggers are filed by where the world has them in cells this wide; a step looks only at
// those in the cells near a body. Bigger ones are looked at every step.
constexpr float kRestCell = 64.0f;
constexpr float kRestMaxRadius = 128.0f;

std::uint64_t restCellKey(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}
int restCellOf(float v) { return static_cast<int>(std::floor(v / kRestCell)); }

}  // namespace

struct PhysicsSystem::Impl {
    // One body of the world and the components it stands for.
    struct Tracked {
        ShapeCollider* collider = nullptr;  // null for a body bound by an owner (a vehicle's chassis)
        RigidBody* rigid = nullptr;         // set for dynamic bodies
        GameObject* object = nullptr;
        BodyId body;
        BodyKind kind = BodyKind::Static;
        bool external = false;     // the body belongs to the component's owner, not to us
        bool counting = true;      // as last applied to the world
        std::vector<Link> chain;   // static colliders and triggers: the transforms their pose came from
        Pose lastPose;             // dynamic bodies: the object's pose after the last sync
        float radius = 0.0f;       // bounding radius of the shape, metres
        bool poseStale = false;    // triggers: the chain moved since the pose was last given to the world
        Vec3 givenPosition{0.0f};  // triggers: where the world has it
        Vec3 position{0.0f};       // triggers: where the chain puts it, while positionKnown
        bool positionKnown = false;
        // The activity epoch and the chain's root's move count when the chain was last read.
        std::uint64_t seenEpoch = 0;
        std::uint64_t seenMoves = 0;
        bool resting = false;        // filed in the rest grid by givenPosition
        std::uint64_t lookedAt = 0;  // the step that last found it in a cell near a body
        std::size_t order = 0;       // its place in `tracked` when the rest grid was filed
    };
    // What the rest grid's triggers stand on: while none of it changes, none of them has moved.
    struct Watched {
        const GameObject* object;
        std::uint64_t stamp;  // transform stamp (a parent) or subtree moves (a root)
        bool root;
    };
    // A body that can enter triggers, as the step will start it.
    struct Mover {
        Vec3 position;
        float radius;
    };

    Impl(Engine& e, const WorldSettings& settings) : engine(e), world(settings) {}

    Engine& engine;
    PhysicsWorld world;
    std::vector<std::pair<int, std::function<void()>>> stepListeners;
    int nextListenerId = 1;
    std::vector<int> listenerIds;                                // of the step being run
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // hooks hold it weakly
    std::uint64_t seenMade = UINT64_MAX;
    std::vector<std::unique_ptr<Tracked>> tracked;  // in the order the bodies were made
    std::unordered_map<const Component*, Tracked*> byComponent;
    std::vector<RigidBody*> pending;  // rigid bodies waiting for a collider or an owner
    std::vector<Mover> movers;        // rebuilt by every step's sync
    // Triggers far from every body whose chain has not moved, by cell: a step that finds the
    // watched chains as they were looks only at those near a body (hundreds of zones along a road
    // would otherwise each be checked every step). Rebuilt by a step that looks at all.
    struct RestCell {
        std::vector<Tracked*> members;
        float largestRadius = 0.0f;  // of its members: a body farther than that (and the slack) misses all
    };
    std::unordered_map<std::uint64_t, RestCell> restGrid;
    std::vector<Watched> restWatch;
    std::uint64_t restEpoch = 0;
    bool restValid = false;
    std::uint64_t stepCount = 0;
    // The dynamic bodies, in the order of `tracked`; made again after a body comes or goes (a level
    // has a few among thousands of static colliders and volumes).
    std::vector<Tracked*> dynamics;
    bool dynamicsKnown = false;
    // While the grid holds: the static colliders and triggers not in it, and those of it near a body
    // this step, each in the order of `tracked` (so the world is given poses in the same order).
    std::vector<Tracked*> awake;
    std::vector<Tracked*> lookedAtNow;

    // What a sync read, taken as it ends: while all of it is as it was, another sync (for a ray)
    // would find nothing to do (the follow camera's second ray comes right after its first).
    struct SyncMark {
        std::uint64_t transforms = 0;
        std::uint64_t activity = 0;
        std::uint64_t destructions = 0;
        std::uint64_t made = 0;
        std::uint64_t membership = 0;
        bool operator==(const SyncMark&) const = default;
    };
    SyncMark currentMark() const {
        return SyncMark{GameObject::lastTransformStamp(), GameObject::activityEpoch(),
                        GameObject::destructionMarks(), g_componentsMade, world.membershipChanges()};
    }
    std::optional<SyncMark> lastLooseSync;  // unset by every change made here, and by an exact sync

    void syncForRay() {
        if (lastLooseSync && *lastLooseSync == currentMark()) return;
        syncAll(false);
    }

    static std::uint64_t userOf(Tracked* t) { return reinterpret_cast<std::uint64_t>(t); }
    Tracked* trackedOf(BodyId id) const {
        return world.contains(id) ? reinterpret_cast<Tracked*>(world.userData(id)) : nullptr;
    }
    Tracked* find(const Component* c) const {
        auto it = byComponent.find(c);
        return it == byComponent.end() ? nullptr : it->second;
    }

    static bool countsNow(const Tracked& t) {
        if (t.collider && !t.collider->enabled()) return false;
        return t.object->activeInHierarchy() && !t.object->markedForDestruction();
    }

    // Static colliders and triggers: what changed up the object's chain since the pose was last
    // given to the world (and the chain is brought up to date). A few compares per level, so that
    // hundreds of resting volumes cost nearly nothing per step.
    enum class Change { None, OwnRotation, Moved };  // OwnRotation: only the object's own turn
    static Change chainChanged(Tracked& t) {
        const Change change = readChain(t);
        t.seenEpoch = GameObject::activityEpoch();
        t.seenMoves = t.chain.empty() ? 0 : t.chain.back().object->subtreeMoves();
        return change;
    }
    // True when nothing of the chain can have moved since it was last read: same parents and
    // activity everywhere, no position or scale changed in the tree, no parent turned.
    static bool chainStill(const Tracked& t) {
        if (t.chain.empty() || t.seenEpoch != GameObject::activityEpoch() ||
            t.seenMoves != t.chain.back().object->subtreeMoves())
            return false;
        // Turns are not counted: those of the parents show in their stamps (the object's own turn
        // leaves it where it is).
        for (std::size_t i = 1; i < t.chain.size(); ++i)
            if (t.chain[i].stamp != t.chain[i].object->transformStamp()) return false;
        return true;
    }
    static Change readChain(Tracked& t) {
        Change change = Change::None;
        std::size_t i = 0;
        for (const GameObject* o = t.object; o; o = o->parent(), ++i) {
            if (i >= t.chain.size()) {
                t.chain.push_back(
                    Link{o, o->transformStamp(), o->localPosition(), o->localRotation(), o->localScale()});
                change = Change::Moved;
                continue;
            }
            Link& was = t.chain[i];
            if (was.object == o && was.stamp == o->transformStamp()) continue;
            was.stamp = o->transformStamp();
            const Quat rotation = o->localRotation();
            if (was.rotation != rotation) {
                was.rotation = rotation;
                if (i > 0)
                    change = Change::Moved;
                else
                    change = Change::OwnRotation;
            }
            const Vec3 position = o->localPosition();
            const Vec3 scale = o->localScale();
            if (was.object != o || was.position != position || was.scale != scale) {
                was = Link{o, o->transformStamp(), position, rotation, scale};
                change = Change::Moved;
            }
        }
        if (i != t.chain.size()) {
            t.chain.resize(i);
            change = Change::Moved;
        }
        return change;
    }

    // The world pose of a chain, root last; cheaper than the object's matrices (no shear in a chain
    // of physics objects).
    static Pose chainPose(const std::vector<Link>& chain) {
        Pose p;
        Vec3 scale(1.0f);
        for (std::size_t i = chain.size(); i-- > 0;) {
            const Link& l = chain[i];
            p.position += p.rotation * (scale * l.position);
            p.rotation = p.rotation * l.rotation;
            scale *= l.scale;
        }
        return p;
    }

    void applyKinematic(Tracked& t) {
        lastLooseSync.reset();
        if (t.kind != BodyKind::Dynamic || !world.contains(t.body)) return;
        // Hidden bodies wait frozen where they are.
        world.setKinematic(t.body, (t.rigid && t.rigid->isKinematic()) || !t.counting);
    }

    void applyCounting(Tracked& t, bool counts) {
        lastLooseSync.reset();
        if (t.resting) clearRest();  // its chain is read afresh
        t.counting = counts;
        if (!world.contains(t.body)) return;
        if (t.kind != BodyKind::Dynamic) {
            world.setColliderEnabled(t.body, counts);
            if (counts) t.chain.clear();  // the object may have moved meanwhile
            return;
        }
        if (counts) {
            // Back where its object is, from rest.
            t.lastPose = poseOf(*t.object);
            world.setPose(t.body, t.lastPose, true);
            world.setColliderEnabled(t.body, true);
            applyKinematic(t);
        } else {
            applyKinematic(t);
            world.setColliderEnabled(t.body, false);
        }
    }

    bool nearMover(const Vec3& position, float radius) const {
        for (const Mover& m : movers) {
            const float reach = radius + m.radius + kTriggerSlack;
            const Vec3 d = position - m.position;
            if (glm::dot(d, d) < reach * reach) return true;
        }
        return false;
    }

    // A trigger far from every body waits, its pose and its activity alike: neither matters before a
    // body comes near where it is or where the world still has it (hundreds of spinning pickups would
    // otherwise each be looked at and moved in the broadphase every step). Queries wait for none.
    bool mayWait(Tracked& t) {
        if (t.positionKnown && chainStill(t)) {
            // Where it is has not changed; a turn of its own leaves the world's pose to bring up to date.
            if (t.object->transformStamp() != t.chain.front().stamp) t.poseStale = true;
        } else {
            const Change change = chainChanged(t);
            if (change == Change::Moved) t.positionKnown = false;
            if (change != Change::None) t.poseStale = true;
            // A turn in place leaves the position where it was last worked out.
            if (t.poseStale && !t.positionKnown) {
                t.position = chainPose(t.chain).position;
                t.positionKnown = true;
            }
        }
        if (!t.poseStale || t.position == t.givenPosition) return !nearMover(t.givenPosition, t.radius);
        return !nearMover(t.position, t.radius) && !nearMover(t.givenPosition, t.radius);
    }

    void syncPose(Tracked& t) {
        if (t.kind != BodyKind::Dynamic) {
            if (chainChanged(t) != Change::None) t.poseStale = true;
            if (!t.poseStale) return;
            const Pose pose = chainPose(t.chain);
            world.setPose(t.body, pose, false);
            t.givenPosition = t.position = pose.position;
            t.positionKnown = true;
            t.poseStale = false;
            return;
        }
        // Kinematic bodies follow their object; a simulated one moved by the game is teleported
        // there, keeping its velocity.
        const Pose now = poseOf(*t.object);
        if (!samePose(now, t.lastPose)) {
            world.setPose(t.body, now, false);
            t.lastPose = now;
        }
    }

    // `exact`: every pose current (overlap queries); else triggers far from every body may wait (a
    // step, a ray, which skips triggers).
    void syncAll(bool exact) {
        lastLooseSync.reset();
        scan();
        // The bodies first, so that the triggers can be judged by where the step will find them.
        movers.clear();
        if (!dynamicsKnown) {
            dynamics.clear();
            for (auto& owned : tracked)
                if (owned->kind == BodyKind::Dynamic) dynamics.push_back(owned.get());
            dynamicsKnown = true;
        }
        for (Tracked* body : dynamics) {
            Tracked& t = *body;
            if (!world.contains(t.body)) continue;
            const bool counts = countsNow(t);
            if (counts != t.counting) applyCounting(t, counts);
            if (!counts) continue;
            syncPose(t);
            // Only a body that can enter a volume makes the volumes near it matter this step.
            if (world.canEnterTriggers(t.body)) movers.push_back(Mover{t.lastPose.position, t.radius});
        }
        if (!exact && restStill()) {
            lookNearMovers();
            syncAwake();
        } else if (!exact) {
            clearRest();
            awake.clear();
            for (std::size_t i = 0; i < tracked.size(); ++i) {
                Tracked& t = *tracked[i];
                t.order = i;
                if (t.kind == BodyKind::Dynamic) continue;
                if (world.contains(t.body) && syncStatic(t, false)) fileResting(t);
                if (!t.resting) awake.push_back(&t);
            }
            watchRest();
        } else {
            for (auto& owned : tracked)
                if (owned->kind != BodyKind::Dynamic && world.contains(owned->body)) syncStatic(*owned, true);
        }
        if (!exact) lastLooseSync = currentMark();
    }

    // A static collider or trigger brought up to date; or, for a trigger far from every body (not
    // `exact`), left to wait: then true.
    bool syncStatic(Tracked& t, bool exact) {
        if (t.kind == BodyKind::Trigger && !exact && mayWait(t)) return true;
        const bool counts = countsNow(t);
        if (counts != t.counting) applyCounting(t, counts);
        if (counts) syncPose(t);
        return false;
    }

    // With the grid holding: those not in it and those of it near a body, in the order of `tracked`.
    // Should one of them change so that the grid no longer holds, all that follow it are looked at.
    void syncAwake() {
        std::sort(lookedAtNow.begin(), lookedAtNow.end(),
                  [](const Tracked* a, const Tracked* b) { return a->order < b->order; });
        auto nextAwake = awake.begin();
        auto nextLooked = lookedAtNow.begin();
        while (nextAwake != awake.end() || nextLooked != lookedAtNow.end()) {
            const bool takeAwake = nextLooked == lookedAtNow.end() ||
                                   (nextAwake != awake.end() && (*nextAwake)->order < (*nextLooked)->order);
            Tracked& t = takeAwake ? **nextAwake++ : **nextLooked++;
            if (world.contains(t.body)) syncStatic(t, false);
            if (restValid) continue;
            for (std::size_t i = t.order + 1; i < tracked.size(); ++i) {
                Tracked& later = *tracked[i];
                if (later.kind != BodyKind::Dynamic && world.contains(later.body)) syncStatic(later, false);
            }
            return;
        }
    }

    // A waiting trigger whose chain is as it was and whose world pose is where its chain puts it
    // waits for as long as the chain stays so and no body comes near its cell.
    void fileResting(Tracked& t) {
        if (!t.positionKnown || t.position != t.givenPosition || !(t.radius <= kRestMaxRadius) ||
            !chainStill(t))
            return;
        t.resting = true;
        RestCell& cell = restGrid[restCellKey(restCellOf(t.givenPosition.x), restCellOf(t.givenPosition.z))];
        cell.members.push_back(&t);
        cell.largestRadius = std::max(cell.largestRadius, t.radius);
    }

    void clearRest() {
        lastLooseSync.reset();
        for (auto& [key, cell] : restGrid) {
            for (Tracked* t : cell.members) t->resting = false;
            cell.members.clear();
            cell.largestRadius = 0.0f;
        }
        restWatch.clear();
        restValid = false;
    }

    void watchRest() {
        restEpoch = GameObject::activityEpoch();
        for (const auto& [key, cell] : restGrid)
            for (const Tracked* t : cell.members) {
                for (std::size_t i = 1; i < t->chain.size(); ++i)
                    restWatch.push_back(Watched{t->chain[i].object, t->chain[i].stamp, false});
                const GameObject* root = t->chain.back().object;
                restWatch.push_back(Watched{root, root->subtreeMoves(), true});
            }
        std::sort(restWatch.begin(), restWatch.end(), [](const Watched& a, const Watched& b) {
            return a.object != b.object ? a.object < b.object : a.root < b.root;
        });
        restWatch.erase(std::unique(restWatch.begin(), restWatch.end(),
                                    [](const Watched& a, const Watched& b) {
                                        return a.object == b.object && a.root == b.root;
                                    }),
                        restWatch.end());
        restValid = true;
    }

    bool restStill() const {
        if (!restValid || restEpoch != GameObject::activityEpoch()) return false;
        for (const Watched& w : restWatch)
            if ((w.root ? w.object->subtreeMoves() : w.object->transformStamp()) != w.stamp) return false;
        return true;
    }

    // Whether a body can be near any volume of the cell, by the flat distance to the cell's square
    // (never more than the distance to a volume in it; a metre spare for rounding).
    static bool cellInReach(int x, int z, const Mover& m, float largestRadius) {
        const float reach = largestRadius + m.radius + kTriggerSlack + 1.0f;
        const float dx = std::max({static_cast<float>(x) * kRestCell - m.position.x, 0.0f,
                                   m.position.x - static_cast<float>(x + 1) * kRestCell});
        const float dz = std::max({static_cast<float>(z) * kRestCell - m.position.z, 0.0f,
                                   m.position.z - static_cast<float>(z + 1) * kRestCell});
        return dx * dx + dz * dz < reach * reach;
    }

    // Marks the resting triggers in the cells that a body's reach touches, to be looked at as usual.
    void look(Tracked& t) {
        if (t.lookedAt == stepCount) return;
        t.lookedAt = stepCount;
        lookedAtNow.push_back(&t);
    }
    void lookNearMovers() {
        ++stepCount;
        lookedAtNow.clear();
        for (const Mover& m : movers) {
            const float reach = m.radius + kRestMaxRadius + kTriggerSlack;
            if (!(reach < 1e6f)) {  // a body as big as the world: every cell
                for (auto& [key, cell] : restGrid)
                    for (Tracked* t : cell.members) look(*t);
                continue;
            }
            for (int x = restCellOf(m.position.x - reach); x <= restCellOf(m.position.x + reach); ++x)
                for (int z = restCellOf(m.position.z - reach); z <= restCellOf(m.position.z + reach); ++z) {
                    auto it = restGrid.find(restCellKey(x, z));
                    if (it == restGrid.end() || !cellInReach(x, z, m, it->second.largestRadius)) continue;
                    for (Tracked* t : it->second.members) look(*t);
                }
        }
    }

    void writeBack() {
        for (auto& owned : tracked) {
            Tracked& t = *owned;
            if (t.kind != BodyKind::Dynamic || !t.counting || !world.contains(t.body) ||
                world.isKinematic(t.body))
                continue;
            const Pose p = world.pose(t.body);
            t.object->setPosition(p.position);
            t.object->setRotation(p.rotation);
            t.lastPose = poseOf(*t.object);
        }
    }

    void dispatchEntries() {
        // Copied: a handler may switch a volume off, which changes the world's bookkeeping.
        const std::vector<TriggerEntry> entries = world.entries();
        for (const TriggerEntry& e : entries) {
            Tracked* volume = trackedOf(e.trigger);
            Tracked* entering = trackedOf(e.body);
            if (!volume || !volume->collider || !entering) continue;
            // An earlier entry's handler may have hidden, destroyed or switched off this volume.
            if (!countsNow(*volume) || !countsNow(*entering)) continue;
            engine.dispatchTriggerEnter(*entering->object, *volume->collider);
        }
    }

    void step(double seconds) {
        syncAll(false);
        world.step(static_cast<float>(seconds));
        lastLooseSync.reset();
        writeBack();
        // By id: a listener may remove itself or another one.
        listenerIds.clear();
        for (const auto& l : stepListeners) listenerIds.push_back(l.first);
        for (int id : listenerIds) {
            const auto found = std::find_if(stepListeners.begin(), stepListeners.end(),
                                            [id](const auto& l) { return l.first == id; });
            if (found == stepListeners.end()) continue;
            const std::function<void()> listener = found->second;  // kept alive through the call
            listener();
        }
        dispatchEntries();
    }

    void scan() {
        if (seenMade == g_componentsMade) return;
        seenMade = g_componentsMade;
        for (Component* c : engine.componentsOf(ShapeCollider::classInfo())) {
            auto& collider = static_cast<ShapeCollider&>(*c);
            if (!collider.m_attached) attachCollider(collider);
        }
        for (Component* c : engine.componentsOf(RigidBody::classInfo())) {
            auto& body = static_cast<RigidBody&>(*c);
            if (!body.m_attached || body.body()) attachRigid(body);
        }
    }

    bool isPending(const RigidBody* rb) const {
        return std::find(pending.begin(), pending.end(), rb) != pending.end();
    }
    void dropPending(const RigidBody* rb) {
        lastLooseSync.reset();
        std::erase(pending, rb);
    }

    Tracked& keep(std::unique_ptr<Tracked> t) {
        clearRest();
        dynamicsKnown = false;
        Tracked& ref = *t;
        tracked.push_back(std::move(t));
        return ref;
    }

    void forget(Tracked* t) {
        clearRest();
        dynamicsKnown = false;
        std::erase_if(tracked, [t](const std::unique_ptr<Tracked>& p) { return p.get() == t; });
    }

    void attachCollider(ShapeCollider& c) {
        lastLooseSync.reset();
        if (c.m_attached) return;
        c.m_attached = true;
        GameObject& o = c.gameObject();
        RigidBody* rb = o.getComponent<RigidBody>();
        const bool claim = rb && !c.isTrigger() && !rb->body() && (!rb->m_attached || isPending(rb));
        auto t = std::make_unique<Tracked>();
        t->collider = &c;
        t->object = &o;
        const Pose pose = poseOf(o);
        try {
            if (claim) {
                t->kind = BodyKind::Dynamic;
                t->body = world.addDynamic(c.shape(), pose, rb->mass, userOf(t.get()));
            } else if (c.isTrigger()) {
                t->kind = BodyKind::Trigger;
                t->body = world.addTrigger(c.shape(), pose, userOf(t.get()));
            } else {
                t->kind = BodyKind::Static;
                t->body = world.addStatic(c.shape(), pose, userOf(t.get()));
            }
        } catch (const std::exception& e) {
            Log::error("physics: the collider of '" + o.name() + "' has no body: " + e.what());
            return;
        }
        c.bind(t->body);
        if (claim) {
            dropPending(rb);
            rb->m_attached = true;
            rb->bind(t->body);
            t->rigid = rb;
            byComponent[rb] = t.get();
        }
        byComponent[&c] = t.get();
        Tracked& kept = keep(std::move(t));
        kept.lastPose = pose;
        // The world has it where its object is: known, so that a resting volume is not read again
        // every step until a body comes near.
        kept.givenPosition = kept.position = pose.position;
        kept.positionKnown = true;
        kept.radius = boundingRadius(c.shape());
        chainChanged(kept);
        if (!countsNow(kept)) applyCounting(kept, false);
        applyKinematic(kept);
    }

    void attachRigid(RigidBody& rb) {
        lastLooseSync.reset();
        GameObject& o = rb.gameObject();
        if (rb.body()) {
            // Bound by its owner: track the owner's body as it is.
            if (Tracked* t = find(&rb)) {
                if (t->body == rb.body()) return;
                detachRigid(rb);
            }
            if (!world.contains(rb.body())) {
                Log::error("physics: the rigid body of '" + o.name() + "' names no body of this world");
                return;
            }
            dropPending(&rb);
            rb.m_attached = true;
            auto t = std::make_unique<Tracked>();
            t->rigid = &rb;
            t->object = &o;
            t->body = rb.body();
            t->kind = BodyKind::Dynamic;
            t->external = true;
            t->lastPose = poseOf(o);
            t->radius = boundingRadius(world.shape(t->body));
            world.setUserData(t->body, userOf(t.get()));
            byComponent[&rb] = t.get();
            Tracked& kept = keep(std::move(t));
            if (!countsNow(kept)) applyCounting(kept, false);
            applyKinematic(kept);
            return;
        }
        if (rb.m_attached) return;
        rb.m_attached = true;
        pending.push_back(&rb);
        // A collider on the object not yet seen claims it now.
        if (auto* c = o.getComponent<ShapeCollider>(); c && !c->m_attached) attachCollider(*c);
    }

    void detachCollider(ShapeCollider& c) {
        lastLooseSync.reset();
        if (!c.m_attached) return;
        c.m_attached = false;
        Tracked* t = find(&c);
        c.bind({});
        if (!t) return;
        byComponent.erase(&c);
        if (world.contains(t->body)) world.removeBody(t->body);
        if (RigidBody* rb = t->rigid) {
            // Its rigid body waits for another collider.
            rb->bind({});
            byComponent.erase(rb);
            pending.push_back(rb);
        }
        forget(t);
    }

    void detachRigid(RigidBody& rb) {
        lastLooseSync.reset();
        if (!rb.m_attached) return;
        rb.m_attached = false;
        dropPending(&rb);
        Tracked* t = find(&rb);
        if (!t) return;
        byComponent.erase(&rb);
        if (t->external) {
            if (world.contains(t->body)) world.setUserData(t->body, 0);
            rb.bind({});
            forget(t);
            return;
        }
        // Without its rigid body the collider is made again as a static one at the next scan.
        rb.bind({});
        if (world.contains(t->body)) world.removeBody(t->body);
        t->collider->bind({});
        t->collider->m_attached = false;
        byComponent.erase(t->collider);
        forget(t);
        ++g_componentsMade;
    }

    // The scene's bodies go before its objects; persistent objects keep theirs.
    void unloadScene() {
        lastLooseSync.reset();
        std::vector<Tracked*> doomed;
        for (auto& t : tracked)
            if (!t->object->persistent()) doomed.push_back(t.get());
        for (Tracked* t : doomed) {
            if (!t->external && world.contains(t->body)) world.removeBody(t->body);
            if (t->external && world.contains(t->body)) world.setUserData(t->body, 0);
            if (t->collider) {
                t->collider->m_attached = false;
                t->collider->bind({});
                byComponent.erase(t->collider);
            }
            if (t->rigid) {
                t->rigid->m_attached = false;
                if (!t->external) t->rigid->bind({});
                byComponent.erase(t->rigid);
            }
            forget(t);
        }
        std::erase_if(pending, [](RigidBody* rb) {
            if (rb->gameObject().persistent()) return false;
            rb->m_attached = false;
            return true;
        });
    }

    void releaseAll() {
        lastLooseSync.reset();
        clearRest();
        for (auto& t : tracked) {
            if (t->collider) {
                t->collider->m_attached = false;
                t->collider->bind({});
            }
            if (t->rigid) t->rigid->m_attached = false;
        }
        for (RigidBody* rb : pending) rb->m_attached = false;
        tracked.clear();
        dynamicsKnown = false;
        byComponent.clear();
        pending.clear();
    }
};

PhysicsSystem::PhysicsSystem(Engine& engine, const WorldSettings& settings)
    : m_impl(std::make_unique<Impl>(engine, settings)) {
    engine.setService<PhysicsSystem>(this);
    Impl* impl = m_impl.get();
    std::weak_ptr<bool> alive = impl->alive;
    engine.addFixedStepHook([impl, alive](double seconds) {
        if (!alive.expired()) impl->step(seconds);
    });
    engine.addSceneUnloadHook([impl, alive] {
        if (!alive.expired()) impl->unloadScene();
    });
}

PhysicsSystem::~PhysicsSystem() {
    if (m_impl->engine.service<PhysicsSystem>() == this) m_impl->engine.setService<PhysicsSystem>(nullptr);
    m_impl->releaseAll();
}

PhysicsSystem* PhysicsSystem::of(Engine& engine) { return engine.service<PhysicsSystem>(); }

PhysicsWorld& PhysicsSystem::world() { return m_impl->world; }

GameObject* PhysicsSystem::objectOf(BodyId body) const {
    const Impl::Tracked* t = body ? m_impl->trackedOf(body) : nullptr;
    return t ? t->object : nullptr;
}

int PhysicsSystem::addStepListener(std::function<void()> listener) {
    const int id = m_impl->nextListenerId++;
    m_impl->stepListeners.emplace_back(id, std::move(listener));
    return id;
}

void PhysicsSystem::removeStepListener(int id) {
    auto& all = m_impl->stepListeners;
    all.erase(std::remove_if(all.begin(), all.end(), [id](const auto& l) { return l.first == id; }),
              all.end());
}

std::size_t PhysicsSystem::trackedCount() const { return m_impl->tracked.size(); }

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& centre, float radius) {
    m_impl->syncAll(true);
    std::vector<Collider*> out;
    for (BodyId id : m_impl->world.overlapSphere(centre, radius)) {
        Impl::Tracked* t = m_impl->trackedOf(id);
        if (t && t->collider && Impl::countsNow(*t)) out.push_back(t->collider);
    }
    return out;
}

Collider* PhysicsSystem::raycast(const Vec3& from, const Vec3& to, Vec3* hitPoint, Vec3* hitNormal) {
    // The ray skips triggers, so those far from every body may wait as in a step (the follow
    // camera casts one every frame).
    m_impl->syncForRay();
    const std::optional<RaycastHit> hit = m_impl->world.raycast(from, to, true);
    if (!hit) return nullptr;
    if (hitPoint) *hitPoint = hit->point;
    if (hitNormal) *hitNormal = hit->normal;
    Impl::Tracked* t = m_impl->trackedOf(hit->body);
    return t ? t->collider : nullptr;
}

void PhysicsSystem::attach(ShapeCollider& collider) { m_impl->attachCollider(collider); }

void PhysicsSystem::detach(ShapeCollider& collider) { m_impl->detachCollider(collider); }

void PhysicsSystem::attach(RigidBody& body) { m_impl->attachRigid(body); }

void PhysicsSystem::detach(RigidBody& body) { m_impl->detachRigid(body); }

void PhysicsSystem::refresh(ShapeCollider& collider) {
    Impl::Tracked* t = m_impl->find(&collider);
    if (!t) return;
    const bool counts = Impl::countsNow(*t);
    if (counts != t->counting) m_impl->applyCounting(*t, counts);
}

void PhysicsSystem::refresh(RigidBody& body) {
    if (Impl::Tracked* t = m_impl->find(&body)) m_impl->applyKinematic(*t);
}

void PhysicsSystem::noteComponentMade() { ++g_componentsMade; }

}  // namespace rl::physics
