#pragma once
// The behaviour on each drivable vehicle of the level; the one on the vehicle being driven does the
// work: pickups, checkpoints, the finish, falls into respawn zones and fatal falls, the out-of-fuel
// stop, and the finish camera glide. Addressed by name: keep the spellings.

#include "platform/engine/assets.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

class PlayerGamePlay : public rl::Behaviour {
public:
    static const rl::ClassInfo& classInfo();
    const rl::ClassInfo& type() const override { return classInfo(); }

    // ---- set in the scene ----
    rl::Prefab coinsParticles;
    rl::Prefab gateFlash;  // a flash left at a checkpoint gate when it is passed
    rl::Vec3 savePosition{0.0f};
    rl::Quat saveRotation{0.0f, 0.0f, 0.0f, 0.0f};
    rl::Handle<rl::GameObject> respawnObj;

    // ---- process-wide state ----
    static rl::Handle<PlayerGamePlay> instance;
    static bool magnetEffectBool;
    static bool savePositionRotation;
    static bool checkforbtnrespawn;
    static bool failOnceOnfuel;
    static void resetStatics();

    // Timed sequences, started by name.
    rl::Task brakeOnOffFinish();
    rl::Task magnetEffectCoins();

protected:
    void start() override;
    void update() override;
    void onTriggerEnter(rl::Collider& volume) override;

private:
    void failLevel();
    void pickupEffect();
    void finish(rl::GameObject& volume);
    rl::GameObject* gameplayCamera() const;

    rl::Handle<rl::GameObject> camLerpPosition;
    bool camLerpOnFinish = false;
};
