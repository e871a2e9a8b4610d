// The shop's wiring in the menu scene: each colour button previews its own number and each of the
// other buttons does what its caption says. What the operations do is played through the real scenes
// in tests/scenarios/customization.

#include "content/scenes/menu_scene.h"
#include "game/customization/jeep_color_settings.h"
#include "game/menu/main_menu.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/ui/button.h"
#include "platform/store/preference_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using Cmd = MainMenu::forBtns;

// Loads the menu scene alone, over a preference store in a scratch directory, and holds handles to
// the menu and the shop. The tests look buttons up by path, click them through press and then read
// the result from the shop's fields, its statics or the stored preferences. No frame is run, so
// what is checked is what the click itself did.
class CustomizationPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static members outlive a fixture, so both classes are reset before the scene is built
        // and can set them anew.
        MainMenu::resetStatics();
        JeepColorSettings::resetStatics();
        ASSERT_TRUE(prefs.open(m_dir).usable());
        engine.setPreferenceStore(&prefs);
        engine.addScene("MainMenu", rl::content::buildMenuScene);
        engine.loadScene(0);
        menu = rl::Handle<MainMenu>(MainMenu::instance.get());
        shop = rl::Handle<JeepColorSettings>(engine.findObjectOfType<JeepColorSettings>());
        ASSERT_TRUE(menu);
        ASSERT_TRUE(shop);
    }
    void TearDown() override {
        // The engine was given a pointer to the store, so it shuts down first, while the store is
        // still open.
        engine.shutdown();
        prefs.close();
    }

    // The scene object at "Root/Child/Grandchild", by names.
    rl::GameObject* find(const std::string& path) const {
        std::stringstream names(path);
        std::string name;
        std::getline(names, name, '/');
        rl::GameObject* at = nullptr;
        // The search goes on after a match, so of several roots with the same name the last one
        // wins; the child search below does the same.
        for (rl::GameObject* o : engine.allObjects())
            if (!o->parent() && o->name() == name) at = o;
        while (at && std::getline(names, name, '/')) {
            rl::GameObject* next = nullptr;
            for (rl::GameObject* c : at->children())
                if (c->name() == name) next = c;
            // A missing step leaves null here, which ends the loop and becomes the result, so
            // callers test for null.
            at = next;
        }
        return at;
    }

    // Presses it as a player would once its panel is up. The ad facade lives in the loading scene,
    // so a menu command's ad call ends the press here, after the command is stored.
    void press(const std::string& path) {
        rl::GameObject* o = find(path);
        // A fatal assertion in a helper returns from the helper only; the calling test carries on
        // to its own checks.
        ASSERT_NE(o, nullptr) << path;
        rl::Button* button = o->getComponent<rl::Button>();
        ASSERT_NE(button, nullptr) << path;
        // The button and its parents stay active after the press, so later presses in the same
        // test start with those panels open.
        for (rl::GameObject* at = o; at; at = at->parent()) at->setActive(true);
        button->interactable = true;
        try {
            // When the click throws, this expectation is never evaluated, and the caller's check
            // of the resulting state decides. Only runtime_error is absorbed; an exception of
            // another type still fails the test.
            EXPECT_TRUE(button->click());
        } catch (const std::runtime_error&) {
        }
    }

    // The shop's private numbers, through its class table as the scenario runner reads them.
    int privateInt(const char* field) const {
        const rl::FieldInfo* f = JeepColorSettings::classInfo().findField(field);
        // The class table works from the Component base, hence the cast before the address is
        // taken. The name must be a listed field that holds a 32-bit integer, as nothing here
        // checks either.
        return *static_cast<std::int32_t*>(f->address(static_cast<rl::Component*>(shop.get())));
    }

    rl::Engine engine;
    rl::PreferenceStore prefs;
    rl::Handle<MainMenu> menu;
    rl::Handle<JeepColorSettings> shop;

private:
    rl::test::TempDir m_scratch{"rl-customization-panel"};
    // Initialised from m_scratch, so it has to be declared after it.
    std::filesystem::path m_dir = m_scratch.path() / "prefs";
};

TEST_F(CustomizationPanelTest, EachColourButtonPreviewsItsOwnNumber) {
    for (int v = 1; v <= 3; ++v)
        for (int paint = 11; paint >= 0; --paint) {
            // Numbers run from 11 down to 0 and jump back to 11 for the next panel, so two presses
            // in a row never expect the same value. A button that left the index alone would show
            // the previous number and fail.
            press("MenuCanvas/ShowroomPanel/ColorsPanel" + std::to_string(v) + "/Paint" +
                  std::to_string(paint) + "/Button");
            EXPECT_EQ(privateInt("indexcolor"), paint) << "vehicle " << v;
        }
    for (int v = 1; v <= 5; ++v)
        for (int smoke = 5; smoke >= 0; --smoke) {
            press("MenuCanvas/ShowroomPanel/SmokePanel" + std::to_string(v) + "/Smoke" +
                  std::to_string(smoke) + "/Button");
            EXPECT_EQ(privateInt("indexsmoke"), smoke) << "vehicle " << v;
        }
}

TEST_F(CustomizationPanelTest, EachButtonDoesWhatItSays) {
    JeepColorSettings& s = *shop;
    // Each case brings the scene into a state where done is false, and the loop confirms that
    // before pressing. Without that check, a button that does nothing could pass on a state left
    // by an earlier case.
    const struct {
        const char* path;
        std::function<void()> before;
        std::function<bool()> done;
    } cases[] = {
        {"MenuCanvas/ShowroomPanel/PaintButton", [&] { s.colorsPanel->setActive(false); },
         [&] { return s.colorsPanel->activeSelf(); }},
        {"MenuCanvas/ShowroomPanel/SmokeButton", [] {}, [] { return JeepColorSettings::lerpcambool; }},
        {"MenuCanvas/ShowroomPanel/ColorsPanel1/BuyButton",
         [&] {
             prefs.setInt("TOTALSCORE", 100);
             s.jeepcolorsettings(1);
         },
         [&] { return prefs.getInt("jeep1color1") == 1; }},
        {"MenuCanvas/ShowroomPanel/SmokePanel1/BuyButton",
         [&] {
             // The number selected here returns in the key that is read back: 2 leads to
             // jeep1smoke2, as 1 leads to jeep1color1 in the case above.
             prefs.setInt("TOTALSCORE", 150);
             s.smokeselection(2);
         },
         [&] { return prefs.getInt("jeep1smoke2") == 1; }},
        {"MenuCanvas/ShowroomPanel/ColorsPanel2/CloseButton",
         [&] {
             // Opens two panels other than the one the button is on, so a handler that closed just
             // its own panel would fail.
             s.colorsPanel1->setActive(true);
             s.smokeselectionpanel4->setActive(true);
         },
         [&] {
             return !s.colorsPanel1->activeSelf() && !s.colorsPanel2->activeSelf() &&
                    !s.smokeselectionpanel4->activeSelf();
         }},
        {"MenuCanvas/ShowroomPanel/WatchVideoLessCashPanel/OkButton",
         [&] { s.watchvideolesscashjeepcolor->setActive(true); },
         [&] { return !s.watchvideolesscashjeepcolor->activeSelf(); }},
        {"MenuCanvas/ShowroomPanel/JeepUnlockFirstPanel/OkButton",
         [&] { s.jeepunlockfirstpanel->setActive(true); },
         [&] { return !s.jeepunlockfirstpanel->activeSelf(); }},
        {"MenuCanvas/ShowroomPanel/WatchVideoLessCashPanel/FreeCoinsButton",
         [&] {
             // Both effects are required: the panel closed and the command stored. Each must have
             // happened by the time an ad call throws and ends the press.
             s.watchvideolesscashjeepcolor->setActive(true);
             menu->clickBtns = Cmd::NONE;
         },
         [&] { return !s.watchvideolesscashjeepcolor->activeSelf() && menu->clickBtns == Cmd::VIDEOBUTTON; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        c.before();
        EXPECT_FALSE(c.done());
        press(c.path);
        EXPECT_TRUE(c.done());
    }
}

TEST_F(CustomizationPanelTest, TheSmokeViewHidesTheShowroomControls) {
    for (const char* path : {"MenuCanvas/ShowroomPanel/PreviousButton", "MenuCanvas/ShowroomPanel/NextButton",
                             "MenuCanvas/ShowroomPanel/BuyButton", "MenuCanvas/ShowroomPanel/SelectButton",
                             "MenuCanvas/ShowroomPanel/BackButton", "MenuCanvas/ShowroomPanel/Abilities"}) {
        SCOPED_TRACE(path);
        rl::GameObject* o = find(path);
        ASSERT_NE(o, nullptr);
        // Matched by object identity anywhere in the list, so the order of the entries and any
        // further ones do not matter.
        bool listed = false;
        for (const auto& h : shop->alljeepselectionGUI) listed = listed || h.get() == o;
        EXPECT_TRUE(listed);
    }
    // The Paint and Smoke buttons stay: the Smoke button is the way back.
    for (const auto& h : shop->alljeepselectionGUI) {
        EXPECT_NE(h.get(), &shop->smokebtn->gameObject());
        EXPECT_NE(h.get(), &shop->paintbtn->gameObject());
    }
}

}  // namespace
