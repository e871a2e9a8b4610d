// The pictures drawn from sprite names: every picture the real scenes name has a drawing of its
// own, a greyed or held button looks different from a normal one, and a level's tile shows the
// level's look.

#include "app/game_session.h"
#include "app/window/level_tile_picture.h"
#include "app/window/picture_painter.h"
#include "app/window/ui_painter.h"
#include "app/window/widget_list.h"
#include "game/level/driving_controls.h"
#include "game/menu/main_menu.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "support/temp_dir.h"
#include "window/imgui_frame.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <set>

namespace rl::app {
namespace {

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"data", "config", "state"}) std::filesystem::create_directories(dir / sub);
        frame.emplace(ImVec2(1280, 720), [this] { fonts.load(1.0f); });
    }
    void TearDown() override { frame.reset(); }
    // Every sprite the shown scene's buttons and pictures name, hidden ones too.
    void collect(Engine& engine, std::set<std::string>& out) {
        for (GameObject* o : engine.allObjects()) {
            if (auto* b = o->getComponent<Button>(); b && !b->sprite.name.empty()) out.insert(b->sprite.name);
            if (auto* i = o->getComponent<Image>(); i && !i->sprite.name.empty()) out.insert(i->sprite.name);
        }
    }
    rl::test::TempDir scratch{"rl-pictures"};
    std::filesystem::path dir = scratch.path();
    FontSet fonts;
    std::optional<testing::ImGuiFrame> frame;
};

TEST_F(PicturesTest, EveryPictureTheScenesNameIsDrawn) {
    GameSession game(SessionOptions{dir / "data", dir / "config", dir / "state", 7, true});
    ASSERT_TRUE(game.launch());
    std::set<std::string> sprites;
    collect(game.engine(), sprites);
    for (const char* scene : {"MainMenu", "GamePlay"}) {
        ASSERT_TRUE(game.engine().loadScene(scene));
        game.runFrame(0.0);
        game.runFrame(1.0 / 60);
        collect(game.engine(), sprites);
        if (auto* menu = game.engine().findObjectOfType<MainMenu>()) {
            for (const Sprite& s : menu->org_level_image) sprites.insert(s.name);
            for (const Sprite& s : menu->level_selected_image) sprites.insert(s.name);
        }
        if (auto* dc = game.engine().findObjectOfType<DrivingControls>()) {
            for (const Sprite* s :
                 {&dc->leftcontrolselected, &dc->rightcontrolselected, &dc->leftrightcontrolselected,
                  &dc->tiltcontrolselected, &dc->steeringcontrolselected, &dc->joystickcontrolselected})
                sprites.insert(s->name);
        }
    }
    game.quit();
    EXPECT_GT(sprites.size(), 40u);
    for (const std::string& s : sprites) EXPECT_TRUE(knownPicture(s)) << s << " has no picture";
    EXPECT_FALSE(knownPicture("teapot"));
    EXPECT_EQ(pictureKind("level_selected_4"), PictureKind::LevelTile);
    EXPECT_EQ(pictureKind("pedal_brake"), PictureKind::Pedal);
    EXPECT_EQ(pictureKind("button_play"), PictureKind::Icon);
    EXPECT_EQ(pictureKind("button"), PictureKind::Plain);
}

// The colours a picture leaves in a fresh draw list.
std::vector<ImU32> colours(std::string_view sprite, const PictureStyle& style) {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    const int before = list.VtxBuffer.Size;
    drawPicture(list, sprite, ImVec2(100, 100), ImVec2(300, 180), style, true);
    std::vector<ImU32> out;
    for (int i = before; i < list.VtxBuffer.Size; ++i) out.push_back(list.VtxBuffer[i].col);
    return out;
}

TEST_F(PicturesTest, GreyedAndHeldButtonsLookDifferent) {
    PictureStyle normal;
    const auto plain = colours("button_play", normal);
    EXPECT_FALSE(plain.empty());
    PictureStyle dim;
    dim.dim = true;
    PictureStyle held;
    held.pressed = true;
    EXPECT_NE(colours("button_play", dim), plain);
    EXPECT_NE(colours("button_play", held), plain);
    EXPECT_NE(colours("button_quit", normal), plain);  // another picture, another look
    // A locked level shows its padlock: more to draw than an open one.
    EXPECT_GT(colours("level_normal_3", dim).size(), colours("level_normal_3", normal).size());
}

TEST(LevelTilePicture, TheTileSpriteNamesItsLevel) {
    const std::pair<const char*, int> cases[] = {
        {"level_normal_0", 0},  {"level_selected_19", 19}, {"level_normal_", -1},
        {"level_normal_x", -1}, {"level_normal_3b", -1},   {"button_play_3", -1},
    };
    for (const auto& [sprite, level] : cases) EXPECT_EQ(levelOfSprite(sprite), level) << sprite;
}

// The mean brightness (0..3) of a tile's sky: the first thing drawn, its four corners.
float skyBrightness(const std::vector<ImU32>& colours) {
    float sum = 0.0f;
    for (ImU32 c : std::vector<ImU32>(colours.begin(),
                                      colours.begin() + std::min<std::ptrdiff_t>(4, std::ssize(colours)))) {
        const ImVec4 v = ImGui::ColorConvertU32ToFloat4(c);
        sum += (v.x + v.y + v.z) * v.w;
    }
    return sum / 4.0f;
}

TEST_F(PicturesTest, ALevelsTileShowsTheLevelsLook) {
    const PictureStyle normal;
    // Level 1 at noon, 5 by night, 11 in the snow, 16 in the evening: four different pictures.
    const auto noon = colours("level_normal_0", normal), night = colours("level_normal_4", normal);
    const auto snow = colours("level_normal_10", normal), evening = colours("level_normal_15", normal);
    EXPECT_NE(noon, night);
    EXPECT_NE(noon, snow);
    EXPECT_NE(noon, evening);
    EXPECT_LT(skyBrightness(night), skyBrightness(noon) * 0.5f);
    EXPECT_LT(skyBrightness(evening), skyBrightness(noon));
    EXPECT_TRUE(tileLandscape(4).night);
    EXPECT_FALSE(tileLandscape(15).night);
    // Snow lies on the winter tile's land: brighter than the summer's green.
    const TileLandscape summer = tileLandscape(0), winter = tileLandscape(10);
    EXPECT_GT(winter.land.r + winter.land.g + winter.land.b,
              summer.land.r + summer.land.g + summer.land.b + 0.5f);
    // The selected tile is the same landscape as the normal one, under a highlighted frame.
    EXPECT_NE(colours("level_selected_0", normal), noon);
    EXPECT_EQ(colours("level_selected_0", normal).size(), noon.size());
}

}  // namespace
}  // namespace rl::app
