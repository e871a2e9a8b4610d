/*
 * Each time the panel is enabled, waits in real time and then asks the current vehicle spawner to
 * respawn. PlayerGamePlay sets the pause time scale before opening the panel, so a scaled wait
 * would stall.
 */
#include "game/level/respawn_panel_timer.h"

#include "game/level/vehicle_spawner.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& RespawnPanelTimer::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<RespawnPanelTimer>("RespawnPanelTimer", &rl::Behaviour::classInfo())
            .field("seconds", &RespawnPanelTimer::seconds)
            .coroutine("respawnAfterPause", &RespawnPanelTimer::respawnAfterPause)
            .build();
    return info;
}

void RespawnPanelTimer::onEnable() { startCoroutine("respawnAfterPause"); }

rl::Task RespawnPanelTimer::respawnAfterPause() {
    // If the panel is closed during the wait, the activity check below skips the respawn.
    co_await rl::waitUnscaled(seconds);
    // The game runs frozen meanwhile; the respawn sets normal speed again.
    if (gameObject().activeInHierarchy())
        if (VehicleSpawner* spawner = VehicleSpawner::instance.get()) spawner->Spawn();
}
