// No button caption wraps: every button of the menu and the level scene, shown or not, has its
// caption measured with the game's own font at the size the painter draws it, on each supported
// screen (the 1280 x 720 window and two phones), and must fit one line of its caption box.

#include "app/support/played_game.h"
#include "app/window/canvas_fit.h"
#include "app/window/ui_painter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

namespace rl::app {
namespace {

const Vec2 kScreens[] = {{1280.0f, 720.0f}, {844.0f, 390.0f}, {2340.0f, 1080.0f}};

class ButtonLabels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ImGui::CreateContext();
        fonts = new FontSet;
        fonts->load(1.0f);
        ImGui::GetIO().Fonts->Build();
    }
    static void TearDownTestSuite() {
        delete fonts;
        ImGui::DestroyContext();
    }

    static std::size_t lines(const std::string& text, const CaptionLayout& box) {
        return layoutText(*fonts, text, box.size, box.max.x - box.min.x, box.max.y - box.min.y).lines.size();
    }

    // "NAME: CAPTION at WxH" for every caption that needs a second line.
    std::string wrapped(const Engine& engine) {
        std::string out;
        for (GameObject* o : engine.allObjects()) {
            const auto* button = o->getComponent<Button>();
            const auto* rect = o->getComponent<UiRect>();
            if (!button || !rect) continue;
            for (const Vec2 screen : kScreens) {
                const CanvasFit fit = fitCanvas(screen.x, screen.y);
                const Vec2 at(o->position());
                const Vec2 min = fit.toWindow(at - rect->size * 0.5f),
                           max = fit.toWindow(at + rect->size * 0.5f);
                const auto caption = captionLayout(*button, ImVec2(min.x, min.y), ImVec2(max.x, max.y), fit);
                if (caption && lines(button->caption, *caption) > 1)
                    out += "\n  " + o->name() + ": \"" + button->caption + "\" in " +
                           std::to_string(int(caption->max.x - caption->min.x)) + "x" +
                           std::to_string(int(caption->max.y - caption->min.y)) + " at " +
                           std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
            }
        }
        return out;
    }

    static FontSet* fonts;
    test::ScratchFolder folder;
    test::PlayedGame game{folder.path()};
};
FontSet* ButtonLabels::fonts = nullptr;

TEST_F(ButtonLabels, TheMeasureCatchesACaptionTooLongForItsButton) {
    ImFont* font = fonts->pick(30.0f);
    ASSERT_NE(font, nullptr);
    // A box that fits one line; one that only a smaller size fits; one too narrow for both words.
    EXPECT_EQ(lines("Play", CaptionLayout{ImVec2(0, 0), ImVec2(200, 40), 30.0f}), 1u);
    EXPECT_EQ(lines("More games", CaptionLayout{ImVec2(0, 0), ImVec2(150, 40), 30.0f}), 1u);
    EXPECT_EQ(lines("More games", CaptionLayout{ImVec2(0, 0), ImVec2(100, 80), 30.0f}), 2u);
}

// A word on a button is drawn however short it is ("No" beside "Yes", "OK"); a caption that only
// names the button's own sign (the arrows, the close cross, the pause bars) is left to the picture.
TEST_F(ButtonLabels, ShortWordsAreDrawnAndSignsAreLeftToThePicture) {
    struct Case {
        const char* scene;
        const char* button;
        bool drawn;
    };
    const Case cases[] = {
        {"MainMenu", "YesButton", true},
        {"MainMenu", "NoButton", true},
        {"MainMenu", "PopUpCloseButton", true},
        {"MainMenu", "CrossButton", false},
        {"MainMenu", "PreviousButton", false},
        {"GamePlay", "PauseButton", false},
        {"GamePlay", "Left", false},
        {"GamePlay", "Gas", true},
    };
    ASSERT_EQ(game.play("launch\nuntil scene.name == \"MainMenu\" within 7\nframes 2\n"), 0) << game.output();
    const CanvasFit fit = fitCanvas(1280.0f, 720.0f);
    for (const char* scene : {"MainMenu", "GamePlay"}) {
        if (std::string(scene) == "GamePlay") {
            ASSERT_EQ(game.play("goto GamePlay\nframes 2\n"), 0) << game.output();
        }
        for (const Case& c : cases) {
            if (std::string(c.scene) != scene) continue;
            SCOPED_TRACE(c.button);
            const Button* found = nullptr;
            for (GameObject* o : game.session().engine().allObjects())
                if (o->name() == c.button && o->getComponent<Button>()) found = o->getComponent<Button>();
            ASSERT_NE(found, nullptr);
            ASSERT_FALSE(found->caption.empty());
            EXPECT_EQ(captionLayout(*found, ImVec2(0, 0), ImVec2(220, 64), fit).has_value(), c.drawn)
                << "caption \"" << found->caption << "\"";
        }
    }
}

TEST_F(ButtonLabels, NoCaptionWrapsInTheMenuOrTheLevel) {
    ASSERT_EQ(game.play("launch\nuntil scene.name == \"MainMenu\" within 7\nframes 2\n"), 0) << game.output();
    EXPECT_EQ(wrapped(game.session().engine()), "") << "captions that wrap in the menu";
    ASSERT_EQ(game.play("goto GamePlay\nframes 2\n"), 0) << game.output();
    EXPECT_EQ(wrapped(game.session().engine()), "") << "captions that wrap in the level";
}

}  // namespace
}  // namespace rl::app
