/*
 * Connects a running engine to the window: one hook turns SDL events into clicks, drags and
 * driving controls, the other draws the scene and interface, swaps, then updates sound and rumble.
 * Attaching installs both hooks and detaching removes them, and most methods do nothing or fall
 * back when no engine is attached. Full-screen ads come first for input, then key binding capture
 * for keys and pad buttons, then the game. The widget list is cached between uses and holds raw
 * object pointers, so it is marked stale at the start of input and again when drawing.
 */
#include "app/window/window_front_end.h"

#include "app/window/ad_layout.h"
#include "app/window/screenshot_file.h"
#include "app/window/touch_first_device.h"
#include "app/window/ui_shortcuts.h"
#include "platform/ads/ad_simulation.h"
#include "platform/engine/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/input_devices.h"
#include "platform/services/key_bindings.h"
#include "platform/services/settings.h"
#include "platform/vehicle/follow_camera.h"
#include "platform/vehicle/touch_controls.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace rl::app {
namespace {

double secondsBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
    // SDL's range is -32768 to 32767, so full deflection one way comes out a hair beyond -1.
    return static_cast<float>(SDL_GameControllerGetAxis(pad, which)) / 32767.0f;
}

bool button(SDL_GameController* pad, SDL_GameControllerButton which) {
    return SDL_GameControllerGetButton(pad, which) != 0;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order of this list, so the
// audio member has to be declared before the clips and sounds that are built from it.
WindowFrontEnd::WindowFrontEnd(GameWindow& window, std::filesystem::path screenshotFolder, bool playerInput)
    : m_window(window),
      m_screenshotFolder(std::move(screenshotFolder)),
      m_playerInput(playerInput),
      m_clips(m_audio.sampleRate()),
      m_sounds(m_audio.mixer(), m_clips, m_audio.sampleRate()),
      m_keyboardSeen(!touchFirstDevice()),
      m_made(std::chrono::steady_clock::now()) {
    int w = 0, h = 0, dw = 0, dh = 0;
    m_window.size(w, h);
    m_window.drawableSize(dw, dh);
    // The ratio of drawable pixels to window units: 2560 over 1280 loads the fonts for a scale of
    // 2. A window of zero width uses 1.
    m_fonts.load(w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f);
    // Drawing waits for this build to end before it first needs the atlas.
    m_fonts.buildInBackground();
    m_renderer = std::make_unique<SceneRenderer>(m_window.glsl());
    // A mapping database for unusual pads, where the player keeps one.
    if (const char* file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file && *file) {
        // A negative count means the file could not be read; zero is a valid result and is logged
        // as such.
        const int added = SDL_GameControllerAddMappingsFromFile(file);
        if (added < 0)
            Log::error(std::string("window: gamepad mappings in ") + file + " not read: " + SDL_GetError());
        else
            Log::info("window: " + std::to_string(added) + " gamepad mappings from " + file);
    }
    // Takes a pad that is already plugged in; later ones arrive through the device events.
    openGamepads();
    Log::info("window: text in " + m_fonts.source());
}

WindowFrontEnd::~WindowFrontEnd() {
    // The engine's hooks hold `this`, so they have to go before the object does. An engine that is
    // still attached must therefore be alive here.
    detach();
    if (m_pad) SDL_GameControllerClose(m_pad);
}

// Keeps one pad at a time, the first that opens. Calling it again while a pad is open changes
// nothing, so the device events can call it freely.
void WindowFrontEnd::openGamepads() {
    if (m_pad) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        m_pad = SDL_GameControllerOpen(i);
        if (m_pad) {
            Log::info(std::string("window: gamepad ") + SDL_GameControllerName(m_pad));
            return;
        }
    }
}

void WindowFrontEnd::attach(Engine& engine) {
    m_engine = &engine;
    // Makes the first input pass treat a scene the engine has already loaded as a new one, which
    // prepares the renderer for it.
    m_scenesSeen = 0;
    engine.setInputHook([this] { onInput(); });
    engine.setDrawHook([this] { onDraw(); });
}

void WindowFrontEnd::detach() {
    // A second call finds no engine and returns, so the destructor can follow an explicit detach.
    if (!m_engine) return;
    m_engine->setInputHook({});
    m_engine->setDrawHook({});
    m_sounds.stopAll();
    m_pointers.cancelAll();
    m_holds.releaseAll();
    m_renderer->clearParticles();
    m_engine = nullptr;
    // The items point at the engine's objects and must not be kept past it.
    m_items.clear();
}

// Measured in window units, the same as mouse positions, and not in drawable pixels.
CanvasFit WindowFrontEnd::currentFit() const {
    int w = 0, h = 0;
    m_window.size(w, h);
    return fitScreen(static_cast<float>(w), static_cast<float>(h));
}

// Collects the list at most once until the flag is cleared, so several events in one pass share
// it. Without an engine it returns the list as it stands, which detaching has emptied.
const std::vector<WidgetItem>& WindowFrontEnd::widgets() {
    if (!m_itemsFresh && m_engine) {
        m_items = collectWidgets(*m_engine, currentFit().width);
        m_itemsFresh = true;
    }
    return m_items;
}

void WindowFrontEnd::onSceneChange() {
    // The old scene's controls and effects are gone with it.
    m_pointers.cancelAll();
    m_holds.releaseAll();
    m_drive.reset();
    m_renderer->clearParticles();
    // Runs before the new scene's first draw, as input comes to the scene change first.
    m_renderer->prepare(*m_engine);
}

void WindowFrontEnd::onInput() {
    if (!m_engine) return;
    // The game may have changed its widgets since the last pass.
    m_itemsFresh = false;
    // Comparing a count rather than the scene itself also catches the same scene being loaded
    // again.
    if (m_engine->scenesLoaded() != m_scenesSeen) {
        m_scenesSeen = m_engine->scenesLoaded();
        onSceneChange();
    }
    auto* ads = m_engine->service<ads::AdSimulation>();
    const bool adOnScreen = ads && ads->adOnScreen().has_value();
    // Acts on the step from no ad to an ad, so the releases happen once and not on each pass while
    // it is up.
    if (adOnScreen && !m_adWasOnScreen) {
        // The ad takes the screen and the player's input with it.
        m_pointers.cancelAll();
        m_holds.releaseAll();
    }
    m_adWasOnScreen = adOnScreen;

    // Comes before the events so that keys in this pass are matched against the current bindings.
    readBindings();
    int w = 0, h = 0;
    m_window.size(w, h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The scene explorer's window takes the mouse where it is over it.
        if (m_explorer.shown()) {
            // The explorer sees each event while it is shown, but just mouse events over its
            // windows are withheld from the game; keys reach both.
            ImGui_ImplSDL2_ProcessEvent(&e);
            const ImGuiIO& io = ImGui::GetIO();
            const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                               e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL;
            if (mouse && io.WantCaptureMouse) continue;
        }
        if (e.type == SDL_QUIT) {
            m_closeRequested = true;
            m_engine->requestQuit();
            continue;
        }
        // With player input off, the statistics and screenshot keys still work; closing the window
        // was handled above.
        if (!m_playerInput) {
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
                (e.key.keysym.scancode == SDL_SCANCODE_F3 || e.key.keysym.scancode == SDL_SCANCODE_F12))
                handleKey(e.key.keysym.scancode, true);
            continue;
        }
        switch (e.type) {
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The key and button releases may go to another window, so everything held is
                    // let go here. Otherwise the vehicle would go on driving with keys nobody is
                    // pressing.
                    m_keys = DriveKeys{};
                    m_downKeys.clear();
                    m_pointers.cancelAll();
                    m_holds.releaseAll();
                    // With an ad up the game's pause button is left alone.
                    if (!adOnScreen)
                        if (Button* pause = pauseTarget(widgets())) pause->click();
                }
                break;
            case SDL_KEYDOWN:
                // A key press proves a keyboard on a device that was first taken for a touch one.
                m_keyboardSeen = true;
                [[fallthrough]];
            case SDL_KEYUP:
                // Auto-repeat is dropped: a held F3 or C would otherwise flip its setting over and
                // over.
                if (e.key.repeat == 0) handleKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report a touch as a mouse event. Those carry the touch id and are
                // skipped, as the finger events below already handle the touch.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointerDown(kMouseSource,
                                Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    pointerMove(kMouseSource,
                                Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointerUp(kMouseSource,
                              Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are 0..1 across the window.
                const Vec2 at(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
                const InputSource source = fingerSource(static_cast<std::int64_t>(e.tfinger.fingerId));
                if (e.type == SDL_FINGERDOWN) pointerDown(source, at);
                if (e.type == SDL_FINGERMOTION) pointerMove(source, at);
                if (e.type == SDL_FINGERUP) pointerUp(source, at);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                openGamepads();
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // The event may be about another pad, so ours is closed just when it is no longer
                // attached. Its held controls are released too, since no button-up will come, and
                // another connected pad is tried.
                if (m_pad && !SDL_GameControllerGetAttached(m_pad)) {
                    SDL_GameControllerClose(m_pad);
                    m_pad = nullptr;
                    m_holds.release(kGamepadSource);
                    openGamepads();
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN: {
                const bool startOrBack = e.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
                                         e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
                // A press that goes to the binding capture stops here, so choosing a button does
                // not also pause or change the view. Start and Back cancel the capture and so
                // cannot be bound.
                if (capturePad(SDL_GameControllerGetStringForButton(
                                   static_cast<SDL_GameControllerButton>(e.cbutton.button)),
                               startOrBack))
                    break;
                if (startOrBack)
                    pressEscape();
                else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_Y)
                    toggleDrivingView();
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                // Triggers are axes and send no button event. A pull past 16000 of 32767, just
                // under half, counts as a choice, so a light touch is not bound.
                if ((e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                     e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) &&
                    e.caxis.value > 16000)
                    capturePad(
                        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis)),
                        false);
                break;
            default:
                break;
        }
        if (!m_engine) return;  // a click quit the game
    }
    // Told on each pass after the events, so a pad that came or went in this one is already
    // counted.
    if (auto* devices = m_engine->service<services::InputDevices>()) {
        devices->setGamepadConnected(m_pad != nullptr);
        devices->setKeyboardPresent(m_keyboardSeen);
    }
    if (m_playerInput) applyDriving(adOnScreen);
}

// Merges keyboard and pad into the touch controls. While an ad is up it still runs, but with no
// controls and empty intents, so nothing is carried through the ad.
void WindowFrontEnd::applyDriving(bool adOnScreen) {
    auto* controls = adOnScreen ? nullptr : m_engine->findObjectOfType<vehicle::TouchControls>();
    const DriveIntent keys = adOnScreen ? DriveIntent{} : intentFromKeys(m_keys);
    DriveIntent pad;
    if (m_pad && !adOnScreen) {
        // How far the buttons and triggers bound to an action are pressed, 0..1.
        auto level = [&](int action) {
            // An action may have several names bound and the strongest wins: a trigger pulled
            // halfway gives about 0.5, and any bound button held gives 1.
            float most = 0.0f;
            for (const std::string& name : m_bindings.padNames(action)) {
                const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
                if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                    most = std::max(most, axis(m_pad, a));
                // A name may be an axis or a button, so both lookups are tried. Stick axes match
                // neither case and add nothing.
                const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
                if (b != SDL_CONTROLLER_BUTTON_INVALID && button(m_pad, b)) most = 1.0f;
            }
            return most;
        };
        PadState s;
        s.leftX = axis(m_pad, SDL_CONTROLLER_AXIS_LEFTX);
        s.leftY = axis(m_pad, SDL_CONTROLLER_AXIS_LEFTY);
        // Actions 0 and 1 keep their analogue level; 2 to 5 become on or off at the press
        // threshold.
        s.rightTrigger = level(0);
        s.leftTrigger = level(1);
        s.dpadLeft = level(2) >= kPressThreshold;
        s.dpadRight = level(3) >= kPressThreshold;
        s.handbrake = level(4) >= kPressThreshold;
        s.boost = level(5) >= kPressThreshold;
        pad = intentFromPad(s);
    }
    // Buttons are applied per source, while steering and the like go through once as a combined
    // intent, along with whether a pointer is holding the wheel or joystick.
    m_drive.applyButtons(controls, kKeyboardSource, keys);
    m_drive.applyButtons(controls, kGamepadSource, pad);
    m_drive.applyAnalog(controls, combineIntents(keys, pad), m_pointers.holdsWheel(),
                        m_pointers.holdsJoystick());
}

// Reloads the bindings when the capture service's revision has moved, and otherwise returns at
// once, so it is cheap to call on each pass.
void WindowFrontEnd::readBindings() {
    auto* capture = m_engine ? m_engine->service<services::BindingCapture>() : nullptr;
    auto* settings = m_engine ? m_engine->service<services::Settings>() : nullptr;
    if (!capture || !settings || capture->revision() == m_bindingsRevision) return;
    m_bindingsRevision = capture->revision();
    m_bindings.load(*settings);
    // The held keys were matched against the old bindings. As repeats are ignored, a key still
    // down has to be pressed again to count.
    m_downKeys.clear();
    m_keys = DriveKeys{};
}

// Offers a pressed key to the binding capture; true means the key is used up and must not act in
// the game. F3 and F12 are passed over, so they keep working while listening and cannot be bound.
bool WindowFrontEnd::captureKey(int scancode) {
    auto* capture = m_engine ? m_engine->service<services::BindingCapture>() : nullptr;
    auto* settings = m_engine ? m_engine->service<services::Settings>() : nullptr;
    if (!capture || !settings || capture->listening().empty()) return false;
    if (scancode == SDL_SCANCODE_F3 || scancode == SDL_SCANCODE_F12) return false;
    if (scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_AC_BACK)
        capture->cancel();  // keeps the old binding
    else if (capture->wantsKey())
        capture->capture(*settings, SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)));
    else
        return true;  // waiting for a gamepad button: the key does nothing meanwhile
    // Loads the new binding straight away, so later events in the same pass already use it.
    readBindings();
    return true;
}

bool WindowFrontEnd::capturePad(const char* name, bool cancel) {
    auto* capture = m_engine ? m_engine->service<services::BindingCapture>() : nullptr;
    auto* settings = m_engine ? m_engine->service<services::Settings>() : nullptr;
    if (!capture || !settings || !capture->wantsPad()) return false;
    // A button or axis without a name cannot be stored, so it ends the capture like a cancel.
    if (cancel || !name)
        capture->cancel();
    else
        capture->capture(*settings, name);
    readBindings();
    return true;
}

void WindowFrontEnd::handleKey(int scancode, bool down) {
    // Only presses are offered to the capture. A release goes on to the switch, so a key held
    // since before the capture is still taken off the held list.
    if (down && captureKey(scancode)) return;
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            if (down) pressEscape();
            break;
        case SDL_SCANCODE_F3:
            if (down) m_showStats = !m_showStats;
            break;
        case SDL_SCANCODE_C:
            if (down) toggleDrivingView();
            break;
        case SDL_SCANCODE_F9:
            if (down && SceneExplorer::available()) m_explorer.toggle();
            break;
        case SDL_SCANCODE_F12:
            if (down) {
                const std::filesystem::path file = screenshotPath(m_screenshotFolder, std::time(nullptr));
                // Draws a fresh frame right here, in the middle of handling events.
                const std::string error = screenshot(file);
                if (error.empty())
                    Log::info("window: screenshot saved to " + file.string());
                else
                    Log::error("window: " + error);
            }
            break;
        default: {
            // The driving keys, as bound in the settings.
            const std::string name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
            if (name.empty()) break;
            // Removing the name before adding it keeps each key in the list once; on a release the
            // removal is all that happens.
            std::erase(m_downKeys, name);
            if (down) m_downKeys.push_back(name);
            // Rebuilt from all held keys rather than by clearing one action. If two keys are bound
            // to the same action, letting go of one leaves it active through the other.
            unsigned held = 0;
            for (const std::string& k : m_downKeys) held |= m_bindings.actionsOfKey(k);
            m_keys = driveKeysFor(held);
            break;
        }
    }
}

void WindowFrontEnd::toggleDrivingView() {
    // The setting is static, so it is not tied to one camera and outlasts a scene change.
    vehicle::CameraSettings::bonnetView = !vehicle::CameraSettings::bonnetView;
    Log::info(std::string("window: driving view ") +
              (vehicle::CameraSettings::bonnetView ? "bonnet" : "behind"));
}

// Reads the clips started and the landing impact from the sound update, so it has to run after
// that in the same frame.
void WindowFrontEnd::rumble() {
    if (!m_pad || !m_rumble || !m_playerInput) return;
    const Rumble r = rumbleFor(m_sounds.startedClips(), m_sounds.landingImpact());
    if (r.milliseconds <= 0) return;
    // Maps 0..1 to SDL's 16-bit motor strength: 0.5 becomes 32767. The clamp comes first because a
    // value above 1 would not fit the type.
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    SDL_GameControllerRumble(m_pad, motor(r.low), motor(r.high), static_cast<Uint32>(r.milliseconds));
}

// Shared by Escape, the Android back key and the pad's Start and Back. An ad on screen takes the
// press whether or not it can be closed yet, so the game behind it does not react.
void WindowFrontEnd::pressEscape() {
    auto* ads = m_engine ? m_engine->service<ads::AdSimulation>() : nullptr;
    if (ads) {
        if (const auto ad = ads->adOnScreen()) {
            // The back key leaves an ad as its close button does, once that is up.
            if (!fullScreenAdState(*ad).closable) return;
            // Leaving a finished ad counts as having watched it; leaving earlier just closes it.
            if (fullScreenAdState(*ad).finished)
                ads->watch();
            else
                ads->close();
            return;
        }
    }
    if (Button* target = escapeTarget(widgets())) target->click();
}

// Offers the press to a full-screen ad, then to banners, then to the widgets and the showroom
// drag. The first two end it, so nothing underneath is pressed.
void WindowFrontEnd::pointerDown(InputSource source, Vec2 windowPoint) {
    if (!m_engine) return;
    const CanvasFit fit = currentFit();
    const Vec2 p = fit.toCanvas(windowPoint);
    auto* ads = m_engine->service<ads::AdSimulation>();
    if (const auto ad = ads ? ads->adOnScreen() : std::nullopt) {
        // Remembers who pressed the close button; the ad closes on release, and just if that
        // source is still over the button.
        if (adCloseButtonRect(fit.width).contains(p) && fullScreenAdState(*ad).closable) m_adPress = source;
        return;  // the rest of the ad is the ad's
    }
    // Banners are placed on the whole window, and size plus twice the offset gives that back: a
    // 1280 by 720 canvas offset by (0, 40) makes 1280 by 800.
    if (ads)
        for (const ads::VisibleBanner& b : ads->visibleBanners())
            if (b.loaded && bannerScreenRect(b, fit.size + fit.offset * 2.0f).contains(windowPoint))
                return;  // a tap on a house ad opens nothing
    // A changed count after the press means a widget grabbed the pointer. The showroom drag is
    // told so, to tell a press on a control from one on the scene.
    const std::size_t grabs = m_pointers.grabCount();
    m_pointers.press(source, p, widgets());
    m_showroomDrag.press(*m_engine, source, p, m_pointers.grabCount() != grabs);
}

void WindowFrontEnd::pointerMove(InputSource source, Vec2 windowPoint) {
    const Vec2 p = currentFit().toCanvas(windowPoint);
    m_pointers.move(source, p);
    if (m_engine) m_showroomDrag.move(*m_engine, source, p);
}

void WindowFrontEnd::pointerUp(InputSource source, Vec2 windowPoint) {
    if (!m_engine) return;
    const CanvasFit fit = currentFit();
    const Vec2 p = fit.toCanvas(windowPoint);
    auto* ads = m_engine->service<ads::AdSimulation>();
    // A release that began on the ad's close button belongs to the ad wherever it ends, so it does
    // not reach the widgets.
    if (m_adPress == source) {
        m_adPress.reset();
        if (ads && adCloseButtonRect(fit.width).contains(p))
            if (const auto ad = ads->adOnScreen()) {
                // Asked for again, because the ad may have gone between press and release.
                if (fullScreenAdState(*ad).finished)
                    ads->watch();
                else
                    ads->close();
            }
        return;
    }
    m_pointers.release(source, p, widgets());
    m_showroomDrag.release(source);
}

// Draws one frame into the back buffer without showing it. The caller swaps or reads the pixels,
// and chooses how many seconds the particles advance.
void WindowFrontEnd::render(double particleSeconds) {
    int w = 0, h = 0, dw = 0, dh = 0;
    m_window.size(w, h);
    m_window.drawableSize(dw, dh);
    const CanvasFit fit = fitScreen(static_cast<float>(w), static_cast<float>(h));
    if (m_counter) m_counter->beginFrame(static_cast<std::uint64_t>(dw) * static_cast<std::uint64_t>(dh));
    // The bars around the canvas are black.
    gl::Disable(GL_SCISSOR_TEST);
    // Covers the whole drawable, so the clear also paints the bars; the scene gets its smaller
    // viewport further down.
    gl::Viewport(0, 0, dw, dh);
    gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A minimised or empty window stops here, before the divisions by its size.
    if (fit.scale <= 0.0f || dw <= 0 || dh <= 0) return;
    const float sx = static_cast<float>(dw) / static_cast<float>(w),
                sy = static_cast<float>(dh) / static_cast<float>(h);
    Viewport viewport;
    viewport.x = static_cast<int>(std::lround(fit.offset.x * sx));
    viewport.width = static_cast<int>(std::lround(fit.size.x * sx));
    viewport.height = static_cast<int>(std::lround(fit.size.y * sy));
    // OpenGL counts y from the bottom and the fit counts from the top. With a drawable 1600 high,
    // an offset of 40, a height of 720 and sy = 2, the canvas ends at 1520 from the top, so y is
    // 80.
    viewport.y = dh - static_cast<int>(std::lround((fit.offset.y + fit.size.y) * sy));
    const auto sceneStart = std::chrono::steady_clock::now();
    if (m_engine) m_renderer->draw(*m_engine, viewport, particleSeconds);
    const auto uiStart = std::chrono::steady_clock::now();
    // Processor time spent on the scene's draw calls; the graphics card may still be working on
    // them.
    m_lastSceneMs = 1000.0 * secondsBetween(sceneStart, uiStart);
    if (m_counter) m_counter->stage(DrawStage::Interface);
    m_fonts.waitBuilt();  // the first frame's upload needs the atlas
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // ImGui draws this list behind its windows, so the scene explorer stays on top of the game's
    // interface.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // ImGui works in window units here, so the fit is used without the sx and sy scaling.
    list.PushClipRect(ImVec2(fit.offset.x, fit.offset.y),
                      ImVec2(fit.offset.x + fit.size.x, fit.offset.y + fit.size.y));
    if (m_engine) {
        m_itemsFresh = false;  // the frame changed what is shown
        m_painter.paintWidgets(list, widgets(), fit);
        // Painted after the widgets so that ads cover them, with the full-screen ad over the
        // banners.
        if (auto* ads = m_engine->service<ads::AdSimulation>()) {
            // Ads belong to the screen, bars included.
            list.PushClipRect(ImVec2(0.0f, 0.0f), ImVec2(static_cast<float>(w), static_cast<float>(h)));
            m_painter.paintBanners(list, ads->visibleBanners(), fit);
            if (const auto ad = ads->adOnScreen()) m_painter.paintFullScreenAd(list, *ad, fit);
            list.PopClipRect();
        }
    }
    if (m_showStats) {
        const RenderStats& s = m_renderer->stats();
        const std::string extra =
            std::to_string(s.objectsDrawn) + " objects (" + std::to_string(s.objectsCulled) + " culled), " +
            std::to_string(s.partsDrawn) + " parts (" + std::to_string(s.partsCulled) + " culled), " +
            std::to_string(s.triangles / 1000) + "k triangles, " + std::to_string(s.particles) + " particles";
        m_painter.paintFrameStats(list, fit, m_frameStats.framesPerSecond(),
                                  m_frameStats.averageMilliseconds(), m_frameStats.worstMilliseconds(),
                                  extra);
    }
    list.PopClipRect();
    if (m_engine) m_explorer.draw(*m_engine);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (m_counter) m_counter->endFrame();
    m_lastUiMs = 1000.0 * secondsBetween(uiStart, std::chrono::steady_clock::now());
}

// Everything is set up after the log has opened, so on failure `error` is filled and any earlier
// logging goes on as before.
bool WindowFrontEnd::writeFrameStats(const std::string& file, std::string& error) {
    auto log = std::make_unique<FrameStatsLog>(file);
    if (!log->open()) {
        error = log->error();
        return false;
    }
    m_frameLog = std::move(log);
    m_counter = std::make_unique<PipelineCounter>();
    // The renderer gets a plain pointer, so the counter has to stay alive as long as the renderer
    // may use it.
    m_renderer->setCounter(m_counter.get());
    return true;
}

void WindowFrontEnd::onDraw() {
    if (!m_engine) return;
    const auto now = std::chrono::steady_clock::now();
    // The time from the start of one draw to the start of the next. The first frame has no
    // predecessor, so it is kept out of the statistics and the log.
    const double sinceLast = m_drewOnce ? secondsBetween(m_lastDraw, now) : 0.0;
    if (m_drewOnce) m_frameStats.add(sinceLast);
    m_lastDraw = now;
    render(m_engine->time().deltaTime);
    const auto swapStart = std::chrono::steady_clock::now();
    m_window.swap();
    const auto done = std::chrono::steady_clock::now();
    // Sound comes after the swap, so its work does not delay the picture and is not counted in
    // this frame's work time.
    m_sounds.update(*m_engine);
    rumble();
    const RenderStats& rs = m_renderer->stats();
    // Includes the swap, and with it any wait for the display that happens there.
    const double workMs = 1000.0 * secondsBetween(now, done);
    if (m_frameLog && m_drewOnce) {
        FrameTimes t;
        t.frameMs = 1000.0 * sinceLast;
        t.workMs = workMs;
        t.shadowMs = rs.shadowMs;
        t.terrainMs = rs.terrainMs;
        t.sceneryMs = rs.sceneryMs;
        t.objectsMs = rs.objectsMs;
        t.skyMs = rs.skyMs;
        t.uiMs = m_lastUiMs;
        t.swapMs = 1000.0 * secondsBetween(swapStart, done);
        t.triangles = rs.triangles + rs.shadowTriangles;
        t.stageTriangles = rs.stageTriangles;
        if (m_counter) t.driver = m_counter->latest();
        t.scenery = rs.sceneryShown;
        m_frameLog->add(t);
    }
    // A first start: the median work of level frames (after the scene settles) picks the quality.
    if (m_qualityChosen && m_renderer->levelShown() >= 0) {
        // Frames outside a level do not count, so menus cannot make the machine look faster than
        // it is in play.
        m_qualitySamples.push_back(workMs);
        if (m_qualitySamples.size() >= 150) {
            // Drops the first 30 of 150 samples and takes the median of the other 120, which a few
            // slow frames hardly move.
            std::vector<double> settled(m_qualitySamples.begin() + 30, m_qualitySamples.end());
            const Quality q = qualityForFrame(summarizeFrames(settled).medianMs);
            Log::info("window: graphics quality " + std::string(qualityName(q)) + " chosen from a " +
                      std::to_string(summarizeFrames(settled).medianMs) + " ms level frame");
            m_renderer->setQuality(qualitySettings(q));
            // Moved out and cleared before the call, so the choice is made once and the member is
            // already empty while the callback runs.
            auto chosen = std::move(m_qualityChosen);
            m_qualityChosen = nullptr;
            chosen(q);
        }
    }
    // Set at the end, because the checks above rely on it to recognise the first frame.
    if (!m_drewOnce) {
        m_drewOnce = true;
        m_firstFrameSeconds = secondsBetween(m_made, std::chrono::steady_clock::now());
        Log::info("window: first frame drawn " + std::to_string(m_firstFrameSeconds) +
                  " s after the window opened");
    }
}

std::string WindowFrontEnd::screenshot(const std::filesystem::path& file) {
    // Zero seconds keeps the particles where they are. There is no swap, so the pixels are read
    // from the frame just drawn and the player does not see an extra one.
    render(0.0);
    return writePng(file, m_window.readPixels());
}

}  // namespace rl::app
