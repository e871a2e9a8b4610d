#pragma once
// Rules shared by every scene: the scene list, the time-scale values, the level and vehicle counts,
// the sound setting, the analytics event names.

#include <optional>
#include <string>

namespace game {

// The build list: the loading scene first, the menu at index 1 (the loading scene loads it by index).
inline constexpr const char* LoadingSceneName = "Loading";
inline constexpr const char* MainMenuSceneName = "MainMenu";
inline constexpr const char* GamePlaySceneName = "GamePlay";
inline constexpr int LoadingSceneIndex = 0;
inline constexpr int MainMenuSceneIndex = 1;
inline constexpr int GamePlaySceneIndex = 2;

// The only time scales the game uses: normal, frozen behind a panel, frozen by pause or a fall.
inline constexpr float TimeScaleNormal = 1.0f;
inline constexpr float TimeScalePanel = 0.0001f;
inline constexpr float TimeScalePause = 0.00001f;

// The levels (0-based index) and the showroom vehicles: every list of them has this many entries.
inline constexpr int LevelCount = 20;
inline constexpr int VehicleCount = 5;

// The listener volume the stored "SOUND" asks for: 0 (never changed) or 2 (chosen) = 1, 1 = 0.
// Any other value is not the game's and leaves the volume alone.
std::optional<float> volumeForSound(int sound);
// Panels that silence the game do so only for a value the game wrote (0, 1 or 2).
bool soundSettingKnown(int sound);

// Analytics events, with the 0-based level index.
std::string levelWinEvent(int levelIndex);
std::string levelLoseEvent(int levelIndex);

}  // namespace game
