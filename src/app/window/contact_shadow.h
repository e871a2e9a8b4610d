#pragma once
// The soft dark patch a vehicle leaves on the ground under itself: without a sun shadow (low) the
// vehicles would float over the road, and even with one the ground right under the chassis gets
// less sky. One blob a vehicle, under its body on the plane of its tyres' feet, fading as its wheels
// leave the ground; the particle pass draws it as a round soft quad.

#include "app/window/mesh_data.h"
#include "platform/engine/math.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace rl {
class Engine;
}

namespace rl::app {

struct ContactShadow {
    Vec3 centre{0.0f};               // on the ground, a little above it
    Vec3 right{1.0f, 0.0f, 0.0f};    // unit, along the ground across the vehicle
    Vec3 forward{0.0f, 0.0f, 1.0f};  // unit, along the ground down its length
    Vec2 half{1.0f};                 // the dark core's half width and half length
    float soft = 0.5f;               // metres over which its edge fades
    float darkness = 0.0f;           // 0..1 in its core
};

// The blob as nine quads: the core and a fading rim. Each quad's corners (in order around it, all
// wound the same way) and their texture places for the particle pass's round fade: 0.5 is full darkness, a
// distance of 0.5 from it none.
struct ShadowQuad {
    std::array<Vec3, 4> corners;
    std::array<Vec2, 4> uv;
};
std::array<ShadowQuad, 9> shadowQuads(const ContactShadow& shadow);

// A blob under every shown vehicle body ("vehicleN.body") with its wheels ("wheel..." meshes among
// its object's or its parent's children and grandchildren), `darkness` at most. `boundsOf` gives a
// mesh's own bounds by name.
std::vector<ContactShadow> contactShadows(const Engine& engine, float darkness,
                                          const std::function<Bounds(const std::string&)>& boundsOf);

}  // namespace rl::app
