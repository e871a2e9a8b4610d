/*
 * Drives levels in a DriveHarness and judges the result from the entries its recorder collects as
 * the vehicle runs into tagged volumes. One group lets the autopilot drive to Finish and checks
 * gates, cans, time, fuel and landings; another compares two runs of one level entry by entry; the
 * last teleports the vehicle to hazards and expects the matching fatal zone. Where the vehicle
 * drives, the engine is started before runUntil, and after a teleport the wait begins with the
 * entries cleared.
 */
#include "drive_harness.h"

#include "content/track/road_query.h"
#include "platform/physics/vehicle_body.h"

#include <gtest/gtest.h>

#include <sstream>

namespace rl::content::drive {
namespace {

std::string describe(DriveHarness& run) {
    std::ostringstream out;
    const Vec3 p = run.vehicle().gameObject().position();
    out << "at " << run.clock() << " s: " << run.autopilot().progress() << " m along the road (finish at "
        << run.track().finishDistance << "), speed " << run.vehicle().speed() << " m/s, fuel "
        << run.vehicle().fuel() << ", at (" << p.x << ", " << p.y << ", " << p.z << "); entered:\n";
    for (const Entry& e : run.recorder().entries)
        if (e.tag != "coin")
            out << "  " << e.seconds << " s " << e.tag << " " << e.volume << ", fuel " << e.fuel << "\n";
    return out.str();
}

int count(const TrackData& track, const std::string& tag) {
    int n = 0;
    for (const Volume& v : track.volumes) n += v.tag == tag;
    return n;
}

// The level clock at the finish (the engine button starts it), or a negative number.
double finishTime(const std::vector<Entry>& entries) {
    for (const Entry& e : entries)
        if (e.tag == "Finish") return e.seconds;
    return -1.0;
}

// Watches the wheels for landings: one that is followed, within 0.4 s, by all four wheels in the
// air again for a tenth of a second is a bounce (the suspension threw the vehicle back up).
struct LandingWatch {
    // The large start value keeps air time before the first landing from counting as a bounce.
    double airborne = 0.0, sinceLanding = 1e9, relaunch = 0.0;
    int landings = 0, bounces = 0;
    bool counted = false;
    // Takes the wheel contacts of one frame. For example, 0.3 s in the air and then three wheels
    // down is a landing; 0.05 s on the ground followed by 0.12 s in the air is one bounce, since
    // the air time passes 0.1 s while sinceLanding is still well under 0.4 s.
    void step(int wheelsOnGround, double dt) {
        sinceLanding += dt;
        if (wheelsOnGround == 0) {
            airborne += dt;
            if (sinceLanding < 0.4) {
                relaunch += dt;
                if (relaunch >= 0.1 && !counted) {
                    ++bounces;
                    counted = true;
                }
            }
            return;
        }
        // Less than 0.25 s in the air is too short to count, and a touch by one or two wheels
        // clears airborne without counting as a landing.
        if (airborne >= 0.25 && wheelsOnGround >= 3) {
            ++landings;
            sinceLanding = 0.0;
            counted = false;
        }
        airborne = 0.0;
        relaunch = 0.0;
    }
};

class LevelDrive : public ::testing::TestWithParam<int> {};

// The weakest vehicle under the built-in driver passes every gate in order and finishes in three-star
// time without falling, picking up every fuel can on the way, never with an empty tank.
TEST_P(LevelDrive, FinishesInThreeStarTime) {
    DriveHarness run(GetParam());
    run.startEngine();
    const double bracket = run.track().threeStarSeconds;
    LandingWatch landings;
    // The limit lies 30 s past the bracket, so a slightly slow run still reaches Finish and fails
    // on its time below. The predicate also feeds the landing watch one frame's time per call.
    ASSERT_TRUE(run.runUntil(
        [&] {
            if (const auto* body = run.vehicle().body())
                landings.step(body->wheelsInContact(), DriveHarness::frameSeconds);
            return run.recorder().entered("Finish");
        },
        bracket + 30.0))
        << describe(run);
    const std::vector<Entry>& entries = run.recorder().entries;
    int gates = 0, cans = 0;
    for (const Entry& e : entries) {
        if (e.tag == "checkpoint") {
            // Gates are numbered from 1 in the order met, so the first entry must be
            // Checkpoint1Trigger; a gate entered twice breaks the match. A missed last gate shows
            // up in the total after the loop.
            ++gates;
            EXPECT_EQ(e.volume, "Checkpoint" + std::to_string(gates) + "Trigger") << "out of order\n"
                                                                                  << describe(run);
        }
        cans += e.tag == "refuel";
        EXPECT_NE(e.tag, "respawnplane") << describe(run);
        EXPECT_NE(e.tag, "camleave") << describe(run);
    }
    EXPECT_EQ(gates, count(run.track(), "checkpoint")) << describe(run);
    EXPECT_EQ(cans, count(run.track(), "refuel")) << describe(run);
    EXPECT_LE(finishTime(entries), bracket) << describe(run);
    EXPECT_GT(run.recorder().lowestFuel, 0.0f) << describe(run);
    // Landings from the jumps settle on the suspension.
    EXPECT_EQ(landings.bounces, 0) << "of " << landings.landings << " landings\n" << describe(run);
    RecordProperty("landings", std::to_string(landings.landings));
    RecordProperty("finish_seconds", std::to_string(finishTime(entries)));
    RecordProperty("lowest_fuel", std::to_string(run.recorder().lowestFuel));
}

// The end of Range is exclusive, so this covers levels 0 to 19.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelDrive, ::testing::Range(0, 20));

TEST(LevelDriveRepeat, SameLevelTwiceFinishesOnTheSameFrame) {
    std::vector<std::vector<Entry>> runs;
    for (int i = 0; i < 2; ++i) {
        DriveHarness run(4);
        run.startEngine();
        ASSERT_TRUE(run.runUntil([&] { return run.recorder().entered("Finish"); }, 200.0));
        runs.push_back(run.recorder().entries);
    }
    // Equal lengths are asserted first because the loop indexes both runs.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
        SCOPED_TRACE(runs[0][i].volume);
        EXPECT_EQ(runs[0][i].volume, runs[1][i].volume);
        EXPECT_EQ(runs[0][i].frame, runs[1][i].frame);
        // No tolerance: a repeat run has to reproduce the fuel value itself, not come close to it.
        EXPECT_EQ(runs[0][i].fuel, runs[1][i].fuel);
    }
}

// Dropped above each pit of a level, the vehicle lands in that pit's respawn zone.
TEST(LevelHazards, FallingIntoADropEntersItsRespawnZone) {
    for (int level : {0, 11, 19}) {
        DriveHarness run(level);
        const TrackData& track = run.track();
        for (const Hazard& h : track.hazards) {
            if (h.kind != HazardKind::Drop) continue;
            const Volume& zone = track.volumes.at(static_cast<std::size_t>(h.volume));
            SCOPED_TRACE("level " + std::to_string(level) + " drop at " + std::to_string(h.distance) + " m");
            const RoadFrame f = roadFrameAt(track.road, h.distance);
            // Half the road plus half the pit reaches the pit's middle: with a road 8 m wide, a
            // pit 4 m wide and side 1 that is 6 m to the left, with side -1 6 m to the right.
            Vec3 above =
                f.position + f.left * (static_cast<float>(h.side) * (0.5f * f.width + 0.5f * h.width));
            above.y = f.position.y + 2.0f;
            run.vehicle().teleport(above, yawFacing(f.forward));
            // The run is shared by the level's pits, and an entry left from the one before would
            // end the wait at once.
            run.recorder().entries.clear();
            const bool fell =
                run.runUntil([&] { return run.recorder().entered("respawnplane"); }, 8.0, false);
            ASSERT_TRUE(fell) << describe(run);
            const Entry& e = run.recorder().entries.back();
            EXPECT_EQ(e.tag, "respawnplane");
            // The group counts from 0 and the names from 1: group 0 expects Drop1Respawn.
            EXPECT_EQ(e.volume, "Drop" + std::to_string(zone.group + 1) + "Respawn") << "not this pit's zone";
            EXPECT_FALSE(run.recorder().entered("camleave"));
        }
    }
}

// Driven straight off the road over a deep edge, the vehicle falls into its fatal zone.
TEST(LevelHazards, LeavingTheRoadOverADeepEdgeEntersItsFallZone) {
    for (int level : {0, 11, 19}) {
        DriveHarness run(level);
        const TrackData& track = run.track();
        for (const Hazard& h : track.hazards) {
            if (h.kind != HazardKind::DeepEdge) continue;
            const Volume& zone = track.volumes.at(static_cast<std::size_t>(h.volume));
            SCOPED_TRACE("level " + std::to_string(level) + " edge at " + std::to_string(h.distance) + " m");
            const RoadFrame f = roadFrameAt(track.road, h.distance);
            const Vec3 out = f.left * static_cast<float>(h.side);
            // Starts 1 m above the road's middle, facing sideways across it, so the vehicle has to
            // drive off the edge under its own power.
            run.vehicle().teleport(f.position + Vec3(0.0f, 1.0f, 0.0f), yawFacing(out));
            run.recorder().entries.clear();
            run.vehicle().canControl = true;
            run.vehicle().startEngineInstant();
            run.controls().gasButton->pressed = true;
            const bool fell = run.runUntil([&] { return run.recorder().entered("camleave"); }, 10.0, false);
            // Released as soon as the wait ends, so the next edge's teleport starts without gas.
            run.controls().gasButton->pressed = false;
            ASSERT_TRUE(fell) << describe(run);
            EXPECT_EQ(run.recorder().entries.back().volume, "Edge" + std::to_string(zone.group + 1) + "Fall");
            EXPECT_FALSE(run.recorder().entered("respawnplane"));
        }
    }
}

}  // namespace
}  // namespace rl::content::drive
