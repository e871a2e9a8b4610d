#pragma once
// Private to the physics layer: broadphase groups. Two objects pair when each one's group is in the
// other's mask, so triggers only ever meet the bodies allowed to enter them, and the query group
// meets every enabled collider. A disabled collider has group and mask 0.

namespace rl::physics::internal {

enum CollisionGroup : int {
    GroupDynamic = 1 << 0,
    GroupStatic = 1 << 1,
    GroupTrigger = 1 << 2,
    GroupTriggerEnterer = 1 << 3,
    GroupQuery = 1 << 4,
};

struct CollisionFilter {
    int group = 0;
    int mask = 0;
};

inline CollisionFilter staticFilter() { return {GroupStatic, GroupDynamic | GroupQuery}; }
inline CollisionFilter triggerFilter() { return {GroupTrigger, GroupTriggerEnterer | GroupQuery}; }
inline CollisionFilter dynamicFilter(bool canEnterTriggers) {
    if (canEnterTriggers)
        return {GroupDynamic | GroupTriggerEnterer, GroupDynamic | GroupStatic | GroupTrigger | GroupQuery};
    return {GroupDynamic, GroupDynamic | GroupStatic | GroupQuery};
}

}  // namespace rl::physics::internal
