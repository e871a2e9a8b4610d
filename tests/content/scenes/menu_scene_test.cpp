// The menu scene's wiring: every button does something, and each sends the command its caption
// promises. What the commands do is played through the real scenes in tests/scenarios/menu.

#include "content/scenes/menu_scene.h"
#include "game/menu/main_menu.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/store/preference_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using Cmd = MainMenu::forBtns;

// Each test gets a freshly loaded menu scene with its own store in a scratch directory. Buttons
// are reached either by walking all the objects or by path, and press clicks them directly,
// without input events or frames. The outcome is then read from the menu, as the last command
// stored in clickBtns or as the active state of its panels.
class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_store.open(m_dir).usable());
        engine.setPreferenceStore(&m_store);
        engine.addScene("MainMenu", rl::content::buildMenuScene);
        engine.loadScene(0);
        // Taken after the load, because the scene builder is what creates the menu this instance
        // refers to.
        menu = rl::Handle<MainMenu>(MainMenu::instance.get());
        ASSERT_TRUE(menu);
    }
    void TearDown() override {
        // The engine holds a pointer to the store, so the store is closed only once the engine has
        // shut down.
        engine.shutdown();
        m_store.close();
    }

    // The scene object at "Root/Child/Grandchild", by names.
    rl::GameObject* find(const std::string& path) const {
        std::stringstream names(path);
        std::string name;
        // The first name is matched among objects without a parent, and each later one among the
        // direct children of the last match. For "MenuCanvas/QuitPanel/QuitDialog/NoButton" that
        // is one root search and three child searches.
        std::getline(names, name, '/');
        rl::GameObject* at = nullptr;
        for (rl::GameObject* o : engine.allObjects())
            if (!o->parent() && o->name() == name) at = o;
        while (at && std::getline(names, name, '/')) {
            rl::GameObject* next = nullptr;
            for (rl::GameObject* c : at->children())
                if (c->name() == name) next = c;
            // A name with no match makes this null and stops the walk, so a wrong path yields null
            // and not the nearest ancestor.
            at = next;
        }
        return at;
    }

    // Presses the button as a player would once its panel is up; the ad facade lives in the
    // loading scene, so a command's ad call ends the press here (after the command is stored).
    void press(rl::Button& button) {
        for (rl::GameObject* o = &button.gameObject(); o; o = o->parent()) o->setActive(true);
        // Set by force, so the test judges what the button is bound to and not whether the menu
        // would currently allow the press.
        button.interactable = true;
        try {
            // A throwing click skips this expectation, which leaves the comparison of the stored
            // command in the calling test to decide.
            EXPECT_TRUE(button.click());
        } catch (const std::runtime_error&) {
        }
    }

    rl::Engine engine;
    rl::Handle<MainMenu> menu;

private:
    rl::test::TempDir m_scratch{"rl-menu-scene"};
    std::filesystem::path m_dir = m_scratch.path() / "prefs";
    rl::PreferenceStore m_store;
};

// The daily reward's panel binds its own buttons when it starts.
bool inRewardCanvas(const rl::GameObject& o) {
    // The walk begins with the object itself, so the canvas counts as inside too; running out of
    // parents means it is outside.
    for (const rl::GameObject* at = &o; at; at = at->parent())
        if (at->name() == "RewardCanvas") return true;
    return false;
}

TEST_F(MenuSceneTest, EveryButtonIsBound) {
    int buttons = 0;
    for (rl::GameObject* o : engine.allObjects()) {
        // These would be counted as unbound, since no frame is run before the check.
        if (inRewardCanvas(*o)) continue;
        if (auto* b = o->getComponent<rl::Button>()) {
            ++buttons;
            EXPECT_GT(b->handlerCount(), 0u) << o->name() << " does nothing";
        }
    }
    // Guards against a loop that found little or nothing and so passed without testing: 40 buttons
    // fail, 41 are enough.
    EXPECT_GT(buttons, 40);  // the twenty levels and the panels' own
}

TEST_F(MenuSceneTest, EachButtonSendsItsCommand) {
    const struct {
        const char* path;
        Cmd command;
    } cases[] = {
        {"MenuCanvas/MainPanel/PlayButton", Cmd::PLAY},
        {"MenuCanvas/MainPanel/FreeCoinsButton", Cmd::VIDEOBUTTON},
        {"MenuCanvas/MainPanel/DailyRewardButton", Cmd::DAILYREWARDBUTTON},
        {"MenuCanvas/MainPanel/RateButton", Cmd::RATEUS},
        {"MenuCanvas/MainPanel/MoreGamesButton", Cmd::MOREBUTTON},
        {"MenuCanvas/MainPanel/ShareButton", Cmd::SHAREUS},
        {"MenuCanvas/MainPanel/QuitButton", Cmd::QUIT},
        {"MenuCanvas/MainPanel/SoundOnButton", Cmd::SOUNDON},
        {"MenuCanvas/MainPanel/SoundOffButton", Cmd::SOUNDOFF},
        {"MenuCanvas/LevelMapPanel/BackButton", Cmd::LEVELSBACK},
        {"MenuCanvas/LevelMapPanel/NextButton", Cmd::LEVELSNEXTBUTTON},
        {"MenuCanvas/ShowroomPanel/PreviousButton", Cmd::PREVBTNSELECT},
        {"MenuCanvas/ShowroomPanel/NextButton", Cmd::NEXTBTNSELECT},
        {"MenuCanvas/ShowroomPanel/BuyButton", Cmd::BUYBUTTON},
        {"MenuCanvas/ShowroomPanel/SelectButton", Cmd::CARSELECT},
        {"MenuCanvas/ShowroomPanel/BackButton", Cmd::SELECTPANELBACK},
        {"MenuCanvas/QuitPanel/QuitDialog/YesButton", Cmd::YES},
        {"MenuCanvas/QuitPanel/QuitDialog/NoButton", Cmd::NO},
        {"MenuCanvas/HowToPlayPanel/BackButton", Cmd::BACKBUTTON},
        {"MenuCanvas/WatchVideoPanel/WatchVideoDialog/WatchButton", Cmd::REWARDVIDEOBUTTON},
        {"MenuCanvas/WatchVideoPanel/WatchVideoDialog/CloseButton", Cmd::CLOSEREWARDBUTTON},
        {"MenuCanvas/AllAdsPanel/AdsDialog/CrossButton", Cmd::ADSPANELCROSSBUTTON},
        {"MenuCanvas/NotEnoughCashPanel/CashDialog/GetCoinsButton", Cmd::VIDEOBUTTON},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        rl::GameObject* o = find(c.path);
        ASSERT_NE(o, nullptr);
        rl::Button* b = o->getComponent<rl::Button>();
        ASSERT_NE(b, nullptr);
        // Cleared for every case, so a button that sends nothing reads as NONE and cannot pass on
        // an earlier command. VIDEOBUTTON, for one, is expected from two different buttons.
        menu->clickBtns = Cmd::NONE;
        press(*b);
        // Compared as integers so that a failure prints plain command numbers.
        EXPECT_EQ(static_cast<int>(menu->clickBtns), static_cast<int>(c.command));
    }
}

TEST_F(MenuSceneTest, HowToPlayOpensTheFurtherPanelAlone) {
    rl::GameObject* o = find("MenuCanvas/MainPanel/HowToPlayButton");
    ASSERT_NE(o, nullptr);
    press(*o->getComponent<rl::Button>());
    // Checks every panel in both directions: the one at FurtherPanel must be active and each other
    // one inactive. As press switches on the parents of the button, a listed panel among them has
    // to be closed again by the handler.
    for (int k = 0; k < MainMenu::PanelCount; ++k)
        EXPECT_EQ(menu->allPanels.at(static_cast<std::size_t>(k))->activeSelf(), k == MainMenu::FurtherPanel)
            << k;
}

}  // namespace
