#pragma once
// The keys of settings.json, each with its type (that of its default) and, for numbers, its range.

#include <climits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rl::services {

using SettingValue = std::variant<bool, int, std::string>;

struct SettingDef {
    std::string_view key;       // as written in the file, e.g. "useWorldClockApi"
    SettingValue defaultValue;  // also fixes the type
    int minInt = INT_MIN;       // integers only: the allowed range, inclusive
    int maxInt = INT_MAX;
};

// For a string setting with a rule beyond its type: what VALUE breaks (the wanted form, for the
// error line), or "" when the value is accepted.
std::string_view settingRuleBroken(std::string_view key, const std::string& value);

// True for an address that starts with "https://" (any case): the world clock is HTTPS only.
bool isHttpsAddress(const std::string& value);
// True for an address that starts with "http://" (any case).
bool isPlainHttpAddress(const std::string& value);

// Every known key, in the order the file is meant to be read by a person.
const std::vector<SettingDef>& settingDefs();
// The key's entry, or nullptr for an unknown key.
const SettingDef* findSettingDef(std::string_view key);
// "a boolean", "an integer", "a string": for error lines.
std::string_view settingTypeName(const SettingValue& value);

}  // namespace rl::services
