/*
 * Builds one mesh from a track's danger markers, appending a post, rail or sign to a shared
 * MeshBuilder for each. A part is closed whenever the hazard number changes from one marker to the
 * next, so the order of the markers decides the parts. Posts and rails are written straight in
 * world coordinates, while a sign is modelled around its own origin and placed by the builder's
 * transform, which has to be reset before the next marker.
 */
#include "app/window/danger_meshes.h"

#include "app/window/mesh_builder.h"
#include "content/track/danger_markers.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rl::app {
namespace {

const Paint kWhite{0, Vec3(1.0f)};
const Paint kRed{1, Vec3(1.0f)};
const Paint kSteel{2, Vec3(1.0f)};
const Paint kYellow{3, Vec3(1.0f)};
const Paint kInk{2, Vec3(0.25f)};

// Red and white bands up the post, the way road posts are painted.
void addPost(MeshBuilder& b, const content::DangerMarker& m) {
    const int bands = 4;
    const float band = content::danger::postHeight / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        const Vec3 from = m.position + Vec3(0.0f, band * static_cast<float>(i), 0.0f);
        b.bar(from, from + Vec3(0.0f, band, 0.0f), 0.09f, i % 2 == 0 ? kWhite : kRed);
    }
    const Vec3 top = m.position + Vec3(0.0f, content::danger::postHeight, 0.0f);
    b.box(top + Vec3(0.0f, 0.04f, 0.0f), Vec3(0.11f, 0.04f, 0.11f), kRed);
}

// A beam in metre-long red and white stripes.
void addRail(MeshBuilder& b, const content::DangerMarker& m) {
    // Rounds to whole stripes, then stretches them to fit: a length of 3.4 gives 3 stripes of
    // about 1.13. The minimum of one keeps a very short rail from dividing by zero.
    const int stripes = std::max(1, static_cast<int>(std::lround(m.length)));
    const float piece = m.length / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        const Vec3 from = m.position + m.forward * (piece * static_cast<float>(i));
        b.bar(from, from + m.forward * piece, 0.07f, i % 2 == 0 ? kRed : kWhite);
    }
}

std::vector<Vec2> triangle(float side, float lift) {
    // Height of an equilateral triangle. `lift` is where its centroid sits, a third of the way up:
    // side 1.3 at lift 2.1 has its tip near 2.85 and its base near 1.72.
    const float h = side * 0.8660254f;
    return {{0.0f, lift + 2.0f * h / 3.0f}, {-0.5f * side, lift - h / 3.0f}, {0.5f * side, lift - h / 3.0f}};
}

// A steel pole with a red-rimmed yellow triangle and a black exclamation mark, face along +z.
void addSign(MeshBuilder& b, const content::DangerMarker& m) {
    // The turn about y that takes local +z onto `forward`: (1, 0, 0) gives a quarter turn.
    const float yaw = std::atan2(m.forward.x, m.forward.z);
    b.setTransform(glm::rotate(glm::translate(glm::mat4(1.0f), m.position), yaw, Vec3(0, 1, 0)));
    const float centre = 2.1f;
    b.bar(Vec3(0.0f), Vec3(0.0f, centre, 0.0f), 0.05f, kSteel);
    // The offset comes after the rotation, so it runs along the sign's own facing; the yellow
    // triangle's larger offset puts it in front of the red one.
    b.setTransform(
        glm::translate(glm::rotate(glm::translate(glm::mat4(1.0f), m.position), yaw, Vec3(0, 1, 0)),
                       Vec3(0.0f, 0.0f, 0.07f)));
    b.extrude(triangle(1.3f, centre), 0.03f, kRed);
    b.setTransform(
        glm::translate(glm::rotate(glm::translate(glm::mat4(1.0f), m.position), yaw, Vec3(0, 1, 0)),
                       Vec3(0.0f, 0.0f, 0.11f)));
    b.extrude(triangle(1.0f, centre), 0.02f, kYellow);
    b.box(Vec3(0.0f, centre + 0.08f, 0.02f), Vec3(0.045f, 0.17f, 0.02f), kInk);
    b.box(Vec3(0.0f, centre - 0.2f, 0.02f), Vec3(0.045f, 0.045f, 0.02f), kInk);
    b.resetTransform();
}

}  // namespace

MeshData buildDangerMesh(const content::TrackData& track) {
    MeshBuilder b;
    int hazard = -1;
    for (const content::DangerMarker& m : content::dangerMarkers(track)) {
        if (m.hazard != hazard && hazard >= 0) b.endPart();
        hazard = m.hazard;
        switch (m.kind) {
            case content::DangerMarkerKind::Post:
                addPost(b, m);
                break;
            case content::DangerMarkerKind::Rail:
                addRail(b, m);
                break;
            case content::DangerMarkerKind::Sign:
                addSign(b, m);
                break;
        }
    }
    return b.finish();
}

}  // namespace rl::app
