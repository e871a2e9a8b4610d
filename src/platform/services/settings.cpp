/*
 * Keeps a value for each key of settingDefs() in memory and reads and writes them as one JSON
 * object. Both load functions first restore the defaults, then readText lays the accepted values
 * over them, so a missing or bad entry leaves its default. Unknown keys are kept as text and
 * written back by save. A damaged file is renamed aside; if that or the reading fails, m_keepFile
 * blocks save until the next load. set and reset change memory only, so save must follow for a
 * change to last.
 */
#include "platform/services/settings.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/engine/base/bounded_file.h"
#include "platform/engine/base/log.h"
#include "platform/services/json_guard.h"
#include "platform/services/system_device_clock.h"

namespace rl::services {
namespace {

constexpr std::size_t maxFileBytes = kMaxSettingsBytes;
constexpr int maxNesting = 64;

// Shortens text for a log line to 80 bytes and replaces control characters, so a newline in a key
// does not split the line.
std::string printable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < 80; ++i) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative,
        // compare below 0x20 and turn into '?'.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c != 0x7f) ? static_cast<char>(c) : '?';
    }
    return out;
}

std::string describe(const SettingDef& def) {
    // One bound that differs from the int limits is enough to name the range: windowWidth gives
    // "an integer from 320 to 16384", an integer without limits just "an integer".
    if (std::holds_alternative<int>(def.defaultValue) && (def.minInt != INT_MIN || def.maxInt != INT_MAX)) {
        return "an integer from " + std::to_string(def.minInt) + " to " + std::to_string(def.maxInt);
    }
    return std::string(settingTypeName(def.defaultValue));
}

std::string valueText(const SettingValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return "\"" + printable(std::get<std::string>(value)) + "\"";
}

std::string tooLarge() { return "is larger than " + std::to_string(maxFileBytes) + " bytes"; }

bool inRange(const SettingDef& def, const SettingValue& value) {
    // The variant's index stands for the type, so a value of another type is refused before its
    // range or rule is looked at.
    if (value.index() != def.defaultValue.index()) return false;
    if (const int* i = std::get_if<int>(&value)) return *i >= def.minInt && *i <= def.maxInt;
    if (const std::string* s = std::get_if<std::string>(&value))
        return settingRuleBroken(def.key, *s).empty();
    return true;
}

// The file's value as a setting of def's type, or nothing when it is of another type or range.
std::optional<SettingValue> convert(const SettingDef& def, const nlohmann::json& j) {
    std::optional<SettingValue> v;
    if (std::holds_alternative<bool>(def.defaultValue) && j.is_boolean()) {
        v = j.get<bool>();
    } else if (std::holds_alternative<int>(def.defaultValue) && j.is_number_integer()) {
        // Unsigned values above INT64_MAX read as is_number_unsigned; both are bounded here.
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(INT_MAX)) v = static_cast<int>(u);
        } else {
            const auto s = j.get<std::int64_t>();
            if (s >= INT_MIN && s <= INT_MAX) v = static_cast<int>(s);
        }
    } else if (std::holds_alternative<std::string>(def.defaultValue) && j.is_string()) {
        v = j.get<std::string>();
    }
    // The type fits by now, but the definition may be narrower: a windowWidth of 100 is an int
    // below the minimum of 320 and becomes nothing.
    if (v && !inRange(def, *v)) v.reset();
    return v;
}

// The stamp has a resolution of one second, so a second damaged file within it gets "-2", the next
// "-3". An error from exists reads as "not there" and ends the search.
std::string damagedName(const std::filesystem::path& path) {
    const DateTime t = SystemDeviceClock().now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string name = path.string() + ".damaged-" + stamp;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec); ++n)
        name = path.string() + ".damaged-" + stamp + "-" + std::to_string(n);
    return name;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // write may take only part of the text, so the loop goes on from done. A call interrupted
        // by a signal is repeated; a result of zero counts as failure, or the loop could spin
        // forever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes the folder's own entry, without which a power loss could undo the rename in save.
// Failures are ignored because the new file is already in place by then.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Only the defaults are set here, so the getters work before load; the file is not touched.
Settings::Settings(std::filesystem::path filePath) : m_path(std::move(filePath)) { applyDefaults(); }

std::filesystem::path Settings::fileIn(const std::filesystem::path& configDir) {
    return configDir / "settings.json";
}

// Gives every known key an entry, which save depends on: its m_values.at would throw on a gap.
void Settings::applyDefaults() {
    m_values.clear();
    for (const auto& def : settingDefs()) m_values.emplace(std::string(def.key), def.defaultValue);
}

SettingsLoadReport Settings::load() {
    SettingsLoadReport report;
    applyDefaults();
    m_unknown.clear();
    m_keepFile = false;
    const std::string where = m_path.string();

    std::error_code ec;
    const auto status = std::filesystem::status(m_path, ec);
    if (!std::filesystem::exists(status)) return report;  // first run
    report.fileFound = true;

    std::string problem;
    const BoundedRead read = readBoundedFile(m_path, maxFileBytes);
    if (read.status == FileReadStatus::NotRegular || read.status == FileReadStatus::Missing) {
        problem = "is not a readable file";
    } else if (read.status == FileReadStatus::TooLarge) {
        problem = tooLarge();
    } else if (!read.ok()) {
        Log::error("Settings: cannot read " + where + "; using the defaults and leaving the file alone");
        // A failed read says nothing about the content, which may be intact, so the next save must
        // not put defaults over it.
        m_keepFile = true;
        report.damaged = true;
        return report;
    } else {
        problem = readText(read.bytes, where, report);
    }
    // Once the file is moved aside the path is free, and the next save creates a new file there.
    if (!problem.empty()) {
        report.damaged = true;
        const std::string aside = damagedName(m_path);
        std::filesystem::rename(m_path, aside, ec);
        if (ec) {
            m_keepFile = true;
            Log::error("Settings: " + where + " " + problem +
                       "; using the defaults (could not move it aside: " + ec.message() +
                       ", so it is not written over)");
        } else {
            Log::error("Settings: " + where + " " + problem + "; moved to " + aside + ", using the defaults");
        }
    }
    return report;
}

// Works like load without the disk: there is no file to move aside, and a block on saving left by
// an earlier load is lifted.
SettingsLoadReport Settings::loadFromText(std::string_view text) {
    SettingsLoadReport report;
    applyDefaults();
    m_unknown.clear();
    m_keepFile = false;
    report.fileFound = true;
    const std::string where = "the settings text";
    if (const std::string problem = readText(text, where, report); !problem.empty()) {
        report.damaged = true;
        Log::error("Settings: " + where + " " + problem + "; using the defaults");
    }
    return report;
}

// Returns what is wrong with the text as a whole, or empty once its values are taken over. Every
// such check comes before the loop, so a refused text leaves the defaults untouched. A single bad
// value or unknown key does not fail the text; it is only logged and counted in the report.
std::string Settings::readText(std::string_view text, const std::string& where, SettingsLoadReport& report) {
    if (text.size() > maxFileBytes) return tooLarge();
    if (const std::string problem = jsonTextProblem(text, maxNesting); !problem.empty())
        return "is not JSON (" + problem + ")";
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return "is not JSON";
    if (!doc.is_object()) return "is not a JSON object";

    for (const auto& [key, value] : doc.items()) {
        const SettingDef* def = findSettingDef(key);
        if (!def) {
            ++report.unknownKeys;
            // Stored as compact JSON text, which save parses again to put the value back with its
            // type and nesting.
            m_unknown[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            Log::info("Settings: warning: unknown key \"" + printable(key) + "\" in " + where +
                      " (kept as it is)");
            continue;
        }
        if (auto converted = convert(*def, value)) {
            m_values[key] = std::move(*converted);
        } else {
            ++report.badValues;
            // A string that breaks its key's rule is answered with that rule, everything else with
            // the type or range: a windowWidth of 100 logs "must be an integer from 320 to 16384;
            // using 1280".
            const std::string wanted =
                value.is_string() && !settingRuleBroken(key, value.get<std::string>()).empty()
                    ? std::string(settingRuleBroken(key, value.get<std::string>()))
                    : describe(*def);
            Log::error("Settings: \"" + key + "\" in " + where + " must be " + wanted + "; using " +
                       valueText(def->defaultValue));
        }
    }
    return {};
}

bool Settings::save() const {
    const std::string where = m_path.string();
    if (m_keepFile) {
        Log::error("Settings: not saving over " + where + ", which could not be read or set aside");
        return false;
    }
    // The ordered variant keeps insertion order, so the file lists the known keys as settingDefs()
    // does and the unknown ones after them.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& def : settingDefs()) {
        const SettingValue& v = m_values.at(std::string(def.key));
        if (const bool* b = std::get_if<bool>(&v))
            doc[std::string(def.key)] = *b;
        else if (const int* i = std::get_if<int>(&v))
            doc[std::string(def.key)] = *i;
        else
            doc[std::string(def.key)] = std::get<std::string>(v);
    }
    for (const auto& [key, json] : m_unknown) doc[key] = nlohmann::ordered_json::parse(json, nullptr, false);
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
    // default handler would throw.
    const std::string text = doc.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    std::error_code ec;
    std::filesystem::create_directories(m_path.parent_path(), ec);
    // The text goes to a second file in the same folder, which then takes the place of the old one
    // in a single rename. A crash or a full disk midway leaves the previous settings complete, and
    // O_TRUNC clears what an interrupted save left behind.
    const std::filesystem::path temp = m_path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::error("Settings: cannot write " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename, or a power loss could leave the final name
    // on an empty or partial file.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // close may change errno, so the write's error is kept for the message; errno itself is used
    // when only close failed.
    const int writeErrno = errno;
    // Runs after a failed write too, so the descriptor is released on each path, and its own
    // failure counts as a failed save.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        Log::error("Settings: cannot write " + temp.string() + ": " +
                   std::strerror(written ? errno : writeErrno));
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, m_path, ec);
    if (ec) {
        Log::error("Settings: cannot replace " + where + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    syncFolder(m_path.parent_path());
    return true;
}

// typeIndex is the position in SettingValue: 0 for bool, 1 for int, 2 for string. Reordering the
// variant means changing the getters too. An unknown key or another type is logged and gives null,
// which the getters turn into false, 0 or an empty string.
const SettingValue* Settings::lookup(std::string_view key, std::size_t typeIndex) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        Log::error("Settings: no setting \"" + printable(key) + "\"");
        return nullptr;
    }
    if (it->second.index() != typeIndex) {
        Log::error("Settings: \"" + printable(key) + "\" is " + std::string(settingTypeName(it->second)));
        return nullptr;
    }
    return &it->second;
}

bool Settings::getBool(std::string_view key) const {
    const SettingValue* v = lookup(key, 0);
    return v ? std::get<bool>(*v) : false;
}

int Settings::getInt(std::string_view key) const {
    const SettingValue* v = lookup(key, 1);
    return v ? std::get<int>(*v) : 0;
}

// The reference points into m_values, or to the static empty string when lookup fails. Copy the
// text to keep it past a load, which clears the map.
const std::string& Settings::getString(std::string_view key) const {
    static const std::string empty;
    const SettingValue* v = lookup(key, 2);
    return v ? std::get<std::string>(*v) : empty;
}

bool Settings::set(std::string_view key, SettingValue value) {
    const SettingDef* def = findSettingDef(key);
    if (!def) {
        Log::error("Settings: no setting \"" + printable(key) + "\"");
        return false;
    }
    // Checked before anything is stored, so a refused value leaves the current one in place.
    if (!inRange(*def, value)) {
        const std::string* text = std::get_if<std::string>(&value);
        // Only a string can break a rule; for other values rule stays empty and describe names the
        // type or range, as in "must be an integer from 240 to 16384, not 100" for windowHeight.
        const std::string_view rule = text ? settingRuleBroken(key, *text) : std::string_view();
        Log::error("Settings: \"" + std::string(key) + "\" must be " +
                   (rule.empty() ? describe(*def) : std::string(rule)) + ", not " + valueText(value));
        return false;
    }
    m_values[std::string(key)] = std::move(value);
    return true;
}

// Unlike set, this passes over an unknown key without logging.
void Settings::reset(std::string_view key) {
    if (const SettingDef* def = findSettingDef(key)) m_values[std::string(key)] = def->defaultValue;
}

}  // namespace rl::services
