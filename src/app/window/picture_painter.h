#pragma once
// The game's pictures, drawn by code from a sprite's name: the name's words pick the picture
// ("button_play": a play triangle; "level_selected_3": a highlighted level tile; "pedal_gas": the
// gas pedal; "star_empty": a star outline; "steer_wheel_selected": a steering wheel, highlighted).
// Words "selected" highlight and a dim picture is greyed. An unknown name is a plain tile.

#include <imgui.h>

#include <string_view>

namespace rl::app {

// How a picture is drawn; `area` is in window points.
struct PictureStyle {
    ImU32 tint = IM_COL32_WHITE;  // multiplies the picture's own colours (an image's colour)
    bool dim = false;             // not interactable: greyed
    bool pressed = false;         // held down: darker, pushed in
    bool tile = true;             // buttons sit on a tile; an image's icon stands alone
};

// What a name means for drawing, decided from its words.
enum class PictureKind { Plain, Icon, LevelTile, Pedal };
PictureKind pictureKind(std::string_view sprite);
// True if some picture of the set draws the name (not the plain fallback tile).
bool knownPicture(std::string_view sprite);

// The box a caption fills on the picture drawn into [min, max] (window points) with a caption.
void captionBox(std::string_view sprite, ImVec2 min, ImVec2 max, bool pressed, ImVec2& captionMin,
                ImVec2& captionMax);

// Draws the picture into [min, max] (window points). With `hasCaption` the icon leaves room for
// text, and `captionMin`/`captionMax` (if given) receive the box the caption should fill.
void drawPicture(ImDrawList& list, std::string_view sprite, ImVec2 min, ImVec2 max, const PictureStyle& style,
                 bool hasCaption, ImVec2* captionMin = nullptr, ImVec2* captionMax = nullptr);

}  // namespace rl::app
