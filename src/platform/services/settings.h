#pragma once
// The player's settings file, <configDir>/settings.json: a JSON object of the keys in
// setting_defs.cpp. Reading is strict but forgiving: an unknown key is a warning (kept, and written
// back), a value of the wrong type or range is an error that leaves that key at its default, a
// damaged file is set aside and the defaults used. Nothing here throws or crashes on any file.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/services/setting_defs.h"

namespace rl::services {

// What a load found, besides the log lines it wrote.
struct SettingsLoadReport {
    bool fileFound = false;  // false: first run, defaults, no complaint
    bool damaged = false;    // not readable as a JSON object: set aside (see the log), defaults used
    int unknownKeys = 0;     // warnings
    int badValues = 0;       // errors: those keys keep their defaults
};

class Settings {
public:
    // All defaults, tied to filePath; nothing is read yet.
    explicit Settings(std::filesystem::path filePath);
    // configDir/settings.json.
    static std::filesystem::path fileIn(const std::filesystem::path& configDir);

    // Reads the file over the defaults (a second load starts again from the defaults).
    SettingsLoadReport load();
    // Reads text as if it were the file, touching no file: damaged text means the defaults.
    SettingsLoadReport loadFromText(std::string_view text);
    // Writes every key (and the unknown ones read) to a temporary file, syncs it and renames it
    // over the file, so a crash leaves the old file or the new one. False (logged) on failure.
    bool save() const;

    // The value, or its default; an unknown key or a getter of the wrong type logs an error and
    // gives false, 0 or "".
    bool getBool(std::string_view key) const;
    int getInt(std::string_view key) const;
    const std::string& getString(std::string_view key) const;

    // False (logged) for an unknown key, a value of another type or an integer out of range.
    bool set(std::string_view key, SettingValue value);
    // Back to the default.
    void reset(std::string_view key);

    const std::filesystem::path& filePath() const { return m_path; }

private:
    const SettingValue* lookup(std::string_view key, std::size_t typeIndex) const;
    void applyDefaults();
    // Empty when text is a JSON object, whose keys are then read; else why the text is damaged.
    std::string readText(std::string_view text, const std::string& where, SettingsLoadReport& report);

    std::filesystem::path m_path;
    std::map<std::string, SettingValue, std::less<>> m_values;
    std::map<std::string, std::string, std::less<>> m_unknown;  // key -> its JSON text
    bool m_keepFile = false;  // a damaged file could not be moved aside: never write over it
};

}  // namespace rl::services
