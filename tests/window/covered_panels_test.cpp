// A panel opened over another hides what it stands on: the level's settings panel opens over the
// pause panel, and the pause panel's title and buttons must not show through between the settings'
// controls (through the settings' see-through shade they read as ghost buttons under its own).
// Checked on the widgets as the window lays them out, at 16:9 and on the phones' wider canvases.

#include "app/support/played_game.h"
#include "app/window/canvas_fit.h"
#include "app/window/widget_list.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/text_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rl::app {
namespace {

bool inside(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

bool covers(const CanvasRect& outer, const CanvasRect& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
           outer.max.y >= inner.max.y;
}

// "NAME at WIDTH" for each drawn widget under `below` that no nearly opaque panel of `above`
// wholly covers, on a canvas `canvasWidth` units wide.
std::vector<std::string> showingThrough(const Engine& engine, const GameObject& below,
                                        const GameObject& above, float canvasWidth) {
    const std::vector<WidgetItem> all = collectWidgets(engine, canvasWidth);
    std::vector<CanvasRect> cards;
    for (const WidgetItem& w : all)
        if (w.kind == WidgetKind::Panel && inside(*w.object, above) &&
            static_cast<const UiRect*>(w.component)->background.a >= 0.95f)
            cards.push_back(w.rect);
    std::vector<std::string> out;
    for (const WidgetItem& w : all) {
        if (w.kind == WidgetKind::Panel || !inside(*w.object, below)) continue;
        if (w.kind == WidgetKind::Label && static_cast<const TextLabel*>(w.component)->text.empty()) continue;
        bool hidden = false;
        for (const CanvasRect& card : cards) hidden = hidden || covers(card, w.rect);
        if (!hidden) out.push_back(w.object->name() + " at " + std::to_string(int(canvasWidth)));
    }
    return out;
}

TEST(CoveredPanels, TheLevelSettingsHideThePausePanelUnderThem) {
    test::ScratchFolder folder;
    test::PlayedGame game{folder.path()};
    ASSERT_EQ(game.play("set prefs.str.instruction \"completed\"\nads fill off\nlaunch\n"
                        "until scene.name == \"MainMenu\" within 8\ngoto GamePlay\n"
                        "call GameManager.allFunctions skipbuttonlvloverview\n"
                        "call GameManager.allFunctions pausebtn\nframes 2\n"
                        "call GameManager.allFunctions settingsbtnclick\nframes 2\n"
                        "expect GameManager.gamePlayPanels[1].active == true\n"
                        "expect GameManager.settingspanel.active == true\n"),
              0)
        << game.output();
    const Engine& engine = game.session().engine();
    const GameObject* pause = nullptr;
    const GameObject* settings = nullptr;
    for (GameObject* o : engine.allObjects()) {
        if (o->name() == "PausePanel") pause = o;
        if (o->name() == "SettingsPanel") settings = o;
    }
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(settings, nullptr);
    for (const Vec2 screen : {Vec2(1280.0f, 720.0f), Vec2(844.0f, 390.0f), Vec2(2340.0f, 1080.0f)}) {
        std::string report;
        for (const std::string& line :
             showingThrough(engine, *pause, *settings, fitScreen(screen.x, screen.y).width))
            report += "\n  " + line;
        EXPECT_TRUE(report.empty()) << "pause widgets showing through the settings:" << report;
    }
}

}  // namespace
}  // namespace rl::app
