// The built-in driver taken off the road on purpose at points spread over every level: a fall over
// an ordinary edge costs a life (a "respawnplane" zone), and only the deep edges, which the track
// marks with posts, a rail and a warning sign, end the run ("camleave").

#include "drive_harness.h"

#include "content/track/danger_markers.h"
#include "content/track/road_query.h"
#include "content/track/verge_zones.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rl::content::drive {
namespace {

enum class Outcome { Respawn, Fatal, NoFall };

struct Exit {
    float distance = 0.0f;  // where the driver turned off
    int side = 1;
    Outcome outcome = Outcome::NoFall;
    float leftAt = -1.0f;          // metres along the road where it went over the edge; -1 never
    Vec3 leftFrom{0.0f};           // the vehicle then
    Vec3 where{0.0f};              // the vehicle when it entered the zone, or at the end
    float below = 0.0f;            // metres below the road it left, at the end
    double seconds = 0.0;          // from the turn to the end
    bool droppedNearRoad = false;  // a few metres below the road while still close to its edge
};

constexpr float approach = 40.0f;  // metres the driver runs up on the road before it turns off
constexpr double offRoadSeconds = 8.0;
constexpr float nearEdge = 20.0f;  // metres out from the road edge in which a drop is a fall

// The road sample nearest to a point, seen from above, searched around a distance.
const RoadSample& nearestSample(const TrackData& track, const Vec3& p, float around) {
    const RoadSample* best = &track.road.front();
    float bestSq = 1e30f;
    for (std::size_t i = sampleIndexAt(track.road, around - 150.0f);
         i < track.road.size() && track.road[i].distance <= around + 150.0f; ++i) {
        const glm::vec2 d(track.road[i].position.x - p.x, track.road[i].position.z - p.z);
        if (glm::dot(d, d) < bestSq) {
            bestSq = glm::dot(d, d);
            best = &track.road[i];
        }
    }
    return *best;
}

// The driver brings the vehicle up to speed on the road to `distance`, then holds the gas and
// steers off to `side` until it lands in a zone, drives away over the land, or the time is up.
Exit driveOff(DriveHarness& run, float distance, int side) {
    const TrackData& track = run.track();
    const RoadFrame start = roadFrameAt(track.road, distance - approach);
    run.vehicle().teleport(start.position + Vec3(0.0f, 1.0f, 0.0f), yawFacing(start.forward));
    run.vehicle().canControl = true;
    run.vehicle().startEngineInstant();
    // A driver of its own for each run: one that drove before keeps its notion of progress.
    vehicle::AutopilotPath path;
    path.roadWidth = track.road.front().width;
    for (const RoadSample& s : track.road) {
        path.points.push_back(s.position);
        path.roadWidth = std::min(path.roadWidth, s.width);
    }
    vehicle::Autopilot driver(run.engine(), std::move(path));
    run.runUntil(
        [&] {
            driver.drive(run.controls());
            return driver.progress() >= distance;
        },
        20.0, false);
    driver.release(run.controls());
    run.recorder().entries.clear();
    vehicle::TouchControls& c = run.controls();
    c.gasButton->pressed = true;
    Exit exit{distance, side};
    const double turnedAt = run.engine().time().time;
    run.runUntil(
        [&] {
            const Vec3 p = run.vehicle().gameObject().position();
            const RoadSample& s = nearestSample(track, p, distance);
            const RoadFrame f = roadFrameAt(track.road, s.distance);
            // Turned off the road until heading out at about 40 degrees, then straight on.
            const Vec3 heading = run.vehicle().gameObject().rotation() * Vec3(0.0f, 0.0f, 1.0f);
            const Vec3 out = f.left * static_cast<float>(side);
            const bool turned = glm::dot(glm::normalize(Vec3(heading.x, 0.0f, heading.z)), out) > 0.64f;
            (side > 0 ? c.leftButton : c.rightButton)->pressed = !turned;
            const float across = glm::length(glm::vec2(p.x - s.position.x, p.z - s.position.z));
            if (exit.leftAt < 0.0f && across > 0.5f * s.width) {
                exit.leftAt = s.distance;
                exit.leftFrom = p;
            }
            if (across < 0.5f * s.width + nearEdge && s.position.y - p.y > verge::fallDepth + 1.5f)
                exit.droppedNearRoad = true;
            if (across > 0.5f * s.width + verge::reach) return true;  // drove away over the land
            for (const Entry& e : run.recorder().entries)
                if (e.tag == "respawnplane" || e.tag == "camleave") {
                    exit.outcome = e.tag == "camleave" ? Outcome::Fatal : Outcome::Respawn;
                    return true;
                }
            return false;
        },
        offRoadSeconds, false);
    c.gasButton->pressed = false;
    c.leftButton->pressed = false;
    c.rightButton->pressed = false;
    exit.where = run.vehicle().gameObject().position();
    exit.seconds = run.engine().time().time - turnedAt;
    exit.below =
        roadFrameAt(track.road, exit.leftAt < 0.0f ? distance : exit.leftAt).position.y - exit.where.y;
    return exit;
}

// The nearest danger post, horizontally, in metres.
float toNearestPost(const std::vector<DangerMarker>& markers, const Vec3& p) {
    float best = 1e9f;
    for (const DangerMarker& m : markers)
        if (m.kind == DangerMarkerKind::Post)
            best = std::min(best, glm::length(glm::vec2(m.position.x - p.x, m.position.z - p.z)));
    return best;
}

std::string describe(const Exit& e) {
    std::ostringstream out;
    out << "off to the " << (e.side > 0 ? "left" : "right") << " from " << e.distance
        << " m, over the edge at " << e.leftAt << " m: "
        << (e.outcome == Outcome::Respawn ? "respawn"
            : e.outcome == Outcome::Fatal ? "fatal"
                                          : "no zone")
        << " at (" << e.where.x << ", " << e.where.y << ", " << e.where.z << "), " << e.below
        << " m below the road, " << e.seconds << " s after turning";
    return out.str();
}

class OffRoad : public ::testing::TestWithParam<int> {};

// Turned off at points spread along the road, alternately to each side: a vehicle that goes over an
// ordinary edge and falls lands in a respawn zone; one that stays up on the land beside the road
// (level ground or a bank) is caught by nothing and can drive back. Only over a deep edge, marked by
// its posts, is the fall fatal.
TEST_P(OffRoad, OrdinaryEdgesRespawnAndOnlyMarkedEdgesAreFatal) {
    DriveHarness run(GetParam());
    const TrackData& track = run.track();
    const std::vector<DangerMarker> markers = dangerMarkers(track);
    constexpr int samples = 16;
    const float from = track.startLineDistance + approach + 10.0f;
    const float to = track.finishDistance - 10.0f;
    int falls = 0, respawns = 0;
    for (int k = 0; k < samples; ++k) {
        const float at = from + (to - from) * (static_cast<float>(k) + 0.5f) / samples;
        const Exit e = driveOff(run, at, k % 2 == 0 ? 1 : -1);
        SCOPED_TRACE(describe(e));
        ASSERT_GE(e.leftAt, 0.0f) << "never left the road";
        if (e.outcome == Outcome::Fatal) {
            EXPECT_LT(toNearestPost(markers, e.leftFrom), 10.0f) << "a fatal fall where nothing warns of it";
        } else if (e.outcome == Outcome::NoFall) {
            EXPECT_FALSE(e.droppedNearRoad) << "fell off the edge with no zone to catch it";
        }
        falls += e.outcome != Outcome::NoFall;
        respawns += e.outcome == Outcome::Respawn;
    }
    EXPECT_GT(2 * respawns, falls) << "most falls should cost a life, not the run";
    RecordProperty("falls", std::to_string(falls));
    RecordProperty("respawns", std::to_string(respawns));

    // Over each deep edge the fall is fatal: turned off early enough to go over it.
    for (const Hazard& h : track.hazards) {
        if (h.kind != HazardKind::DeepEdge) continue;
        Exit e;
        for (float lead = 0.0f; lead <= 80.0f; lead += 5.0f) {
            e = driveOff(run, h.distance - 0.5f * h.length - lead, h.side);
            if (e.leftAt <= h.distance + 0.5f * h.length - 4.0f) break;
        }
        SCOPED_TRACE(describe(e));
        ASSERT_LE(std::fabs(e.leftAt - h.distance), 0.5f * h.length + danger::beyondEnds)
            << "never went over the deep edge";
        EXPECT_EQ(e.outcome, Outcome::Fatal);
        EXPECT_LT(toNearestPost(markers, e.leftFrom), 8.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, OffRoad, ::testing::Range(0, 20));

}  // namespace
}  // namespace rl::content::drive
