// Ads never cover the game: the real scenes are played through every panel the player can reach,
// and at each stop the widgets on show (buttons, readouts, labels, titles, pictures) are mapped
// to the screen the way the window fits the canvas and checked against every banner that is up,
// at its own anchor and at the other side `BannerAtLeft` could have put it. Four screens: the
// 1280 x 720 reference window, two phones, 844 x 390 points and 2340 x 1080 pixels, and a tablet's
// 1024 x 768 (the canvas between bars above and below), each with
// the canvas the window draws there (wider than 1280 units on the phones) and with the reference
// canvas between bars. On the wide canvases nothing drawn on another widget may come off it.

#include "app/support/played_game.h"
#include "app/window/ad_layout.h"
#include "app/window/canvas_fit.h"
#include "app/window/widget_list.h"
#include "platform/ads/ad_simulation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/text_label.h"
#include "window/canvas_overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace rl::app {
namespace {

const Vec2 kScreens[] = {{1280.0f, 720.0f}, {844.0f, 390.0f}, {2340.0f, 1080.0f}, {1024.0f, 768.0f}};

std::string pathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// What the player sees and reaches: every widget but panel backgrounds and empty text, leaving out
// what a dialog's shade (a later panel with a background) wholly covers. Laid out on a canvas
// `canvasWidth` units wide, as the window lays it out on a screen wider than 16:9.
std::vector<WidgetItem> onShow(const Engine& engine, float canvasWidth = kCanvasWidth) {
    const std::vector<WidgetItem> all = collectWidgets(engine, canvasWidth);
    std::vector<WidgetItem> out;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const WidgetItem& w = all[i];
        if (w.kind == WidgetKind::Panel) continue;
        if (w.kind == WidgetKind::Label && static_cast<const TextLabel*>(w.component)->text.empty()) continue;
        bool shaded = false;
        for (std::size_t j = i + 1; j < all.size() && !shaded; ++j) {
            const WidgetItem& p = all[j];
            shaded = p.kind == WidgetKind::Panel && takesPointer(p) && covers(p.rect, w.rect) &&
                     !inside(*w.object, *p.object);
        }
        if (!shaded) out.push_back(w);
    }
    return out;
}

// Every banner up now, at its anchor and at the top-right corner (where all of them sit when
// `BannerAtLeft` is false).
std::vector<ads::VisibleBanner> reservedSlots(const Engine& engine) {
    std::vector<ads::VisibleBanner> out;
    if (const auto* network = engine.service<ads::AdSimulation>())
        for (ads::VisibleBanner b : network->visibleBanners()) {
            out.push_back(b);
            b.position = ads::AdPosition::TopRight;
            out.push_back(b);
        }
    return out;
}

// "PATH meets UNIT (position) at SCREENS" for each widget under a slot on some screen.
std::vector<std::string> overlaps(const Engine& engine) {
    std::map<std::string, std::string> found;
    const auto slots = reservedSlots(engine);
    // Each screen with the canvas the window draws on it, and with the 1280 x 720 canvas between bars.
    for (const Vec2 screen : kScreens)
        for (const CanvasFit& fit : {fitScreen(screen.x, screen.y), fitCanvas(screen.x, screen.y)}) {
            const auto widgets = onShow(engine, fit.width);
            for (const ads::VisibleBanner& slot : slots) {
                const CanvasRect ad = bannerScreenRect(slot, screen);
                for (const WidgetItem& w : widgets) {
                    const CanvasRect at{fit.toWindow(w.rect.min), fit.toWindow(w.rect.max)};
                    if (!meet(at, ad)) continue;
                    std::string& screens = found[pathOf(*w.object) + " meets " + slot.unitId + " (" +
                                                 std::string(ads::adPositionName(slot.position)) + ")"];
                    const std::string size =
                        std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
                    if (screens.find(size) == std::string::npos) screens += " " + size;
                }
            }
        }
    std::vector<std::string> out;
    for (const auto& [what, screens] : found) out.push_back(what + " at" + screens);
    return out;
}

// "PATH comes off BASE" for each widget drawn on another one of the same panel (a caption on its
// card, a mark on its picture) that the wide screens' layout moves off it: what sits together at 16:9 must
// keep together when the canvas widens.
std::vector<std::string> tornApart(const Engine& engine) {
    std::vector<std::string> out;
    const std::vector<WidgetItem> narrow = collectWidgets(engine);
    for (const Vec2 screen : kScreens) {
        const CanvasFit fit = fitScreen(screen.x, screen.y);
        if (fit.widening() <= 0.0f) continue;
        const std::vector<WidgetItem> wide = collectWidgets(engine, fit.width);
        if (wide.size() != narrow.size()) {
            out.push_back("the wide layout lists other widgets");
            continue;
        }
        for (std::size_t base = 0; base < narrow.size(); ++base) {
            const WidgetItem& b = narrow[base];
            const bool drawn = b.kind != WidgetKind::Panel || takesPointer(b);
            const bool screenWide = b.rect.size().x >= kCanvasWidth - 1.0f;
            if (!drawn || screenWide || b.kind == WidgetKind::Label) continue;
            for (std::size_t on = base + 1; on < narrow.size(); ++on) {
                // On it as its builder put it there: beside it in the same panel, or inside it.
                const GameObject& o = *narrow[on].object;
                if (o.parent() != b.object->parent() && !inside(o, *b.object)) continue;
                if (!b.rect.contains(narrow[on].rect.centre()) ||
                    wide[base].rect.contains(wide[on].rect.centre()))
                    continue;
                const std::string line = pathOf(*narrow[on].object) + " comes off " + pathOf(*b.object);
                if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
            }
        }
    }
    return out;
}

struct Stop {
    const char* name;
    const char* scenario;  // played from where the previous stop left the game
    bool bannerUp;         // a banner must be up here (else the check would prove nothing)
};

class AdSlotsLayout : public ::testing::Test {
protected:
    void visit(const std::vector<Stop>& stops) {
        for (const Stop& stop : stops) {
            SCOPED_TRACE(stop.name);
            ASSERT_EQ(game.play(stop.scenario), 0) << game.output();
            const Engine& engine = game.session().engine();
            if (stop.bannerUp) {
                EXPECT_FALSE(reservedSlots(engine).empty()) << "no banner is up";
            }
            EXPECT_FALSE(onShow(engine).empty());
            std::string report;
            for (const std::string& line : overlaps(engine)) report += "\n  " + line;
            EXPECT_TRUE(report.empty()) << "widgets under an ad slot:" << report;
            std::string torn;
            for (const std::string& line : tornApart(engine)) torn += "\n  " + line;
            EXPECT_TRUE(torn.empty()) << "widgets that a wide screen pulls apart:" << torn;
        }
    }
    test::ScratchFolder folder;
    test::PlayedGame game{folder.path()};
};

TEST_F(AdSlotsLayout, MenuPanelsKeepClearOfTheirBanners) {
    visit({
        {"loading screen",
         "clock set 2026-12-23T10:00:00\nlaunch\nwait 1\nexpect scene.name == \"Loading\"\n", false},
        {"daily reward",
         "until scene.name == \"MainMenu\" within 6\nads close\n"
         "until MainMenu.rewardCanvas.active == true within 5\nframes 2\n",
         true},
        {"reward pop-up", "click DailyRewardsInterface.buttonClaim\nframes 2\n", true},
        {"reward claimed", "click DailyRewardsInterface.buttonCloseReward\nframes 2\n", true},
        {"main panel",
         "click DailyRewardsInterface.buttonClose\nframes 2\n"
         "expect MainMenu.allPanels[0].active == true\n",
         true},
        {"settings screen", "click MainMenu.allPanels[0][\"SettingsButton\"]\nframes 2\n", true},
        {"main panel after settings", "call SettingsPage.close\nframes 2\n", true},
        {"free coins offer", "call MainMenu.clickfunction VIDEOBUTTON\nframes 2\n", true},
        {"quit dialog",
         "call MainMenu.clickfunction CLOSEREWARDBUTTON\ncall MainMenu.clickfunction QUIT\n"
         "frames 2\nads close\nframes 2\n",
         true},
        {"more games", "call MainMenu.clickfunction NO\ncall MainMenu.clickfunction MOREBUTTON\nframes 2\n",
         true},
        {"daily reward again",
         "call MainMenu.clickfunction ADSPANELCROSSBUTTON\ncall MainMenu.clickfunction DAILYREWARDBUTTON\n"
         "frames 2\n",
         true},
        {"how to play", "click DailyRewardsInterface.buttonClose\ncall MainMenu.showPanel 5\nframes 2\n",
         true},
        {"level map", "call MainMenu.clickfunction BACKBUTTON\ncall MainMenu.clickfunction PLAY\nframes 2\n",
         true},
        {"level chosen", "call MainMenu.forDayLevels 0\nframes 2\n", true},
        {"showroom", "call MainMenu.clickfunction LEVELSNEXTBUTTON\nwait 1\n", true},
        {"paint shop", "call JeepColorSettings.alljeepchar colorjeepbtn\nframes 2\n", true},
        {"smoke shop", "call JeepColorSettings.alljeepchar smokebtnclick\nwait 2\n", true},
        {"locked vehicle",
         "call JeepColorSettings.alljeepchar smokebtnclick\nwait 2\n"
         "call MainMenu.clickfunction NEXTBTNSELECT\nwait 1\n",
         true},
        {"not enough coins", "call MainMenu.clickfunction BUYBUTTON\nframes 2\n", true},
        {"loading a level",
         "call MainMenu.hideCashNotEnoughPanel\ncall MainMenu.clickfunction PREVBTNSELECT\n"
         "wait 1\ncall MainMenu.clickfunction CARSELECT\nframes 2\nads close\nframes 2\n",
         true},
    });
}

TEST_F(AdSlotsLayout, LevelPanelsKeepClearOfTheirBanners) {
    visit({
        {"instructions",
         "launch\nwait 6\ngoto GamePlay\nframes 2\nads close\nframes 2\n"
         "expect GameManager.gamePlayPanels[5].active == true\n",
         true},
        {"last instruction page",
         "call GameManager.allFunctions instructionnextbtn\ncall GameManager.allFunctions "
         "instructionnextbtn\n"
         "call GameManager.allFunctions instructionnextbtn\ncall GameManager.allFunctions "
         "instructionnextbtn\n"
         "frames 2\n",
         true},
        {"overview",
         "relaunch\nset prefs.str.instruction \"completed\"\nwait 6\ngoto GamePlay\nframes 2\n"
         "ads close\nframes 2\nexpect GameManager.gamePlayPanels[8].active == true\n",
         true},
        {"engine off", "call GameManager.allFunctions skipbuttonlvloverview\nframes 2\n", true},
        {"driving", "click GameManager.enigneonbtn\nwait 1\n", true},
        {"paused", "call GameManager.allFunctions pausebtn\nframes 2\nads close\nframes 2\n", true},
        {"settings", "call GameManager.allFunctions settingsbtnclick\nframes 2\n", true},
        // The full settings screen over the level: no room is left beside the rectangle ad (at
        // either side), which steps aside until the screen closes.
        {"settings screen", "click GameManager.settingspanel[\"MoreSettings\"]\nframes 2\n", false},
        {"settings screen waiting for a key", "click SettingsPage.keyButtons[2]\nframes 2\n", false},
        {"settings screen closed", "call SettingsPage.close\nframes 2\n", true},
        {"paused after settings", "call GameManager.allFunctions closesettings\nframes 2\n", true},
        {"respawning",
         "call GameManager.allFunctions resumebtn\nframes 2\ntrigger checkpointstart\n"
         "trigger respawnplane\nframes 2\n",
         true},
        {"out of lives", "wait 2\nset GameManager.starsLifeCounter 0\ntrigger respawnplane\nframes 2\n",
         true},
        {"out of fuel",
         "call GameManager.allFunctions rewardedvideoforrespawncross\nwait 2\n"
         "set vehicle.fuel 0\nwait 1\n",
         true},
        {"failed",
         "call GameManager.allFunctions rewardedvideoforrefuelvehiclecross\nwait 1\nads close\n"
         "frames 2\n",
         true},
        {"level complete",
         "call GameManager.allFunctions restartbtn\nwait 3\nframes 2\nads close\n"
         "call GameManager.allFunctions skipbuttonlvloverview\nclick GameManager.enigneonbtn\n"
         "trigger Finish\nwait 5\nads close\n"
         "until LevelRewardCount.completePanelButtons[2].active == true within 30\n"
         "ads close\nframes 2\n",
         true},
    });
}

}  // namespace
}  // namespace rl::app
