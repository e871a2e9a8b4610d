/*
 * Registers the type under its name on the behaviour base, with no fields, operations or
 * callbacks.
 */
#include "game/level/pe_destory_timed.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_desc.h"

const rl::ClassInfo& PEDestoryTimed::classInfo() {
    static const rl::ClassInfo info =
        rl::ClassBuilder<PEDestoryTimed>("PEDestoryTimed", &rl::Behaviour::classInfo()).build();
    return info;
}
