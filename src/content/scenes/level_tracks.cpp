/*
 * Turns level data into a finished track once per process and derives two scene templates from it.
 * levelTrack is the single source: it fills a slot per level from the disk cache or by building,
 * and later calls return that slot. The prefab from trackPrefab asks for the track when it is
 * instantiated and creates the terrain, road, gameplay nodes, verges and danger markers under one
 * root. overviewFlight reads the same track for its camera keys, so both work from identical data.
 */
#include "content/scenes/level_tracks.h"

#include "content/scenes/level_load_check.h"

#include "content/track/track_cache.h"

#include "content/track/track_builder.h"
#include "game/level/stars_catchingf.h"
#include "game/level/stars_rotation.h"
#include "game/state/game_rules.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/media/particle_effect.h"
#include "platform/engine/media/renderer.h"
#include "platform/physics/scene/shape_collider.h"

#include <array>
#include <memory>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::content {
namespace {

// A look per pickup tag; the window draws the mesh named after the tag.
void dressVolume(GameObject& o, const Volume& v) {
    // Volumes with other tags get no renderer here and stay invisible.
    if (v.tag != tag::coin && v.tag != tag::star && v.tag != tag::magnet && v.tag != tag::refuel) return;
    auto& renderer = o.addComponent<Renderer>();
    if (v.tag == tag::coin) {
        renderer.mesh = "coin";
        renderer.materials = {material("coin", {1.0f, 0.8f, 0.1f, 1.0f})};
        o.addComponent<StarsRotation>().speedRot = 180.0f;
        // Coins alone get this component; the other pickups just spin.
        auto& magnet = o.addComponent<StarsCatchingf>();
        magnet.speedcoins = 25.0f;
        magnet.distanceCoins = 18;
    } else if (v.tag == tag::star) {
        renderer.mesh = "star";
        renderer.materials = {material("star", {1.0f, 0.95f, 0.3f, 1.0f})};
        o.addComponent<StarsRotation>().speedRot = 120.0f;
    } else if (v.tag == tag::magnet) {
        renderer.mesh = "magnet";
        renderer.materials = {material("magnet", {0.9f, 0.15f, 0.15f, 1.0f})};
        o.addComponent<StarsRotation>().speedRot = 120.0f;
    } else if (v.tag == tag::refuel) {
        renderer.mesh = "fuelcan";
        renderer.materials = {material("fuelcan", {0.85f, 0.1f, 0.05f, 1.0f})};
        o.addComponent<StarsRotation>().speedRot = 90.0f;
    }
}

GameObject& buildTrack(Engine& engine, int levelIndex) {
    const TrackData& track = levelTrack(levelIndex);
    GameObject& root = engine.createObject("Track" + std::to_string(levelIndex + 1));
    root.setTag("Track");

    auto& terrain = engine.createObject("Terrain", &root);
    {
        const Heightfield& h = track.terrain;
        auto& r = terrain.addComponent<Renderer>();
        // Mesh names carry the zero-based index, unlike the object name: level 0 is "Track1" with
        // "terrain:0" and "road:0".
        r.mesh = "terrain:" + std::to_string(levelIndex);
        r.materials = {material("rock", {0.42f, 0.40f, 0.36f, 1.0f})};
        // The origin is two-dimensional and its y is the world z: (-100, -50) places the terrain
        // at (-100, 0, -50). Heights are not offset, as y stays 0.
        terrain.setPosition({h.origin.x, 0.0f, h.origin.y});
        terrain.addComponent<physics::ShapeCollider>(
            physics::Shape::heightfield(h.heights, h.countX, h.countZ, h.cellSize));
    }
    auto& road = engine.createObject("Road", &root);
    {
        auto& r = road.addComponent<Renderer>();
        r.mesh = "road:" + std::to_string(levelIndex);
        r.materials = {material("gravel", {0.55f, 0.5f, 0.42f, 1.0f})};
        // The road object is never moved, so its vertices must already be in track coordinates;
        // the terrain, by contrast, is placed by its origin.
        road.addComponent<physics::ShapeCollider>(
            physics::Shape::triangleMesh(track.roadMesh.vertices, track.roadMesh.indices));
    }

    // The gameplay objects, in the order the track lays them out.
    std::vector<GameObject*> made(track.nodes.size(), nullptr);
    // A node's parent must come earlier in the list, because made[] is filled as the loop advances
    // and a later entry would still be null. A negative parent hangs the node directly under the
    // track root. For example, node 5 with parent 3 is attached to made[3], and its position and
    // rotation are then relative to that object.
    for (std::size_t i = 0; i < track.nodes.size(); ++i) {
        const TrackNode& node = track.nodes[i];
        GameObject* parent = node.parent >= 0 ? made[static_cast<std::size_t>(node.parent)] : &root;
        GameObject& o = engine.createObject(node.name, parent);
        o.setLocalPosition(node.local.position);
        o.setLocalRotation(node.local.rotation);
        made[i] = &o;
        switch (node.kind) {
            case NodeKind::Gate: {
                auto& r = o.addComponent<Renderer>();
                r.mesh = "gate";
                r.materials = {material("gate", {0.9f, 0.9f, 0.9f, 1.0f})};
                break;
            }
            case NodeKind::Marker: {
                auto& r = o.addComponent<Renderer>();
                r.mesh = "marker";
                r.materials = {material("red", {0.9f, 0.1f, 0.1f, 1.0f})};
                break;
            }
            case NodeKind::Volume:
            case NodeKind::Pickup: {
                // The checked access makes a bad volume index throw; a negative one becomes a huge
                // unsigned value and throws as well.
                const Volume& v = track.volumes.at(static_cast<std::size_t>(node.volume));
                o.setTag(v.tag);
                o.addComponent<physics::ShapeCollider>(physics::Shape::box(v.halfExtents), true);
                // Plain volumes keep tag and collider but no pickup look, even if they carry a
                // pickup's tag.
                if (node.kind == NodeKind::Pickup) dressVolume(o, v);
                if (v.tag == tag::finish) {
                    auto& r = o.addComponent<Renderer>();
                    r.mesh = "finish";
                    r.materials = {material("finish", {1.0f, 1.0f, 1.0f, 1.0f})};
                }
                break;
            }
            // Only the named object with its position and rotation is needed, so no component is
            // added.
            case NodeKind::FinishCameraPoint:
                break;
            case NodeKind::FinishEffect: {
                auto& fx = o.addComponent<ParticleEffect>();
                fx.effect = "fireworks";
                fx.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
                o.setActive(false);  // shown when the vehicle crosses the line
                break;
            }
        }
    }

    // After the level's own volumes, so that they keep their places in the object order.
    auto& verges = engine.createObject("Verges", &root);
    for (const Volume& v : track.verges) {
        // The number comes from the volume's group, not its place in the list, so volumes of one
        // group share a name: group 0 gives "Verge1Respawn" each time.
        GameObject& o = engine.createObject("Verge" + std::to_string(v.group + 1) + "Respawn", &verges);
        o.setLocalPosition(v.centre);
        o.setLocalRotation(v.rotation);
        o.setTag(v.tag);
        o.addComponent<physics::ShapeCollider>(physics::Shape::box(v.halfExtents), true);
    }
    // The posts, rails and signs at the deep edges, one mesh in world coordinates.
    auto& danger = engine.createObject("DangerMarkers", &root);
    {
        auto& r = danger.addComponent<Renderer>();
        r.mesh = "danger:" + std::to_string(levelIndex);
        r.materials = {material("paint", {0.92f, 0.92f, 0.9f, 1.0f}),
                       material("warning red", {0.85f, 0.08f, 0.06f, 1.0f}),
                       material("steel", {0.35f, 0.36f, 0.38f, 1.0f}),
                       material("sign yellow", {0.98f, 0.78f, 0.1f, 1.0f})};
    }
    return root;
}

}  // namespace

// The returned reference stays valid for the rest of the process, because a filled slot is never
// replaced or cleared. Nothing locks the slots, so calls must not overlap on different threads. A
// bad index throws std::out_of_range, which is distinct from the LevelLoadError for unreadable
// data.
const TrackData& levelTrack(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= game::LevelCount)
        throw std::out_of_range("no level " + std::to_string(levelIndex));
    static std::array<std::unique_ptr<TrackData>, game::LevelCount> tracks;
    auto& slot = tracks[static_cast<std::size_t>(levelIndex)];
    if (!slot) {
        std::string error;
        auto data = loadLevelData(levelIndex, error);
        // Thrown before the slot is filled, so the next call for this level tries the load again.
        if (!data) throw LevelLoadError("level " + std::to_string(levelIndex) + ": " + error);
        // From the disk when this program built it before; else built, and kept for next time.
        const std::filesystem::path folder = trackCacheFolder();
        // The key is computed from the level data, which is why that data is loaded even when the
        // finished track then comes from disk.
        const std::string key = folder.empty() ? std::string() : trackCacheKey(*data);
        // An empty folder gives an empty path, which switches off both reading and writing the
        // cache below.
        const std::filesystem::path file = folder.empty() ? folder : trackCacheFile(folder, levelIndex, key);
        if (!file.empty()) {
            if (auto cached = readCachedTrack(file, key))
                slot = std::make_unique<TrackData>(std::move(*cached));
        }
        if (!slot) {
            // This one-argument buildTrack computes the TrackData; the two-argument function above
            // creates scene objects from it.
            slot = std::make_unique<TrackData>(buildTrack(*data));
            if (!file.empty()) writeCachedTrack(file, key, *slot);
        }
    }
    return *slot;
}

Prefab trackPrefab(int levelIndex) {
    // Only the index is captured, by value, so making the prefab loads nothing; the track is
    // fetched when the function runs.
    return Prefab{"Track" + std::to_string(levelIndex + 1),
                  [levelIndex](Engine& engine) -> GameObject& { return buildTrack(engine, levelIndex); }};
}

AnimatorController overviewFlight(int levelIndex) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Overview" + std::to_string(levelIndex + 1);
    clip->endEvent = "showGamePlay";
    // Unlike trackPrefab, this needs the track at once, so a load error is thrown from here.
    const TrackData& track = levelTrack(levelIndex);
    clip->duration = track.overviewSeconds;
    for (const CameraKey& key : track.overview) {
        // The look-at point must differ from the position, or there is no direction to normalize,
        // and must not lie straight above or below it, where the up vector fixes no roll. A key at
        // (0, 10, 0) looking at (0, 10, 5) gives forward (0, 0, 1), which in the left-handed
        // convention is the identity rotation.
        const Vec3 forward = glm::normalize(key.lookAt - key.position);
        clip->keys.push_back(AnimationKey{key.time, key.position, glm::quatLookAtLH(forward, Vec3(0, 1, 0))});
    }
    return AnimatorController{clip->name, clip};
}

}  // namespace rl::content
