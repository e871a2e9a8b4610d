/*
 * Turns level files into checked LevelData and back, driven by one table that gives each key its
 * kind, range and member. Loading runs from loadLevelData through a size-limited read and
 * parseLevelData to parseChecked, which settles the structure, reads the fields and ends with
 * validateLevelData for the limits that span several fields. Writing walks the same table, so
 * table order is also the key order of the output. A failure comes back as an empty optional with
 * the reason in `error`.
 */
#include "content/track/level_data.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/track/asset_paths.h"
#include "content/track/track_rules.h"
#include "platform/engine/base/bounded_file.h"

namespace rl::content {
namespace {

using Json = nlohmann::ordered_json;

enum class FieldKind { Int, Real, Seed };

// The member pointer must match `kind`: intField for Int, realField for Real. Seed sets neither,
// because its member is a 64-bit unsigned value that the code names directly.
struct Field {
    const char* key;
    FieldKind kind;
    double min;
    double max;
    int LevelData::*intField;
    double LevelData::*realField;
};

// A double cannot hold 2^64 - 1 exactly and rounds it up to 2^64, so seeds are not compared with
// this value. Their range follows from the unsigned 64-bit type, and outOfRange spells the limit
// out as text.
constexpr double maxSeed = 18446744073709551615.0;

// Declaration order is file order.
const std::array<Field, 20> fields{{
    {"formatVersion", FieldKind::Int, 1, 1, &LevelData::formatVersion, nullptr},
    {"index", FieldKind::Int, 0, levelCount - 1, &LevelData::index, nullptr},
    {"seed", FieldKind::Seed, 0, maxSeed, nullptr, nullptr},
    {"roadLength", FieldKind::Int, 300, 8000, &LevelData::roadLength, nullptr},
    {"roadWidth", FieldKind::Real, 6, 16, nullptr, &LevelData::roadWidth},
    {"maxSlopeDegrees", FieldKind::Real, 0, 20, nullptr, &LevelData::maxSlopeDegrees},
    {"curviness", FieldKind::Real, 0, 1, nullptr, &LevelData::curviness},
    {"minTurnRadius", FieldKind::Real, 25, 200, nullptr, &LevelData::minTurnRadius},
    {"mountainHeight", FieldKind::Real, 0, 400, nullptr, &LevelData::mountainHeight},
    {"checkpoints", FieldKind::Int, 2, 30, &LevelData::checkpoints, nullptr},
    {"coinRows", FieldKind::Int, 2, 80, &LevelData::coinRows, nullptr},
    {"coinsPerRow", FieldKind::Int, 1, 12, &LevelData::coinsPerRow, nullptr},
    {"stars", FieldKind::Int, 2, 20, &LevelData::stars, nullptr},
    {"magnets", FieldKind::Int, 2, 20, &LevelData::magnets, nullptr},
    {"fuelCans", FieldKind::Int, 2, 40, &LevelData::fuelCans, nullptr},
    {"drops", FieldKind::Int, 2, 20, &LevelData::drops, nullptr},
    {"dropDepth", FieldKind::Real, 8, 60, nullptr, &LevelData::dropDepth},
    {"deepEdges", FieldKind::Int, 1, 12, &LevelData::deepEdges, nullptr},
    {"edgeDepth", FieldKind::Real, 20, 150, nullptr, &LevelData::edgeDepth},
    {"overviewSeconds", FieldKind::Real, 6, 15, nullptr, &LevelData::overviewSeconds},
}};

// Ten significant digits without padding: 0.5 prints as 0.5 and 8000 as 8000, where std::to_string
// would give 0.500000 for the first.
std::string number(double v) {
    std::ostringstream out;
    out.precision(10);
    out << v;
    return out.str();
}

std::string keyName(std::string_view key) { return "\"" + std::string(key) + "\""; }

// For a seed `value` is ignored, so readField can pass 0 there.
std::string outOfRange(const Field& f, double value) {
    if (f.kind == FieldKind::Seed)
        return keyName(f.key) + " must be a whole number from 0 to 18446744073709551615";
    return keyName(f.key) + " is " + number(value) + ", outside " + number(f.min) + " to " + number(f.max);
}

double fieldValue(const LevelData& data, const Field& f) {
    switch (f.kind) {
        case FieldKind::Int:
            return static_cast<double>(data.*(f.intField));
        case FieldKind::Real:
            return data.*(f.realField);
        case FieldKind::Seed:
            return static_cast<double>(data.seed);
    }
    return 0.0;
}

// Reads one field's JSON value into the struct; returns an error or "".
std::string readField(const Field& f, const Json& value, LevelData& data) {
    if (!value.is_number())
        return keyName(f.key) + " must be a number, got " + std::string(value.type_name());
    switch (f.kind) {
        case FieldKind::Seed:
            // The parser marks an integer as unsigned only if it has no minus sign and fits 64
            // bits. This one test therefore refuses negatives, fractions and integers that are too
            // large, which the parser stores as floating point.
            if (!value.is_number_unsigned()) return outOfRange(f, 0);
            data.seed = value.get<std::uint64_t>();
            return {};
        case FieldKind::Int: {
            // Decided by how the number is written, not by its value: 5.0 is refused although it
            // is whole.
            if (value.is_number_float())
                return keyName(f.key) + " must be a whole number, got " + number(value.get<double>());
            // Compared as a double so that the range check comes before the cast to int:
            // 5000000000 is refused as it stands instead of being narrowed first.
            const double v = value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                                        : static_cast<double>(value.get<std::int64_t>());
            // Tested before the range, which would otherwise report a newer file as "outside 1 to
            // 1".
            if (f.intField == &LevelData::formatVersion && v != levelDataFormatVersion)
                return "formatVersion " + number(v) + " is not supported (this game reads " +
                       std::to_string(levelDataFormatVersion) + ")";
            if (!(v >= f.min && v <= f.max)) return outOfRange(f, v);
            data.*(f.intField) = static_cast<int>(v);
            return {};
        }
        case FieldKind::Real: {
            const double v = value.get<double>();
            if (!(v >= f.min && v <= f.max)) return outOfRange(f, v);
            data.*(f.realField) = v;
            return {};
        }
    }
    return {};
}

// The first problem found is the one reported, in this order: syntax, not an object, duplicate
// key, version, unknown key, then missing or bad values in table order, and last the limits that
// combine fields.
std::optional<LevelData> parseChecked(std::string_view text, std::string& error) {
    // Duplicate keys would otherwise be resolved silently, last one wins.
    std::set<std::string> seen;
    std::string duplicate;
    const Json::parser_callback_t noteKeys = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // Keys of the outermost object arrive at depth 1; keys nested deeper are not noted. Only
        // the first repeated key is kept for the message.
        if (depth == 1 && event == Json::parse_event_t::key && parsed.is_string()) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!seen.insert(key).second && duplicate.empty()) duplicate = key;
        }
        // Returning false would make the parser drop the element.
        return true;
    };
    Json root;
    try {
        root = Json::parse(text.begin(), text.end(), noteKeys);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // The library's messages start with a bracketed exception name and number; this cuts
        // through the first "] " to leave the readable part.
        if (const auto pos = what.find("] "); pos != std::string::npos) what.erase(0, pos + 2);
        error = "not valid JSON: " + what;
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "level data must be a JSON object, got " + std::string(root.type_name());
        return std::nullopt;
    }
    if (!duplicate.empty()) {
        error = "duplicate key " + keyName(duplicate);
        return std::nullopt;
    }
    // The version first: a file from a newer game may differ in every other key.
    LevelData data;
    // Relies on formatVersion being the first entry of the table. If the key is absent nothing is
    // reported yet; the loop over the fields below reports it as missing.
    if (const auto it = root.find("formatVersion"); it != root.end()) {
        if (auto e = readField(fields[0], *it, data); !e.empty()) {
            error = e;
            return std::nullopt;
        }
    }
    for (const auto& item : root.items()) {
        bool known = false;
        for (const Field& f : fields) known = known || item.key() == f.key;
        if (!known) {
            error = "unknown key " + keyName(item.key());
            return std::nullopt;
        }
    }
    // With unknown and duplicate keys already refused, finding each table key here means the file
    // holds exactly the table's keys.
    for (const Field& f : fields) {
        const auto it = root.find(f.key);
        if (it == root.end()) {
            error = "missing key " + keyName(f.key);
            return std::nullopt;
        }
        if (auto e = readField(f, *it, data); !e.empty()) {
            error = e;
            return std::nullopt;
        }
    }
    if (auto e = validateLevelData(data); !e.empty()) {
        error = e;
        return std::nullopt;
    }
    return data;
}

}  // namespace

std::string validateLevelData(const LevelData& data) {
    for (const Field& f : fields) {
        // Each 64-bit value is a valid seed, so there is nothing to check.
        if (f.kind == FieldKind::Seed) continue;
        const double v = fieldValue(data, f);
        if (f.intField == &LevelData::formatVersion && v != levelDataFormatVersion)
            return "formatVersion " + number(v) + " is not supported (this game reads " +
                   std::to_string(levelDataFormatVersion) + ")";
        // Written as "not inside" rather than "below or above" because comparisons with NaN are
        // false: a NaN in the struct is refused too.
        if (!(v >= f.min && v <= f.max)) return outOfRange(f, v);
    }
    // Each field can be within its own range while the road is still too short for all of them
    // together, so these two checks need the whole struct.
    const float hazardNeed = rules::hazardRoadNeeded(data.drops, data.deepEdges, data.checkpoints);
    if (static_cast<float>(data.roadLength) < hazardNeed)
        return "\"roadLength\" " + std::to_string(data.roadLength) + " is too short for " +
               std::to_string(data.drops) + " drops and " + std::to_string(data.deepEdges) +
               " deep edges (needs at least " + number(std::ceil(hazardNeed)) + ")";
    // The messages round the need up, and since roadLength is whole, the number shown is the
    // smallest that passes: a need of 812.3 is reported as 813.
    const float pickupNeed = rules::pickupRoadNeeded(
        data.coinRows, data.coinsPerRow, data.stars + data.magnets + data.fuelCans, data.checkpoints);
    if (static_cast<float>(data.roadLength) < pickupNeed)
        return "\"roadLength\" " + std::to_string(data.roadLength) +
               " is too short for its pickups and checkpoints (needs at least " +
               number(std::ceil(pickupNeed)) + ")";
    return {};
}

std::optional<LevelData> parseLevelData(std::string_view json, std::string& error) {
    // Cleared first and written only on failure, so an empty `error` goes with a returned level.
    error.clear();
    try {
        return parseChecked(json, error);
    } catch (const std::exception& e) {
        // Nothing above should throw; this keeps a library surprise an error, not a crash.
        error = std::string("level data could not be read: ") + e.what();
    } catch (...) {
        error = "level data could not be read";
    }
    return std::nullopt;
}

// Does not validate, so values out of range are written as they are. The ordered JSON type keeps
// keys in insertion order; the library's default type would sort them by name.
std::string levelDataToJson(const LevelData& data) {
    Json out = Json::object();
    for (const Field& f : fields) {
        switch (f.kind) {
            case FieldKind::Int:
                out[f.key] = data.*(f.intField);
                break;
            case FieldKind::Real:
                out[f.key] = data.*(f.realField);
                break;
            case FieldKind::Seed:
                out[f.key] = data.seed;
                break;
        }
    }
    return out.dump(2) + "\n";
}

std::filesystem::path levelDataPath(int index) {
    char name[32];
    // Pads to two digits, so 7 gives level_07.json. The buffer has room for the longest int.
    std::snprintf(name, sizeof name, "level_%02d.json", index);
    return assetsDir() / "levels" / name;
}

std::optional<LevelData> loadLevelData(int index, std::string& error) {
    error.clear();
    if (index < 0 || index >= levelCount) {
        error =
            "no level " + std::to_string(index) + " (levels are 0 to " + std::to_string(levelCount - 1) + ")";
        return std::nullopt;
    }
    const auto path = levelDataPath(index);
    const BoundedRead read = readBoundedFile(path, kMaxLevelDataBytes);
    // The size is settled before any parsing, so an oversized file gets its own message instead of
    // a JSON error.
    if (read.status == FileReadStatus::TooLarge) {
        error = path.string() + ": larger than 1 MiB, not a level file";
        return std::nullopt;
    }
    if (!read.ok()) {
        error = "cannot read " + read.error;
        return std::nullopt;
    }
    auto data = parseLevelData(read.bytes, error);
    if (!data) {
        error = path.string() + ": " + error;
        return std::nullopt;
    }
    // The parser accepts any index in range, so a file copied to another level's name, such as
    // level_03.json holding index 4, is only caught here.
    if (data->index != index) {
        error = path.string() + ": holds level index " + std::to_string(data->index) + ", expected " +
                std::to_string(index);
        return std::nullopt;
    }
    return data;
}

}  // namespace rl::content
