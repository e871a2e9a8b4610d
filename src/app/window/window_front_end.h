#pragma once
// The window's part in each launch: in the engine's input step it reads the window's events
// (mouse, touch, keyboard, gamepad, focus, close) into the user interface and the driving
// controls; in its drawing step it draws the scene and the interface and sends the sound sources
// to the speakers. The game's logic does not know it is there.

#include "app/front_end.h"
#include "app/window/audio_output.h"
#include "app/window/control_holds.h"
#include "app/window/drive_applier.h"
#include "app/window/frame_stats.h"
#include "app/window/frame_stats_log.h"
#include "app/window/game_window.h"
#include "app/window/input_bindings.h"
#include "app/window/pointer_router.h"
#include "app/window/scene_explorer.h"
#include "app/window/scene_renderer.h"
#include "app/window/showroom_drag.h"
#include "app/window/sound_tracker.h"
#include "app/window/ui_painter.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

struct _SDL_GameController;

namespace rl::app {

class WindowFrontEnd : public FrontEnd {
public:
    // `screenshotFolder` takes the F12 screenshots. Without `playerInput` (a scenario plays) the
    // mouse, touch, keys and gamepad leave the game alone, so the run is the same as headless;
    // closing the window, F3 and F12 still work.
    WindowFrontEnd(GameWindow& window, std::filesystem::path screenshotFolder, bool playerInput = true);
    ~WindowFrontEnd() override;

    void attach(Engine& engine) override;
    void detach() override;
    std::string screenshot(const std::filesystem::path& file) override;

    // The player closed the window.
    bool closeRequested() const { return m_closeRequested; }
    // Real seconds from this object's making to its first drawn frame (0 until then).
    double firstFrameSeconds() const { return m_firstFrameSeconds; }
    const RenderStats& renderStats() const { return m_renderer->stats(); }
    const FrameStats& frameStats() const { return m_frameStats; }
    void setShowFrameStats(bool shown) { m_showStats = shown; }
    // Gamepad rumble on landings, the fatal fall and pickups (the settings' "rumble").
    void setRumble(bool on) { m_rumble = on; }
    void setQuality(const QualitySettings& quality) { m_renderer->setQuality(quality); }
    const QualitySettings& quality() const { return m_renderer->quality(); }
    // Writes every drawn frame's timings to `file` (--frame-stats); false if it cannot be written.
    bool writeFrameStats(const std::string& file, std::string& error);
    // Measures the first level frames and then sets the quality they call for, telling `chosen`
    // (which keeps it in the settings): a first start.
    void chooseQualityAutomatically(std::function<void(Quality)> chosen) {
        m_qualityChosen = std::move(chosen);
    }

private:
    void onInput();
    void onDraw();
    // Draws the current state into the back buffer; `particleSeconds` 0 keeps the particles still.
    void render(double particleSeconds);
    void onSceneChange();
    void handleKey(int scancode, bool down);
    // The settings screen waits for a key or button to bind: true when this press went to it.
    bool captureKey(int scancode);
    bool capturePad(const char* name, bool cancel);
    void readBindings();
    void pointerDown(InputSource source, Vec2 windowPoint);
    void pointerMove(InputSource source, Vec2 windowPoint);
    void pointerUp(InputSource source, Vec2 windowPoint);
    void applyDriving(bool adOnScreen);
    void pressEscape();
    // The driving view: behind the vehicle or on its bonnet (C, gamepad Y).
    void toggleDrivingView();
    void rumble();
    void openGamepads();
    CanvasFit currentFit() const;
    const std::vector<WidgetItem>& widgets();

    GameWindow& m_window;
    std::filesystem::path m_screenshotFolder;
    bool m_playerInput = true;
    FontSet m_fonts;
    UiPainter m_painter{m_fonts};
    std::unique_ptr<SceneRenderer> m_renderer;
    AudioOutput m_audio;
    ClipLibrary m_clips;
    SoundTracker m_sounds;
    SceneExplorer m_explorer;
    ControlHolds m_holds;
    PointerRouter m_pointers{m_holds};
    ShowroomDrag m_showroomDrag;
    DriveApplier m_drive{m_holds};
    DriveKeys m_keys;
    InputBindings m_bindings;
    int m_bindingsRevision = -1;          // of the settings screen's capture, when last read
    std::vector<std::string> m_downKeys;  // names of the keys held now
    _SDL_GameController* m_pad = nullptr;
    bool m_keyboardSeen = false;  // a key was pressed, or the device is not touch-first
    FrameStats m_frameStats;
    bool m_showStats = false;
    bool m_rumble = true;
    bool m_closeRequested = false;
    bool m_adWasOnScreen = false;
    std::optional<InputSource> m_adPress;  // a pointer went down on the ad's close button

    Engine* m_engine = nullptr;
    std::uint64_t m_scenesSeen = 0;
    std::vector<WidgetItem> m_items;
    bool m_itemsFresh = false;
    std::chrono::steady_clock::time_point m_made;
    std::chrono::steady_clock::time_point m_lastDraw;
    bool m_drewOnce = false;
    double m_firstFrameSeconds = 0.0;
    std::unique_ptr<FrameStatsLog> m_frameLog;
    std::unique_ptr<PipelineCounter> m_counter;  // only while the frame statistics are written
    std::function<void(Quality)> m_qualityChosen;
    std::vector<double> m_qualitySamples;  // work milliseconds of level frames
    double m_lastSceneMs = 0.0;
    double m_lastUiMs = 0.0;
};

}  // namespace rl::app
