/*
 * Runs the stages that turn level data into a track, each feeding the next: path, land, hazards,
 * road, terrain, start pose, objects, verges and overview flight. The road is sampled twice, first
 * to place the hazards and then again with level stretches beside them. The stages share one
 * TrackData that fills up as they run, so moving a call can hand a later stage an empty field.
 * Random stages draw from seeds mixed from the level seed and their own stream number.
 */
#include "content/track/track_builder.h"

#include <algorithm>

#include "content/track/hazard_planner.h"
#include "content/track/mountain_noise.h"
#include "content/track/road_builder.h"
#include "content/track/road_query.h"
#include "content/track/star_brackets.h"
#include "content/track/track_objects.h"
#include "content/track/track_random.h"
#include "content/track/track_rules.h"
#include "content/track/verge_zones.h"

namespace rl::content {
namespace {

// Streams of the level seed, one per stage.
enum Stream : std::uint64_t { layoutStream = 1, landStream, hazardStream, objectStream };

// Works on its own copy, so the caller's data stays as it was. Low values are raised as well as
// high ones cut: a road length of 100 becomes 300, and zero checkpoints become 2.
LevelData clampToRanges(LevelData d) {
    d.index = std::clamp(d.index, 0, levelCount - 1);
    d.roadLength = std::clamp(d.roadLength, 300, 8000);
    d.roadWidth = std::clamp(d.roadWidth, 6.0, 16.0);
    d.maxSlopeDegrees = std::clamp(d.maxSlopeDegrees, 0.0, 20.0);
    d.curviness = std::clamp(d.curviness, 0.0, 1.0);
    d.minTurnRadius = std::clamp(d.minTurnRadius, 25.0, 200.0);
    d.mountainHeight = std::clamp(d.mountainHeight, 0.0, 400.0);
    d.checkpoints = std::clamp(d.checkpoints, 2, 30);
    d.coinRows = std::clamp(d.coinRows, 2, 80);
    d.coinsPerRow = std::clamp(d.coinsPerRow, 1, 12);
    d.stars = std::clamp(d.stars, 2, 20);
    d.magnets = std::clamp(d.magnets, 2, 20);
    d.fuelCans = std::clamp(d.fuelCans, 2, 40);
    d.drops = std::clamp(d.drops, 2, 20);
    d.dropDepth = std::clamp(d.dropDepth, 8.0, 60.0);
    d.deepEdges = std::clamp(d.deepEdges, 1, 12);
    d.edgeDepth = std::clamp(d.edgeDepth, 20.0, 150.0);
    d.overviewSeconds = std::clamp(d.overviewSeconds, 6.0, 15.0);
    return d;
}

}  // namespace

TrackData buildTrack(const LevelData& input, const TrackSettings& settings) {
    const LevelData level = clampToRanges(input);
    TrackData track;
    track.levelIndex = level.index;
    const float roadLength = static_cast<float>(level.roadLength);
    const float spacing = settings.layout.spacing;

    // Distances count from the start of the path, not from the start line, so the path must also
    // cover the stretch before the line and the run-out after the finish.
    const float planned = rules::startLineDistance + roadLength + rules::finishRunout + 2.0f * spacing;
    const RoadLayout layout =
        layoutRoad(planned, static_cast<float>(level.minTurnRadius), static_cast<float>(level.curviness),
                   TrackRandom::mix(level.seed, layoutStream), settings.layout);
    track.layoutAttempts = layout.attempts;

    const MountainNoise land(TrackRandom::mix(level.seed, landStream),
                             static_cast<float>(level.mountainHeight));
    ProfileSettings profile;
    profile.maxSlopeDegrees = static_cast<float>(level.maxSlopeDegrees);
    // The flat ends overlap the driven part at the start, by 8 m past the line, and begin 10 m
    // after the finish.
    profile.flatUntil = rules::startLineDistance + 8.0f;
    profile.flatFrom = rules::startLineDistance + roadLength + 10.0f;
    const float width = static_cast<float>(level.roadWidth);
    track.startLineDistance = rules::startLineDistance;
    track.finishDistance = rules::startLineDistance + roadLength;

    // Hazards are placed on the path; the road is then level beside each one, so that a vehicle
    // running off anywhere along a pit drops into it rather than flying down the hill past its end.
    // Distances are measured from above, so levelling moves nothing.
    TrackRandom hazardRng(TrackRandom::mix(level.seed, hazardStream));
    track.hazards = planHazards(buildRoadSamples(layout.points, spacing, width, land, profile), level,
                                checkpointDistances(level, track.startLineDistance, track.finishDistance),
                                track.startLineDistance, track.finishDistance, hazardRng);
    // Each stretch goes 5 m past both ends of its hazard: one 40 m long at distance 500 levels the
    // road from 475 to 525.
    for (const Hazard& h : track.hazards)
        profile.levelStretches.emplace_back(h.distance - 0.5f * h.length - 5.0f,
                                            h.distance + 0.5f * h.length + 5.0f);
    track.road = buildRoadSamples(layout.points, spacing, width, land, profile);
    // The floors must be set between these two calls: they are worked out from the final road, and
    // buildTerrain locks the pit vertices at them.
    setHazardFloors(track.road, level, track.hazards);
    track.terrain = buildTerrain(track.road, track.hazards, land, settings.terrain);
    track.roadMesh = buildRoadMesh(track.road);

    const RoadFrame startFrame = roadFrameAt(track.road, rules::startPoseDistance);
    track.startPose.position = startFrame.position + glm::vec3(0.0f, settings.startHeight, 0.0f);
    track.startPose.rotation = yawFacing(startFrame.forward);

    const RunEstimate run(track.road, rules::startPoseDistance, track.finishDistance, settings.drive);
    // A generator of its own, so a change in how many numbers the hazards draw does not shift the
    // draws for the objects.
    TrackRandom objectRng(TrackRandom::mix(level.seed, objectStream));
    placeTrackObjects(track, level, run, settings.fuel, objectRng);
    track.verges = buildVergeZones(track, settings.terrain.shoulder);

    track.overviewSeconds = static_cast<float>(level.overviewSeconds);
    track.overview = planOverview(track.road, track.terrain, 0.0f, track.finishDistance,
                                  track.overviewSeconds, settings.overview);
    track.threeStarSeconds = threeStarSeconds(level.index);
    return track;
}

}  // namespace rl::content
