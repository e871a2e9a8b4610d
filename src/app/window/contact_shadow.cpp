#include "app/window/contact_shadow.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/renderer.h"
#include "platform/physics/vehicle_body.h"
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <string_view>

namespace rl::app {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isBody(std::string_view mesh) {
    constexpr std::string_view suffix = ".body";
    return startsWith(mesh, "vehicle") && mesh.size() > suffix.size() &&
           mesh.substr(mesh.size() - suffix.size()) == suffix;
}

const Renderer* shownRenderer(const GameObject& o) {
    const Renderer* r = o.getComponent<Renderer>();
    return r && r->enabled() && o.activeInHierarchy() && !r->mesh.empty() ? r : nullptr;
}

// The wheels among `root`'s children and grandchildren (a level hangs them on the vehicle, the
// showroom on its axles).
void findWheels(const GameObject& root, std::vector<const GameObject*>& wheels) {
    for (const GameObject* child : root.children()) {
        if (const Renderer* r = shownRenderer(*child); r && startsWith(r->mesh, "wheel"))
            wheels.push_back(child);
        for (const GameObject* grandchild : child->children())
            if (const Renderer* r = shownRenderer(*grandchild); r && startsWith(r->mesh, "wheel"))
                wheels.push_back(grandchild);
    }
}

// The share of the vehicle's wheels on the ground: all of them for one without physics (a showroom).
float groundedShare(const GameObject& root) {
    const auto* controller = root.getComponent<vehicle::VehicleController>();
    const physics::VehicleBody* body = controller ? controller->body() : nullptr;
    if (!body) return 1.0f;
    return static_cast<float>(body->wheelsInContact()) / static_cast<float>(physics::VehicleBody::wheelCount);
}

}  // namespace

std::vector<ContactShadow> contactShadows(const Engine& engine, float darkness,
                                          const std::function<Bounds(const std::string&)>& boundsOf) {
    std::vector<ContactShadow> shadows;
    for (Component* c : engine.componentsOf(Renderer::classInfo())) {
        const auto* r = static_cast<const Renderer*>(c);
        if (!isBody(r->mesh) || !shownRenderer(r->gameObject())) continue;
        const GameObject& shell = r->gameObject();
        const GameObject* root = &shell;
        std::vector<const GameObject*> wheels;
        findWheels(*root, wheels);
        if (wheels.empty() && shell.parent()) {
            root = shell.parent();
            findWheels(*root, wheels);
        }
        const Bounds body = boundsOf(r->mesh);
        if (body.empty) continue;
        const glm::mat4 world = shell.worldMatrix();
        const Vec3 axisX(world[0]), axisY(world[1]), axisZ(world[2]);
        const float scaleX = glm::length(axisX), scaleY = glm::length(axisY), scaleZ = glm::length(axisZ);
        if (scaleX <= 0.0f || scaleY <= 0.0f || scaleZ <= 0.0f) continue;
        const Vec3 up = axisY / scaleY;
        // The plane of the tyres' feet, where the suspension has them; without wheels the body's floor.
        Vec3 foot = Vec3(world * Vec4(body.centre().x, body.min.y, body.centre().z, 1.0f));
        if (!wheels.empty()) {
            Vec3 sum(0.0f);
            for (const GameObject* w : wheels) {
                const glm::mat4 wm = w->worldMatrix();
                const Bounds b = boundsOf(w->getComponent<Renderer>()->mesh);
                const float radius = b.empty ? 0.0f : (b.max.y - b.min.y) * 0.5f * glm::length(Vec3(wm[1]));
                sum += Vec3(wm[3]) - up * radius;
            }
            foot = sum / static_cast<float>(wheels.size());
        }
        const Vec3 middle = Vec3(world * Vec4(body.centre(), 1.0f));
        ContactShadow s;
        // A little above the ground, against the depth test's fight with it: the tyres' meshes
        // stand a few centimetres into the ground the physics' wheels touch.
        s.centre = middle - up * glm::dot(middle - foot, up) + up * 0.09f;
        // The core under the body, its soft rim out past the tyres.
        s.right = axisX / scaleX;
        s.forward = axisZ / scaleZ;
        s.half = Vec2((body.max.x - body.min.x) * 0.5f * scaleX * 0.9f,
                      (body.max.z - body.min.z) * 0.5f * scaleZ * 0.95f);
        s.soft = std::clamp(s.half.x * 0.6f, 0.2f, 1.2f);
        s.darkness = darkness * groundedShare(*root);
        if (s.darkness > 0.0f) shadows.push_back(s);
    }
    return shadows;
}

std::array<ShadowQuad, 9> shadowQuads(const ContactShadow& shadow) {
    // Three bands each way: the rim, the core, the rim; their texture place runs from the fade's
    // end (0 or 1) to the core's full darkness (0.5) across a rim and stays there over the core.
    const std::array<float, 4> across{-shadow.half.x - shadow.soft, -shadow.half.x, shadow.half.x,
                                      shadow.half.x + shadow.soft};
    const std::array<float, 4> along{-shadow.half.y - shadow.soft, -shadow.half.y, shadow.half.y,
                                     shadow.half.y + shadow.soft};
    constexpr std::array<float, 4> fade{0.0f, 0.5f, 0.5f, 1.0f};
    std::array<ShadowQuad, 9> quads{};
    for (std::size_t j = 0; j < 3; ++j)
        for (std::size_t i = 0; i < 3; ++i) {
            ShadowQuad& q = quads[j * 3 + i];
            const std::array<std::pair<std::size_t, std::size_t>, 4> at{
                {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}};
            for (std::size_t k = 0; k < 4; ++k) {
                const auto [x, z] = at[k];
                q.corners[k] = shadow.centre + shadow.right * across[x] + shadow.forward * along[z];
                q.uv[k] = Vec2(fade[x], fade[z]);
            }
        }
    return quads;
}

}  // namespace rl::app
