/*
 * Reports the running game's state as one JSON object. setProbeTarget stores the session and
 * window, and each rl_probe call has describe() read both afresh and turns the result into text.
 * Places start in canvas units and pass through a single CanvasFit, so widgets and the ad's close
 * button share one scale. describe() tests only the session, so a running session must come with
 * its window.
 */
#include "app/web/web_probe.h"

#include "app/game_session.h"
#include "app/window/ad_layout.h"
#include "app/window/canvas_fit.h"
#include "app/window/game_window.h"
#include "app/window/widget_list.h"
#include "game/state/saved_keys.h"
#include "platform/ads/ad_simulation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text_label.h"
#include "platform/vehicle/vehicle_controller.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

namespace rl::app {
namespace {

// Both are borrowed: nothing here frees them, so they must stay alive while probes may come, or be
// replaced through setProbeTarget. A null session is enough to switch the report off.
GameSession* g_session = nullptr;
GameWindow* g_window = nullptr;

const char* kindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Panel:
            return "panel";
        case WidgetKind::Image:
            return "image";
        case WidgetKind::Slider:
            return "slider";
        case WidgetKind::Button:
            return "button";
        case WidgetKind::Label:
            return "label";
        case WidgetKind::SteeringWheel:
            return "wheel";
        case WidgetKind::Joystick:
            return "joystick";
    }
    return "?";
}

nlohmann::json describe() {
    nlohmann::json out;
    // Returns before the engine or window is touched. Every other key is then absent, so a reader
    // checks "running" first.
    if (!g_session || !g_session->running()) {
        out["running"] = false;
        return out;
    }
    Engine& engine = g_session->engine();
    out["running"] = true;
    out["scene"] = engine.activeScene() ? engine.activeScene()->name() : "";
    int w = 0, h = 0, dw = 0, dh = 0;
    g_window->size(w, h);
    g_window->drawableSize(dw, dh);
    out["window"] = {w, h};
    out["drawable"] = {dw, dh};
    // Fitted to window points, not drawable pixels. A 1600 x 720 window gives scale 1 and width
    // 1600, and collectWidgets gets that same width so that edge widgets match.
    const CanvasFit fit = fitScreen(static_cast<float>(w), static_cast<float>(h));
    nlohmann::json widgets = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::array();  // what the labels on screen read
    for (const WidgetItem& item : collectWidgets(engine, fit.width)) {
        // Labels give only their text, without a place. The cast relies on the kind to tell the
        // component's type.
        if (item.kind == WidgetKind::Label) {
            const std::string& text = static_cast<TextLabel*>(item.component)->text;
            if (!text.empty()) texts.push_back(text);
            continue;
        }
        if (item.kind != WidgetKind::Button && item.kind != WidgetKind::SteeringWheel &&
            item.kind != WidgetKind::Joystick && item.kind != WidgetKind::Slider)
            continue;
        // Width and height are differences of converted corners, so the offset cancels: at scale
        // 0.8, 100 canvas units become 80 points.
        const Vec2 a = fit.toWindow(item.rect.min), b = fit.toWindow(item.rect.max);
        nlohmann::json entry{{"kind", kindName(item.kind)},
                             {"name", item.object->name()},
                             {"x", a.x},
                             {"y", a.y},
                             {"w", b.x - a.x},
                             {"h", b.y - a.y}};
        if (item.kind == WidgetKind::Button) {
            auto* button = static_cast<Button*>(item.component);
            entry["caption"] = button->caption;
            entry["pressable"] = button->interactable;
        }
        widgets.push_back(std::move(entry));
    }
    out["widgets"] = std::move(widgets);
    out["texts"] = std::move(texts);
    // Present while an ad is on screen, even during the count before it may be closed; the key
    // alone does not say a tap will work.
    if (auto* ads = engine.service<ads::AdSimulation>(); ads && ads->adOnScreen()) {
        const CanvasRect close = adCloseButtonRect(fit.width);
        const Vec2 a = fit.toWindow(close.min), b = fit.toWindow(close.max);
        out["adClose"] = {{"x", a.x}, {"y", a.y}, {"w", b.x - a.x}, {"h", b.y - a.y}};
    }
    if (auto* vehicle = engine.findObjectOfType<vehicle::VehicleController>()) {
        const Vec3 p = vehicle->gameObject().position();
        const Vec3 f = vehicle->gameObject().forward();
        out["vehicle"] = {{"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}};
    }
    // Read from the store, not the scene, so both values are there without a vehicle too.
    PreferenceStore& store = g_session->store();
    out["wallet"] = store.getInt(game::keys::TotalScore);
    out["unlockedLevels"] = store.getInt(game::keys::UnlockLevels);
    return out;
}

}  // namespace

void setProbeTarget(GameSession* session, GameWindow* window) {
    g_session = session;
    g_window = window;
}

}  // namespace rl::app

// The page's read of the game, as JSON text valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rl_probe() {
    // Static because the returned pointer must outlive this function; a local string would be gone
    // on return.
    static std::string text;
    text = rl::app::describe().dump();
    return text.c_str();
}
