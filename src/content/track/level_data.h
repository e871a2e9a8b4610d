#pragma once
// The level files under assets/levels: the parameters that shape one of the twenty tracks.

#include "game/state/game_rules.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rl::content {

inline constexpr int levelDataFormatVersion = 1;
inline constexpr int levelCount = game::LevelCount;

struct LevelData {
    int formatVersion = levelDataFormatVersion;
    int index = 0;                 // 0..19
    std::uint64_t seed = 0;        // everything random about the level comes from it
    int roadLength = 500;          // metres from the start line to the finish line (300..8000)
    double roadWidth = 10.0;       // metres (6..16)
    double maxSlopeDegrees = 6.0;  // steepest climb or descent of the road (0..20)
    double curviness = 0.5;        // 0 straight-ish .. 1 always turning
    double minTurnRadius = 40.0;   // metres, tightest bend (25..200)
    double mountainHeight = 60.0;  // metres from valley to ridge (0..400)
    int checkpoints = 2;           // gates between start and finish (2..30)
    int coinRows = 4;              // rows of coins (2..80)
    int coinsPerRow = 5;           // coins in a row (1..12)
    int stars = 2;                 // extra lives (2..20)
    int magnets = 2;               // (2..20)
    int fuelCans = 2;              // (2..40)
    int drops = 2;                 // pits beside the road with a respawn zone (2..20)
    double dropDepth = 12.0;       // metres from the road down to a pit floor (8..60)
    int deepEdges = 1;             // fatal cliffs beside the road (1..12)
    double edgeDepth = 40.0;       // metres from the road down to a cliff bottom (20..150)
    double overviewSeconds = 6.0;  // duration of the overview flight (6..15)

    bool operator==(const LevelData&) const = default;
};

// Strict: an unknown, missing, duplicate or mistyped key, a value out of its range or a wrong format
// version is an error whose message names the key. Never throws.
std::optional<LevelData> parseLevelData(std::string_view json, std::string& error);

// The checks of parseLevelData on values already in a struct; empty when the data is fine.
std::string validateLevelData(const LevelData& data);

// The canonical file text (two-space indent, keys in declaration order, final newline).
std::string levelDataToJson(const LevelData& data);

// assets/levels/level_NN.json of the assets folder.
std::filesystem::path levelDataPath(int index);

// Reads and parses a level's file; also an error when the file's index is not the one asked for.
std::optional<LevelData> loadLevelData(int index, std::string& error);

}  // namespace rl::content
