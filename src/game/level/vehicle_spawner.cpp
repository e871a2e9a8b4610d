#include "game/level/vehicle_spawner.h"

#include "platform/engine/type_desc.h"

rl::Handle<VehicleSpawner> VehicleSpawner::instance = {};

void VehicleSpawner::resetStatics() {
    instance = {};
}

const rl::ClassInfo& VehicleSpawner::classInfo() {
    static const rl::ClassInfo info = rl::ClassBuilder<VehicleSpawner>("VehicleSpawner", &rl::Behaviour::classInfo())
                                          .staticField("instance", &instance)
                                          .resetStatics(&VehicleSpawner::resetStatics)
                                          .build();
    return info;
}
