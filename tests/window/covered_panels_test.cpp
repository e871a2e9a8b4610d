// A panel opened over another hides what it stands on: the level's settings panel opens over the
// pause panel, and the pause panel's title and buttons must not show through between the settings'
// controls (through the settings' see-through shade they read as ghost buttons under its own).
// And no words lie on other words: the texts and buttons on show at each stop keep apart, a record
// line beside a title included. Checked on the widgets as the window lays them out, at 16:9 and on
// the phones' wider canvases.

#include "app/support/played_game.h"
#include "app/window/canvas_fit.h"
#include "app/window/widget_list.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/text_label.h"
#include "window/canvas_overlap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rl::app {
namespace {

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

// "A meets B at WIDTH" for each two texts or buttons on show whose boxes meet, neither drawn on
// the other (a caption inside its button, a label on its own picture): a later panel with a
// background that wholly covers one hides it.
std::vector<std::string> wordsOnWords(const Engine& engine, float canvasWidth) {
    const std::vector<WidgetItem> all = collectWidgets(engine, canvasWidth);
    std::vector<std::size_t> words;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const WidgetItem& w = all[i];
        const bool text =
            w.kind == WidgetKind::Label && !static_cast<const TextLabel*>(w.component)->text.empty();
        if (!text && w.kind != WidgetKind::Button) continue;
        bool hidden = false;
        for (std::size_t j = i + 1; j < all.size() && !hidden; ++j)
            hidden = all[j].kind == WidgetKind::Panel && takesPointer(all[j]) &&
                     covers(all[j].rect, w.rect) && !inside(*w.object, *all[j].object);
        if (!hidden) words.push_back(i);
    }
    std::vector<std::string> out;
    for (std::size_t a = 0; a < words.size(); ++a)
        for (std::size_t b = a + 1; b < words.size(); ++b) {
            const WidgetItem& x = all[words[a]];
            const WidgetItem& y = all[words[b]];
            if (inside(*x.object, *y.object) || inside(*y.object, *x.object)) continue;
            if (meet(x.rect, y.rect))
                out.push_back(x.object->name() + " meets " + y.object->name() + " at " +
                              std::to_string(int(canvasWidth)));
        }
    return out;
}

class WordsApart : public ::testing::Test {
protected:
    void check(const char* stop, const std::string& scenario) {
        SCOPED_TRACE(stop);
        ASSERT_EQ(game.play(scenario), 0) << game.output();
        std::string report;
        for (const Vec2 screen : {Vec2(1280.0f, 720.0f), Vec2(844.0f, 390.0f)})
            for (const std::string& line :
                 wordsOnWords(game.session().engine(), fitScreen(screen.x, screen.y).width))
                report += "\n  " + line;
        EXPECT_TRUE(report.empty()) << "texts or buttons on one another:" << report;
    }
    test::ScratchFolder folder;
    test::PlayedGame game{folder.path()};
};

TEST_F(WordsApart, OnTheMenuPagesAndInTheLevelWithARecord) {
    check("main panel",
          "set prefs.str.instruction \"completed\"\nads fill off\nlaunch\n"
          "until scene.name == \"MainMenu\" within 8\nframes 2\n");
    check("level map", "call MainMenu.clickfunction PLAY\ncall MainMenu.forDayLevels 0\nframes 2\n");
    check("showroom", "call MainMenu.clickfunction LEVELSNEXTBUTTON\nframes 2\n");
    check("overview", "goto GamePlay\nframes 2\n");
    check("driving",
          "call GameManager.allFunctions skipbuttonlvloverview\nclick GameManager.enigneonbtn\n"
          "frames 2\n");
    check("paused", "call GameManager.allFunctions pausebtn\nframes 2\n");
    check("settings", "call GameManager.allFunctions settingsbtnclick\nframes 2\n");
    check("win panel",
          "call GameManager.allFunctions closesettings\ncall GameManager.allFunctions resumebtn\n"
          "autopilot on\nuntil GameManager.gamePlayPanels[2].active == true within 120\n"
          "autopilot off\n"
          "until LevelRewardCount.completePanelButtons[2].active == true within 60\n"
          "expect RunRecorder.newRecord == true\n");
    check("watching the replay",
          "click RunRecorder.watchReplayButton\nframes 3\n"
          "call GameManager.allFunctions skipbuttonlvloverview\nframes 3\n"
          "expect RunRecorder.watching == true\n"
          "expect RunRecorder.slowMotionButton.activeInHierarchy == true\n");
    check("overview with a record",
          "call GameManager.allFunctions homebtn\n"
          "until scene.name == \"MainMenu\" within 5\ngoto GamePlay\nframes 30\n"
          "expect RunRecorder.overviewRecordLabel.active == true\n");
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
