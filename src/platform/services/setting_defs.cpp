#include "platform/services/setting_defs.h"

#include "platform/services/world_clock_client.h"

#include <cctype>

namespace rl::services {
namespace {

// Identifiers of the ad networks and the push service: placeholders until real accounts exist.
// The keys carry the start-up behaviour's field names (addressed by name; keep the spellings).
SettingDef placeholderId(std::string_view key) { return {key, "placeholder-" + std::string(key)}; }

}  // namespace

const std::vector<SettingDef>& settingDefs() {
    static const std::vector<SettingDef> defs = {
        {"worldClockUrl", std::string(defaultWorldClockUrl)},
        {"worldClockCaBundle", std::string()},  // empty: the system's CA store
        {"worldClockFormat", std::string(defaultWorldClockFormat)},
        {"useWorldClockApi", true},
        {"storePageUrl", std::string("https://store.example.com/app/ridgeline")},
        {"developerPageUrl", std::string("https://store.example.com/developer/ridgeline-games")},
        {"fullscreen", false},
        {"windowWidth", 1280, 320, 16384},
        {"windowHeight", 720, 240, 16384},
        {"bonnetView", false},  // the driving view: from the bonnet instead of behind (C, gamepad Y)
        {"rumble", true},       // gamepad rumble on landings, hits, the fatal fall and pickups
        // The settings screen's own, beside the rules' sound switch: volumes in percent, the
        // drawing quality ("auto" lets the window choose), the steering method (0 buttons, 1 tilt,
        // 2 wheel, 3 joystick) and the key bindings (key_bindings.h).
        {"musicVolume", 80, 0, 100},
        {"effectsVolume", 100, 0, 100},
        {"graphicsQuality", std::string("auto")},
        {"steeringMethod", 0, 0, 3},
        {"keyGas", std::string("Up,W")},
        {"keyBrake", std::string("Down,S")},
        {"keyLeft", std::string("Left,A")},
        {"keyRight", std::string("Right,D")},
        {"keyHandbrake", std::string("Space")},
        {"keyBoost", std::string("Left Shift,Right Shift")},
        {"padGas", std::string("righttrigger,dpup")},
        {"padBrake", std::string("lefttrigger,dpdown")},
        {"padLeft", std::string("dpleft")},
        {"padRight", std::string("dpright")},
        {"padHandbrake", std::string("a,b")},
        {"padBoost", std::string("x,rightshoulder")},
        {"ghost", true},  // the best run's ghost drives beside the player
        placeholderId("appId"),
        placeholderId("BannerBig1Id"),
        placeholderId("BannerBig2Id"),
        placeholderId("BannerNormal1Id"),
        placeholderId("BannerNormal2Id"),
        placeholderId("Rectangle1ID"),
        placeholderId("Rectangle2ID"),
        placeholderId("BannerNative1ID"),
        placeholderId("BannerNative2ID"),
        placeholderId("Interstitial1Id"),
        placeholderId("Interstitial2Id"),
        placeholderId("Interstitial3Id"),
        placeholderId("Interstitial4Id"),
        placeholderId("Interstitial5Id"),
        placeholderId("vidID"),
        placeholderId("admobRewardedVideo"),
        placeholderId("pushID"),
    };
    return defs;
}

namespace {
bool startsWithScheme(const std::string& value, std::string_view scheme) {
    if (value.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(value[i])) != scheme[i]) return false;
    return true;
}
}  // namespace

bool isHttpsAddress(const std::string& value) { return startsWithScheme(value, "https://"); }
bool isPlainHttpAddress(const std::string& value) { return startsWithScheme(value, "http://"); }

std::string_view settingRuleBroken(std::string_view key, const std::string& value) {
    // A plain http:// clock could be answered by anyone on the way: refused when read.
    if (key == "worldClockUrl" && !isHttpsAddress(value))
        return "an https:// address (the world clock is HTTPS with certificate checks only)";
    return {};
}

const SettingDef* findSettingDef(std::string_view key) {
    for (const auto& def : settingDefs())
        if (def.key == key) return &def;
    return nullptr;
}

std::string_view settingTypeName(const SettingValue& value) {
    if (std::holds_alternative<bool>(value)) return "a boolean";
    if (std::holds_alternative<int>(value)) return "an integer";
    return "a string";
}

}  // namespace rl::services
