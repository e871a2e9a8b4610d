/*
 * Turns a mesh name into mesh data, trying the numbered track names first, then the vehicles, the
 * fixed props and the sky. A helper that does not recognise a name returns nothing and the search
 * goes on; a name nobody claims ends as the fallback box. A track that throws while being built is
 * logged and gives that box at once. Each mesh comes from a builder of its own, so calls here
 * share no builder state.
 */
#include "app/window/mesh_factory.h"

#include "app/window/danger_meshes.h"
#include "app/window/mesh_builder.h"
#include "app/window/prop_meshes.h"
#include "app/window/road_cover.h"
#include "app/window/showroom_meshes.h"
#include "app/window/track_meshes.h"
#include "app/window/vehicle_meshes.h"
#include "content/scenes/level_tracks.h"
#include "platform/engine/base/log.h"

#include <charconv>
#include <exception>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {
namespace {

// The number at the end of `text` after `prefix`, if that is all there is.
std::optional<int> numberAfter(std::string_view text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix || text.size() == prefix.size()) return std::nullopt;
    const std::string_view digits = text.substr(prefix.size());
    int value = 0;
    // Parsing must succeed and use up the text: "wheel2" gives 2, while "wheel2b" and a number too
    // large for an int give nothing. A minus sign is accepted, so callers check the range
    // themselves.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

MeshData fallback() {
    MeshBuilder b;
    addFallbackBox(b);
    MeshData mesh = b.finish();
    // Set after finish(), which returns a mesh with the flag off; it tells the box apart from a
    // real mesh.
    mesh.fallback = true;
    return mesh;
}

MeshData fromBuilder(void (*add)(MeshBuilder&)) {
    MeshBuilder b;
    add(b);
    return b.finish();
}

std::optional<MeshData> trackMesh(std::string_view name) {
    const bool terrain = name.substr(0, 8) == "terrain:";
    const bool road = name.substr(0, 5) == "road:";
    const bool danger = name.substr(0, 7) == "danger:";
    if (!terrain && !road && !danger) return std::nullopt;
    const std::optional<int> level = numberAfter(name, terrain ? "terrain:" : road ? "road:" : "danger:");
    // A bad number leaves the name unclaimed, so it reaches the fallback box without a log line.
    if (!level) return std::nullopt;
    try {
        // Loading and building both sit inside the try, so an exception from either costs one mesh
        // and not the caller.
        const content::TrackData& track = content::levelTrack(*level);
        if (danger) return buildDangerMesh(track);
        if (!terrain) return buildRoadMesh(track);
        // The world is drawn with back faces culled: one face of each skirt is enough. The far
        // land comes down to every eighth grid point (QualitySettings::quarterDetail). The full
        // detail leaves out the land under the road, which hides it.
        const std::vector<std::uint8_t> hidden = cellsUnderRoad(track.terrain, track.roadMesh, 0.75f);
        return buildTerrainMesh(track.terrain, kTerrainChunkCells, SkirtFaces::Outward, kTerrainCoarsestStep,
                                &hidden);
    } catch (const std::exception& e) {
        Log::error("window: no mesh for '" + std::string(name) + "': " + e.what());
        return fallback();
    }
}

std::optional<MeshData> vehicleMesh(std::string_view name) {
    std::string_view stem = name;
    std::string_view part;
    // "vehicle3.body" splits into "vehicle3" and "body". Without a dot, or with nothing after it,
    // the part is empty and the whole vehicle is built.
    if (const auto dot = name.find('.'); dot != std::string_view::npos) {
        stem = name.substr(0, dot);
        part = name.substr(dot + 1);
    }
    // Names count from 1 and the vehicle builders from 0, hence the range check here and the n - 1
    // in each call.
    if (const std::optional<int> n = numberAfter(name, "wheel"); n && *n >= 1 && *n <= kVehicleCount) {
        MeshBuilder b;
        addVehicleWheel(b, *n - 1);
        return b.finish();
    }
    const std::optional<int> n = numberAfter(stem, "vehicle");
    if (!n || *n < 1 || *n > kVehicleCount) return std::nullopt;
    MeshBuilder b;
    if (part.empty()) {
        addWholeVehicle(b, *n - 1);
        return b.finish();
    }
    if (part == "body") {
        addVehicleBody(b, *n - 1);
        return b.finish();
    }
    if (part == "wreck") {
        // Crushed and tipped, every part in the wreck's one material. The body's parts place
        // themselves, so the crush is applied to the finished mesh.
        addVehicleBody(b, *n - 1);
        MeshData mesh = b.finish();
        // The right-hand matrix acts first: squash, then tip by 8 degrees about the object's
        // origin. A point at (0, 2, 0) drops to (0, 1.1, 0) and ends near (-0.15, 1.09, 0).
        const glm::mat4 crush = glm::rotate(glm::mat4(1.0f), glm::radians(8.0f), Vec3(0, 0, 1)) *
                                glm::scale(glm::mat4(1.0f), Vec3(1.04f, 0.55f, 0.96f));
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(crush)));
        // Emptied first, as add() only grows a box and would keep the uncrushed height.
        mesh.bounds = Bounds{};
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            MeshVertex& v = mesh.vertices[i];
            v.position = Vec3(crush * glm::vec4(v.position, 1.0f));
            v.normal = glm::normalize(normals * v.normal);
            v.slot = 0.0f;
            // A repeatable grey from the vertex number instead of a random one: the remainder runs
            // from 0 to 10 and the tint from 0.7 to 1.3. Vertex 0 gets 0.7, vertex 1 gets 1.3 and
            // vertex 2 gets 1.24.
            v.tint = Vec3(0.7f + 0.6f * static_cast<float>((i * 7919u) % 11u) / 10.0f);
            mesh.bounds.add(v.position);
        }
        // The parts' own boxes date from before the crush. The whole wreck's box is looser but
        // surely holds each part, so culling by it cannot drop a visible one.
        for (MeshPart& each : mesh.parts) each.bounds = mesh.bounds;
        return mesh;
    }
    return std::nullopt;
}

}  // namespace

MeshData buildNamedMesh(std::string_view name) {
    // Moved out of the optional, since returning *mesh directly would copy the vertex and index
    // lists.
    if (auto mesh = trackMesh(name)) return std::move(*mesh);
    if (auto mesh = vehicleMesh(name)) return std::move(*mesh);
    struct Named {
        std::string_view name;
        void (*add)(MeshBuilder&);
    };
    static constexpr Named props[] = {
        {"coin", addCoin},
        {"star", addStar},
        {"magnet", addMagnet},
        {"fuelcan", addFuelCan},
        {"gate", addGate},
        {"marker", addMarker},
        {"finish", addFinishArch},
        {"showroom_floor", addShowroomFloor},
        {"showroom_backdrop", addShowroomBackdrop},
    };
    // Names must match exactly; a new prop needs only a row in the table above.
    for (const Named& p : props)
        if (p.name == name) return fromBuilder(p.add);
    if (name == "sky") {
        MeshData sky = fromBuilder(addSky);
        sky.unlit = true;
        sky.background = true;
        return sky;
    }
    return fallback();
}

}  // namespace rl::app
