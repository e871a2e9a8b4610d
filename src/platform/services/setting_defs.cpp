#include "platform/services/setting_defs.h"

#include "platform/services/world_clock_client.h"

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
        {"graphicsQuality", std::string()},  // "low", "medium", "high"; empty: chosen at the first start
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
