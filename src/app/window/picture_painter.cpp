/*
 * Draws the interface's pictures as vector shapes, chosen by the words in a sprite's name. The
 * function read turns a name into an icon, a kind and flags; drawPicture then paints a pedal, a
 * level tile or an icon with or without a tile behind it. Colours go through a Shade, which
 * applies tint, press and dimming in one place, and icons are laid out in a unit square that
 * scales to the button. The caption's place comes from captionBox, whose proportions must match
 * those used for drawing.
 */
#include "app/window/picture_painter.h"

#include "app/window/level_tile_picture.h"
#include "app/window/rounded_fill.h"
#include "app/window/ui_shortcuts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace rl::app {
namespace {

constexpr float kPi = 3.14159265358979f;

// The symbols that icon can draw. None leaves a plain tile, and Gas and Brake merely tell
// drawPedal which pedal to paint.
enum class Icon {
    None,
    Play,
    Video,
    Gift,
    Rate,
    More,
    Share,
    Quit,
    Left,
    Right,
    Buy,
    Tick,
    Cross,
    SoundOn,
    SoundOff,
    Coin,
    Heart,
    StarEmpty,
    StarFull,
    Stars1,
    Stars2,
    Stars3,
    Lock,
    Hand,
    Respawn,
    Engine,
    Pause,
    Settings,
    Handbrake,
    Nos,
    LayoutLeft,
    LayoutRight,
    SteerButtons,
    SteerTilt,
    SteerWheel,
    SteerJoystick,
    Gas,
    Brake,
};

// What a sprite's name was understood to mean. An unknown name keeps these defaults and is still
// drawn, as a plain picture without an icon.
struct Reading {
    Icon icon = Icon::None;
    PictureKind kind = PictureKind::Plain;
    bool selected = false;
    bool known = false;
    int turn = 0;  // a hand points up, or "right", "down", "left"
};

// Words must match whole: "stars" does not answer for "star", so read can tell the two apart.
bool has(const std::vector<std::string>& words, std::string_view w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

// The order of the tests is the rule of precedence. A word such as "right" means a direction for a
// hand, a side for a layout and an arrow by itself, so the particular cases must come before the
// word table.
Reading read(std::string_view sprite) {
    const std::vector<std::string> w = nameWords(sprite);
    Reading r;
    r.selected = has(w, "selected");
    // Returns a copy of `r` as it stands, so `selected` and `turn` have to be set before this is
    // called.
    auto icon = [&](Icon i) {
        r.icon = i;
        r.kind = PictureKind::Icon;
        r.known = true;
        return r;
    };
    if (has(w, "pedal")) {
        r.kind = PictureKind::Pedal;
        r.known = true;
        // A pedal whose name does not say "brake" is taken as the gas.
        r.icon = has(w, "brake") ? Icon::Brake : Icon::Gas;
        return r;
    }
    if (has(w, "level")) {
        r.kind = PictureKind::LevelTile;
        r.known = true;
        return r;
    }
    if (has(w, "hand")) {
        // Counts quarter turns clockwise, as Square::at uses them; a hand with no direction in its
        // name points up.
        r.turn = has(w, "right") ? 1 : has(w, "down") ? 2 : has(w, "left") ? 3 : 0;
        return icon(Icon::Hand);
    }
    if (has(w, "stars"))
        return icon(has(w, "three") ? Icon::Stars3 : has(w, "two") ? Icon::Stars2 : Icon::Stars1);
    if (has(w, "star")) return icon(has(w, "empty") ? Icon::StarEmpty : Icon::StarFull);
    if (has(w, "sound")) return icon(has(w, "off") ? Icon::SoundOff : Icon::SoundOn);
    if (has(w, "layout")) return icon(has(w, "right") ? Icon::LayoutRight : Icon::LayoutLeft);
    // A steering name without a known method falls back to the buttons.
    if (has(w, "steer")) {
        if (has(w, "tilt")) return icon(Icon::SteerTilt);
        if (has(w, "wheel")) return icon(Icon::SteerWheel);
        if (has(w, "joystick")) return icon(Icon::SteerJoystick);
        return icon(Icon::SteerButtons);
    }
    struct Word {
        std::string_view word;
        Icon icon;
    };
    // The table's order decides, not the order of words in the name: one that holds both "video"
    // and "play" gets Play, because that entry comes first. Put a more telling word ahead of a
    // general one.
    static constexpr Word words[] = {
        {"play", Icon::Play},       {"video", Icon::Video},       {"gift", Icon::Gift},
        {"rate", Icon::Rate},       {"more", Icon::More},         {"share", Icon::Share},
        {"quit", Icon::Quit},       {"back", Icon::Left},         {"previous", Icon::Left},
        {"prev", Icon::Left},       {"left", Icon::Left},         {"next", Icon::Right},
        {"right", Icon::Right},     {"buy", Icon::Buy},           {"select", Icon::Tick},
        {"yes", Icon::Tick},        {"tick", Icon::Tick},         {"ok", Icon::Tick},
        {"no", Icon::Cross},        {"close", Icon::Cross},       {"cross", Icon::Cross},
        {"coin", Icon::Coin},       {"coins", Icon::Coin},        {"heart", Icon::Heart},
        {"lock", Icon::Lock},       {"locked", Icon::Lock},       {"hand", Icon::Hand},
        {"respawn", Icon::Respawn}, {"retry", Icon::Respawn},     {"engine", Icon::Engine},
        {"pause", Icon::Pause},     {"settings", Icon::Settings}, {"handbrake", Icon::Handbrake},
        {"nos", Icon::Nos},         {"boost", Icon::Nos},
    };
    for (const Word& entry : words)
        if (has(w, entry.word)) return icon(entry.icon);
    // The plain tiles: a button, a cell or frame behind other pictures.
    r.known = has(w, "button") || has(w, "cell") || has(w, "frame") || has(w, "background") || has(w, "tile");
    // The kind is still Plain and the icon None here; `known` just says whether a word was
    // recognised.
    return r;
}

// Clamped because callers may pass more than 1, as the road's lightened middle can.
ImU32 rgba(float r, float g, float b, float a = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f),
                                                 std::clamp(b, 0.0f, 1.0f), std::clamp(a, 0.0f, 1.0f)));
}

// Multiplies two colours, and greys or darkens for the style.
struct Shade {
    ImVec4 tint;
    bool dim;
    bool pressed;
    // Tint and press come first, the grey after them, so a dimmed picture keeps the tint's
    // brightness but not its hue. With a white tint, (0.9, 0.3, 0.3) averages 0.5 and becomes a
    // grey of 0.35, with its alpha cut to 55%.
    ImU32 operator()(float r, float g, float b, float a = 1.0f) const {
        float k = pressed ? 0.75f : 1.0f;
        r *= tint.x * k;
        g *= tint.y * k;
        b *= tint.z * k;
        a *= tint.w;
        if (dim) {
            const float grey = (r + g + b) / 3.0f;
            r = g = b = grey * 0.7f;
            a *= 0.55f;
        }
        return rgba(r, g, b, a);
    }
};

// A square of side `s` at `o`: icons are drawn in its 0..1 coordinates.
struct Square {
    ImVec2 o;
    float s;
    int turn = 0;  // quarter turns clockwise about the centre (a pointing hand's direction)
    // Each pass turns the point a quarter clockwise on screen, where y runs down: the top middle
    // (0.5, 0) becomes (1, 0.5), the right middle. Shapes placed through here follow the turn;
    // shapes that need an upright rectangle do not suit a turned square.
    ImVec2 at(float x, float y) const {
        for (int k = 0; k < (turn & 3); ++k) {
            const float dx = x - 0.5f, dy = y - 0.5f;
            x = 0.5f - dy;
            y = 0.5f + dx;
        }
        return ImVec2(o.x + x * s, o.y + y * s);
    }
    // Lengths are the same in any quarter turn, so only the scale applies.
    float len(float v) const { return v * s; }
};

// The largest square that fits, centred: a box of 100 by 40 at the origin gives side 40 at (30,
// 0). An icon therefore keeps its proportions in a button of any shape.
Square squareIn(ImVec2 min, ImVec2 max) {
    const float s = std::min(max.x - min.x, max.y - min.y);
    return Square{ImVec2((min.x + max.x - s) * 0.5f, (min.y + max.y - s) * 0.5f), s, 0};
}

// Ten points alternate between the full radius and 45% of it, starting at the top, since -90
// degrees points up where y runs down.
void star(ImDrawList& l, ImVec2 c, float r, ImU32 fill, ImU32 edge, bool filled) {
    ImVec2 pts[10];
    for (int k = 0; k < 10; ++k) {
        const float a = -kPi * 0.5f + kPi * static_cast<float>(k) / 5.0f;
        const float rr = k % 2 == 0 ? r : r * 0.45f;
        pts[k] = ImVec2(c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
    }
    if (filled) {
        // The outline is concave, so it is filled as ten triangles round the centre, the even ones
        // here and the odd ones next.
        for (int k = 0; k < 10; k += 2) l.AddTriangleFilled(c, pts[k], pts[(k + 1) % 10], fill);
        for (int k = 1; k < 10; k += 2) l.AddTriangleFilled(c, pts[k], pts[(k + 1) % 10], fill);
    }
    // Drawn after the fill, so the edge lies over the triangles' rims. Its width follows the
    // radius but never drops below 1.5 pixels.
    l.AddPolyline(pts, 10, edge, ImDrawFlags_Closed, std::max(1.5f, r * 0.12f));
}

// One shape serves both ways: `d` mirrors the x offsets about the middle.
void arrow(ImDrawList& l, const Square& q, bool left, ImU32 col) {
    const float d = left ? -1.0f : 1.0f;
    l.AddTriangleFilled(q.at(0.5f + 0.3f * d, 0.5f), q.at(0.5f - 0.05f * d, 0.2f),
                        q.at(0.5f - 0.05f * d, 0.8f), col);
    // Mirroring swaps which x is smaller: the shaft runs from 0.2 to 0.45 for a right arrow and
    // from 0.55 to 0.8 for a left one. The min and max keep the first corner on the left.
    fillRoundedRect(
        l, ImVec2(std::min(q.at(0.5f - 0.05f * d, 0).x, q.at(0.5f - 0.3f * d, 0).x), q.at(0, 0.4f).y),
        ImVec2(std::max(q.at(0.5f - 0.05f * d, 0).x, q.at(0.5f - 0.3f * d, 0).x), q.at(0, 0.6f).y), col);
}

// One polyline rather than two lines, so the strokes are joined at the elbow.
void tick(ImDrawList& l, const Square& q, ImU32 col) {
    const ImVec2 pts[3] = {q.at(0.2f, 0.52f), q.at(0.42f, 0.74f), q.at(0.8f, 0.28f)};
    l.AddPolyline(pts, 3, col, 0, q.len(0.12f));
}

void cross(ImDrawList& l, const Square& q, ImU32 col) {
    l.AddLine(q.at(0.25f, 0.25f), q.at(0.75f, 0.75f), col, q.len(0.12f));
    l.AddLine(q.at(0.75f, 0.25f), q.at(0.25f, 0.75f), col, q.len(0.12f));
}

void speaker(ImDrawList& l, const Square& q, ImU32 col) {
    fillRoundedRect(l, q.at(0.15f, 0.38f), q.at(0.32f, 0.62f), col);
    l.AddTriangleFilled(q.at(0.3f, 0.5f), q.at(0.55f, 0.18f), q.at(0.55f, 0.82f), col);
}

// `turn` is in radians. With 0 the spokes point straight down and to the upper left and upper
// right, as y runs down.
void wheel(ImDrawList& l, ImVec2 c, float r, float turn, ImU32 col) {
    l.AddCircle(c, r, col, 32, r * 0.16f);
    l.AddCircleFilled(c, r * 0.2f, col, 16);
    for (float a : {kPi * 0.5f, kPi * 7.0f / 6.0f, kPi * 11.0f / 6.0f}) {
        const float t = a + turn;
        l.AddLine(c, ImVec2(c.x + std::cos(t) * r, c.y + std::sin(t) * r), col, r * 0.14f);
    }
}

// Takes the Shade and not one colour, because the rim, face, edge and bar each have their own.
// Sizes follow the radius, so the same coin works as a whole icon and as the small one on the
// shopping bag.
void coin(ImDrawList& l, ImVec2 c, float r, const Shade& shade) {
    l.AddCircleFilled(c, r, shade(0.95f, 0.72f, 0.12f), 28);
    l.AddCircleFilled(c, r * 0.78f, shade(1.0f, 0.84f, 0.25f), 28);
    l.AddCircle(c, r * 0.78f, shade(0.8f, 0.55f, 0.08f), 28, std::max(1.0f, r * 0.08f));
    fillRoundedRect(l, ImVec2(c.x - r * 0.12f, c.y - r * 0.42f), ImVec2(c.x + r * 0.12f, c.y + r * 0.42f),
                    shade(0.85f, 0.6f, 0.1f), r * 0.05f);
}

// A hand pointing with its index finger (up in the square's own turn): the finger along the fist's
// left edge, the three other fingers curled as knuckles to its right, the thumb folded across, a
// cuff below. Everything through `q.at`, so that the hand turns with the square.
void pointingHand(ImDrawList& l, const Square& q, const Shade& shade) {
    const ImU32 skin = shade(1.0f, 0.84f, 0.68f), edge = shade(0.45f, 0.3f, 0.2f);
    const ImU32 cuff = shade(0.2f, 0.45f, 0.85f);
    const float line = std::max(1.2f, q.len(0.03f));
    // Four turned corners, not a rectangle's minimum and maximum: a quarter turn would swap which
    // corner is which.
    auto quad = [&](float x0, float y0, float x1, float y1, ImU32 fill) {
        const ImVec2 p[4] = {q.at(x0, y0), q.at(x1, y0), q.at(x1, y1), q.at(x0, y1)};
        l.AddQuadFilled(p[0], p[1], p[2], p[3], fill);
        l.AddPolyline(p, 4, edge, ImDrawFlags_Closed, line);
    };
    // A round joint with its own outline; shapes drawn later cover the parts of the outline that
    // should not show.
    auto knob = [&](float x, float y, float r) {
        l.AddCircleFilled(q.at(x, y), q.len(r), skin, 16);
        l.AddCircle(q.at(x, y), q.len(r), edge, 16, line);
    };
    // Painted first, so the fist's lower edge overlaps it.
    quad(0.3f, 0.88f, 0.76f, 0.98f, cuff);
    // The finger: a shaft with a round tip.
    knob(0.4f, 0.12f, 0.085f);
    // Covers the lower half of the tip's outline, so the finger looks like one piece.
    quad(0.315f, 0.12f, 0.485f, 0.56f, skin);
    // A fill without an edge hides most of the line that the shaft's top side drew across the tip.
    l.AddCircleFilled(q.at(0.4f, 0.12f), q.len(0.07f), skin, 16);
    // The fist, then the knuckles of the curled fingers along its top.
    quad(0.3f, 0.5f, 0.76f, 0.89f, skin);
    // Drawn after the fist, so the knuckles break its straight top edge; each one further right is
    // smaller and lower.
    knob(0.56f, 0.52f, 0.075f);
    knob(0.66f, 0.55f, 0.07f);
    knob(0.72f, 0.62f, 0.06f);
    // The thumb folded over the fingers.
    quad(0.3f, 0.66f, 0.6f, 0.76f, skin);
    // The finger's nail, so the tip reads as the end that points.
    l.AddCircleFilled(q.at(0.4f, 0.11f), q.len(0.035f), shade(1.0f, 0.93f, 0.86f), 12);
}

// Shapes are painted in order, later ones over earlier ones, so swapping lines in a case can hide
// a detail. `onTile` affects just the ink; fixed colours such as the coin's stay the same.
void icon(ImDrawList& l, Icon which, const Square& q, const Shade& shade, bool onTile) {
    // Line icons are white on a tile and dark standing alone.
    const ImU32 ink = onTile ? shade(1.0f, 1.0f, 1.0f) : shade(0.92f, 0.94f, 0.97f);
    const ImVec2 c = q.at(0.5f, 0.5f);
    switch (which) {
        case Icon::None:
            break;
        case Icon::Play:
            l.AddTriangleFilled(q.at(0.3f, 0.2f), q.at(0.3f, 0.8f), q.at(0.8f, 0.5f), ink);
            break;
        case Icon::Video:
            fillRoundedRect(l, q.at(0.12f, 0.28f), q.at(0.68f, 0.72f), ink, q.len(0.06f));
            l.AddTriangleFilled(q.at(0.68f, 0.5f), q.at(0.9f, 0.3f), q.at(0.9f, 0.7f), ink);
            // Close to the purple that tileColour gives a video tile, so the small triangle looks
            // cut out of the camera.
            l.AddTriangleFilled(q.at(0.32f, 0.38f), q.at(0.32f, 0.62f), q.at(0.52f, 0.5f),
                                shade(0.45f, 0.25f, 0.7f));
            break;
        case Icon::Gift:
            fillRoundedRect(l, q.at(0.18f, 0.42f), q.at(0.82f, 0.85f), shade(0.95f, 0.3f, 0.35f));
            fillRoundedRect(l, q.at(0.12f, 0.3f), q.at(0.88f, 0.44f), shade(1.0f, 0.4f, 0.45f));
            // After the box and the lid, so the ribbon crosses both.
            fillRoundedRect(l, q.at(0.44f, 0.3f), q.at(0.56f, 0.85f), shade(1.0f, 0.85f, 0.2f));
            l.AddCircle(q.at(0.38f, 0.22f), q.len(0.09f), shade(1.0f, 0.85f, 0.2f), 12, q.len(0.05f));
            l.AddCircle(q.at(0.62f, 0.22f), q.len(0.09f), shade(1.0f, 0.85f, 0.2f), 12, q.len(0.05f));
            break;
        case Icon::Rate:
            star(l, c, q.len(0.38f), shade(1.0f, 0.82f, 0.2f), ink, true);
            break;
        case Icon::More:
            // Squares at 0.22 to 0.46 and 0.54 to 0.78 leave equal margins round the group and a
            // gap of 0.08 between them.
            for (float x : {0.22f, 0.54f})
                for (float y : {0.22f, 0.54f})
                    fillRoundedRect(l, q.at(x, y), q.at(x + 0.24f, y + 0.24f), ink, q.len(0.05f));
            break;
        case Icon::Share:
            l.AddLine(q.at(0.3f, 0.5f), q.at(0.72f, 0.26f), ink, q.len(0.06f));
            l.AddLine(q.at(0.3f, 0.5f), q.at(0.72f, 0.74f), ink, q.len(0.06f));
            // The discs go on last and cover the ends of the lines.
            for (ImVec2 p : {q.at(0.3f, 0.5f), q.at(0.72f, 0.26f), q.at(0.72f, 0.74f)})
                l.AddCircleFilled(p, q.len(0.11f), ink, 16);
            break;
        case Icon::Quit:
            // The ring leaves a gap of 1.4 radians centred on the top, where the upright stroke
            // goes in.
            l.PathArcTo(c, q.len(0.3f), -kPi * 0.5f + 0.7f, kPi * 1.5f - 0.7f, 24);
            l.PathStroke(ink, 0, q.len(0.09f));
            l.AddLine(q.at(0.5f, 0.15f), q.at(0.5f, 0.48f), ink, q.len(0.09f));
            break;
        case Icon::Left:
            arrow(l, q, true, ink);
            break;
        case Icon::Right:
            arrow(l, q, false, ink);
            break;
        case Icon::Buy:
            fillRoundedRect(l, q.at(0.2f, 0.35f), q.at(0.8f, 0.85f), ink, q.len(0.06f));
            // Angles from pi to 2 pi run over the top, as y points down: the bag's handle,
            // standing on its upper edge.
            l.PathArcTo(q.at(0.5f, 0.35f), q.len(0.17f), kPi, 2.0f * kPi, 12);
            l.PathStroke(ink, 0, q.len(0.06f));
            coin(l, q.at(0.5f, 0.6f), q.len(0.15f), shade);
            break;
        case Icon::Tick:
            tick(l, q, ink);
            break;
        case Icon::Cross:
            cross(l, q, ink);
            break;
        case Icon::SoundOn:
            speaker(l, q, ink);
            // Two waves, each 0.8 radians to either side of straight right, centred on the wide
            // end of the cone.
            for (float r : {0.2f, 0.32f}) {
                l.PathArcTo(q.at(0.55f, 0.5f), q.len(r), -0.8f, 0.8f, 10);
                l.PathStroke(ink, 0, q.len(0.05f));
            }
            break;
        case Icon::SoundOff:
            speaker(l, q, ink);
            // The cross has its own red instead of the ink, so the muted state stands out from the
            // speaker.
            l.AddLine(q.at(0.65f, 0.36f), q.at(0.88f, 0.64f), shade(1.0f, 0.35f, 0.3f), q.len(0.07f));
            l.AddLine(q.at(0.88f, 0.36f), q.at(0.65f, 0.64f), shade(1.0f, 0.35f, 0.3f), q.len(0.07f));
            break;
        case Icon::Coin:
            coin(l, c, q.len(0.42f), shade);
            break;
        case Icon::Heart: {
            const ImU32 red = shade(0.9f, 0.15f, 0.2f);
            // Two discs and a triangle that overlap in one colour: the discs make the lobes, the
            // triangle the point.
            l.AddCircleFilled(q.at(0.35f, 0.38f), q.len(0.19f), red, 20);
            l.AddCircleFilled(q.at(0.65f, 0.38f), q.len(0.19f), red, 20);
            l.AddTriangleFilled(q.at(0.17f, 0.45f), q.at(0.83f, 0.45f), q.at(0.5f, 0.86f), red);
            break;
        }
        case Icon::StarEmpty:
            // Filled as well, with a translucent dark, so an empty star still shows as a shape on
            // a busy background.
            star(l, c, q.len(0.42f), shade(0.25f, 0.25f, 0.3f, 0.6f), shade(0.85f, 0.8f, 0.6f), true);
            break;
        case Icon::StarFull:
            star(l, c, q.len(0.42f), shade(1.0f, 0.8f, 0.15f), shade(0.85f, 0.55f, 0.05f), true);
            break;
        case Icon::Stars1:
        case Icon::Stars2:
        case Icon::Stars3: {
            const int n = which == Icon::Stars1 ? 1 : which == Icon::Stars2 ? 2 : 3;
            // Three stars are drawn whatever the number earned, gold from the left: for Stars2 the
            // first two are gold and the last is dark. The middle one is larger and sits higher.
            for (int k = 0; k < 3; ++k) {
                const float x = 0.18f + 0.32f * static_cast<float>(k);
                const float y = k == 1 ? 0.42f : 0.56f;
                const bool earned = k < n;
                star(l, q.at(x, y), q.len(k == 1 ? 0.2f : 0.16f),
                     earned ? shade(1.0f, 0.8f, 0.15f) : shade(0.25f, 0.25f, 0.3f, 0.6f),
                     shade(0.85f, 0.6f, 0.1f), true);
            }
            break;
        }
        case Icon::Lock:
            // The shackle comes before the body, which then covers its lower ends.
            l.PathArcTo(q.at(0.5f, 0.42f), q.len(0.17f), kPi, 2.0f * kPi, 12);
            l.PathStroke(shade(0.85f, 0.85f, 0.9f), 0, q.len(0.07f));
            fillRoundedRect(l, q.at(0.26f, 0.42f), q.at(0.74f, 0.8f), shade(0.95f, 0.78f, 0.25f),
                            q.len(0.05f));
            l.AddCircleFilled(q.at(0.5f, 0.58f), q.len(0.06f), shade(0.3f, 0.22f, 0.1f), 10);
            break;
        case Icon::Hand:
            pointingHand(l, q, shade);
            break;
        case Icon::Respawn:
            // An arc of 306 degrees; the triangle after it sits on its start at the upper right
            // and makes it a circling arrow.
            l.PathArcTo(c, q.len(0.3f), -kPi * 0.3f, kPi * 1.4f, 24);
            l.PathStroke(ink, 0, q.len(0.09f));
            l.AddTriangleFilled(q.at(0.72f, 0.12f), q.at(0.86f, 0.42f), q.at(0.58f, 0.38f), ink);
            break;
        case Icon::Engine:
            // A ring, a shaft and two short bars hanging from it make an ignition key.
            l.AddCircle(q.at(0.32f, 0.5f), q.len(0.16f), ink, 16, q.len(0.08f));
            l.AddLine(q.at(0.46f, 0.5f), q.at(0.86f, 0.5f), ink, q.len(0.09f));
            l.AddLine(q.at(0.74f, 0.5f), q.at(0.74f, 0.64f), ink, q.len(0.08f));
            l.AddLine(q.at(0.84f, 0.5f), q.at(0.84f, 0.62f), ink, q.len(0.08f));
            break;
        case Icon::Pause:
            fillRoundedRect(l, q.at(0.28f, 0.22f), q.at(0.43f, 0.78f), ink, q.len(0.03f));
            fillRoundedRect(l, q.at(0.57f, 0.22f), q.at(0.72f, 0.78f), ink, q.len(0.03f));
            break;
        case Icon::Settings: {
            // Eight thick spokes, 45 degrees apart. The disc drawn next hides their inner parts
            // and leaves the ends as teeth.
            for (int k = 0; k < 8; ++k) {
                const float a = kPi * static_cast<float>(k) / 4.0f;
                l.AddLine(c, ImVec2(c.x + std::cos(a) * q.len(0.38f), c.y + std::sin(a) * q.len(0.38f)), ink,
                          q.len(0.13f));
            }
            l.AddCircleFilled(c, q.len(0.28f), ink, 24);
            // Near the default tile's blue, so the hub reads as a hole through the gear.
            l.AddCircleFilled(c, q.len(0.11f), shade(0.17f, 0.42f, 0.72f), 16);
            break;
        }
        case Icon::Handbrake:
            l.AddLine(q.at(0.3f, 0.82f), q.at(0.62f, 0.2f), ink, q.len(0.11f));
            l.AddCircleFilled(q.at(0.62f, 0.2f), q.len(0.1f), ink, 12);
            fillRoundedRect(l, q.at(0.18f, 0.78f), q.at(0.52f, 0.88f), ink);
            break;
        case Icon::Nos: {
            // Six points of a concave outline, in order round the bolt. It is filled by the four
            // triangles below; moving a point means checking that they still cover the shape
            // without gaps.
            const ImVec2 bolt[6] = {q.at(0.58f, 0.08f), q.at(0.28f, 0.55f), q.at(0.48f, 0.55f),
                                    q.at(0.4f, 0.92f),  q.at(0.74f, 0.42f), q.at(0.53f, 0.42f)};
            l.AddTriangleFilled(bolt[0], bolt[1], bolt[2], shade(0.4f, 0.85f, 1.0f));
            l.AddTriangleFilled(bolt[0], bolt[2], bolt[5], shade(0.4f, 0.85f, 1.0f));
            l.AddTriangleFilled(bolt[5], bolt[3], bolt[4], shade(0.4f, 0.85f, 1.0f));
            l.AddTriangleFilled(bolt[2], bolt[3], bolt[5], shade(0.4f, 0.85f, 1.0f));
            break;
        }
        case Icon::LayoutLeft:
        case Icon::LayoutRight: {
            // A screen with the steering on one side and the pedals on the other.
            l.AddRect(q.at(0.08f, 0.22f), q.at(0.92f, 0.78f), ink, q.len(0.04f), 0, q.len(0.04f));
            const bool steerLeft = which == Icon::LayoutLeft;
            // The centres of the two groups swap sides with the layout: steering at 0.24 with
            // pedals at 0.72, or 0.76 and 0.28.
            const float sx = steerLeft ? 0.24f : 0.76f, px = steerLeft ? 0.72f : 0.28f;
            l.AddTriangleFilled(q.at(sx - 0.1f, 0.6f), q.at(sx - 0.02f, 0.52f), q.at(sx - 0.02f, 0.68f), ink);
            l.AddTriangleFilled(q.at(sx + 0.1f, 0.6f), q.at(sx + 0.02f, 0.52f), q.at(sx + 0.02f, 0.68f), ink);
            fillRoundedRect(l, q.at(px - 0.1f, 0.5f), q.at(px - 0.02f, 0.7f), ink);
            fillRoundedRect(l, q.at(px + 0.02f, 0.42f), q.at(px + 0.1f, 0.7f), ink);
            break;
        }
        case Icon::SteerButtons:
            l.AddTriangleFilled(q.at(0.1f, 0.5f), q.at(0.4f, 0.28f), q.at(0.4f, 0.72f), ink);
            l.AddTriangleFilled(q.at(0.9f, 0.5f), q.at(0.6f, 0.28f), q.at(0.6f, 0.72f), ink);
            break;
        case Icon::SteerTilt: {
            // About 20 degrees anticlockwise on screen.
            const float a = -0.35f;
            // Rotates by a free angle about the icon's centre, which Square::at cannot do, as it
            // knows only quarter turns. It works in pixels and takes no notice of the square's own
            // turn.
            auto turn = [&](float x, float y) {
                const float dx = (x - 0.5f) * q.s, dy = (y - 0.5f) * q.s;
                return ImVec2(c.x + dx * std::cos(a) - dy * std::sin(a),
                              c.y + dx * std::sin(a) + dy * std::cos(a));
            };
            const ImVec2 phone[4] = {turn(0.2f, 0.32f), turn(0.8f, 0.32f), turn(0.8f, 0.68f),
                                     turn(0.2f, 0.68f)};
            l.AddPolyline(phone, 4, ink, ImDrawFlags_Closed, q.len(0.06f));
            // A short arc off the phone's upper left corner hints at the movement.
            l.PathArcTo(c, q.len(0.46f), -kPi * 0.85f, -kPi * 0.6f, 8);
            l.PathStroke(ink, 0, q.len(0.04f));
            break;
        }
        case Icon::SteerWheel:
            wheel(l, c, q.len(0.36f), 0.0f, ink);
            break;
        case Icon::SteerJoystick:
            l.AddCircle(q.at(0.5f, 0.62f), q.len(0.3f), ink, 24, q.len(0.05f));
            l.AddLine(q.at(0.5f, 0.62f), q.at(0.58f, 0.3f), ink, q.len(0.08f));
            l.AddCircleFilled(q.at(0.58f, 0.28f), q.len(0.12f), ink, 16);
            break;
        case Icon::Gas:
        case Icon::Brake:
            break;  // pedals are drawn whole by drawPedal
    }
}

// The colour groups buttons by meaning: green to go on, red to refuse or leave, purple for video
// and gift, orange to buy, grey-blue for the arrows. Other icons, and a plain tile with none, get
// the default blue.
ImU32 tileColour(Icon which, const Shade& shade) {
    switch (which) {
        case Icon::Play:
        case Icon::Tick:
            return shade(0.2f, 0.62f, 0.3f);
        case Icon::Cross:
        case Icon::Quit:
            return shade(0.72f, 0.22f, 0.2f);
        case Icon::Video:
        case Icon::Gift:
            return shade(0.48f, 0.3f, 0.72f);
        case Icon::Buy:
            return shade(0.88f, 0.52f, 0.1f);
        case Icon::Left:
        case Icon::Right:
            return shade(0.3f, 0.37f, 0.48f);
        default:
            return shade(0.16f, 0.4f, 0.68f);
    }
}

// The ridges keep clear of the caption's strip at the foot (captionBox), so the word never sits
// on a ridge.
void drawPedal(ImDrawList& l, Icon which, ImVec2 min, ImVec2 max, const Shade& shade, bool hasCaption) {
    const bool gas = which == Icon::Gas;
    const float w = max.x - min.x, h = max.y - min.y;
    const float r = std::min(w, h) * 0.12f;
    // Ridge centres run from 0.16 to 0.66 of the height with a caption and to 0.82 without. The
    // last captioned ridge ends near 0.695, clear of the strip that captionBox starts at 0.74;
    // change the two together.
    const float firstRidge = 0.16f, ridgeSpan = hasCaption ? 0.5f : 0.66f;
    // Dimming wins over pressing: a dimmed pedal takes the ordinary drawing further down. The
    // Shade made here drops the pressed flag, which would otherwise darken the lit colours to 75%.
    if (shade.pressed && !shade.dim) {
        // Held (a finger, a key, a gamepad): it lights up in its own colour, glow and all, so the
        // player sees which pedal the car is on.
        const Shade lit{shade.tint, false, false};
        // The halo reaches this far outside the pedal's own rectangle, so it can spill over
        // neighbours. Its corner radius grows by the same amount, which keeps the rim even round
        // the corners.
        const float glow = std::min(w, h) * 0.08f;
        fillRoundedRect(l, ImVec2(min.x - glow, min.y - glow), ImVec2(max.x + glow, max.y + glow),
                        gas ? lit(0.4f, 1.0f, 0.45f, 0.35f) : lit(1.0f, 0.35f, 0.3f, 0.35f), r + glow);
        fillRoundedRect(l, min, max, gas ? lit(0.14f, 0.42f, 0.18f, 0.95f) : lit(0.45f, 0.12f, 0.1f, 0.95f),
                        r);
        const ImU32 ridge = gas ? lit(0.6f, 1.0f, 0.6f) : lit(1.0f, 0.55f, 0.45f);
        const int ridges = gas ? 6 : 4;
        for (int k = 0; k < ridges; ++k) {
            // Runs from 0 at the first ridge to 1 at the last. With 6 or 4 ridges the divisor
            // cannot be zero.
            const float t = static_cast<float>(k) / static_cast<float>(ridges - 1);
            const float y = min.y + h * (firstRidge + ridgeSpan * t);
            fillRoundedRect(l, ImVec2(min.x + w * 0.18f, y - h * 0.035f),
                            ImVec2(max.x - w * 0.18f, y + h * 0.035f), ridge, h * 0.02f);
        }
        l.AddRect(min, max, lit(1.0f, 1.0f, 1.0f, 0.95f), r, 0, std::max(2.0f, std::min(w, h) * 0.05f));
        return;
    }
    fillRoundedRect(l, min, max, shade(0.12f, 0.13f, 0.15f, 0.85f), r);
    const ImU32 ridge = gas ? shade(0.35f, 0.75f, 0.35f) : shade(0.85f, 0.3f, 0.25f);
    const int ridges = gas ? 6 : 4;
    // The same spacing as in the lit drawing, so the ridges do not jump when the pedal is pressed.
    for (int k = 0; k < ridges; ++k) {
        const float y =
            min.y + h * (firstRidge + ridgeSpan * static_cast<float>(k) / static_cast<float>(ridges - 1));
        fillRoundedRect(l, ImVec2(min.x + w * 0.18f, y - h * 0.035f),
                        ImVec2(max.x - w * 0.18f, y + h * 0.035f), ridge, h * 0.02f);
    }
    l.AddRect(min, max, shade(0.6f, 0.62f, 0.66f), r, 0, std::max(1.5f, std::min(w, h) * 0.03f));
}

// A level's look on its tile: the sky, the sun or the moon and stars, the far ranges, the land with
// the road winding off into it; darker at the bottom, under the stars and the best time.
void drawLandscape(ImDrawList& l, const TileLandscape& t, ImVec2 min, ImVec2 max, const Shade& shade) {
    // Painted from back to front: sky, sun or moon, ranges, land, road, and last the shading. The
    // seed and the colours come from the level's landscape, and sizes are shares of the tile, so
    // one level looks alike at any tile size.
    const float w = max.x - min.x, h = max.y - min.y;
    // Landscape colours pass through the Shade as well, so a dimmed or pressed tile changes as a
    // whole.
    auto colour = [&](const Vec3& c, float a = 1.0f) { return shade(c.r, c.g, c.b, a); };
    // Passing true narrows the clip already in force instead of replacing it, so a tile in a
    // scrolled list stays inside that list. It needs the matching pop at the end.
    l.PushClipRect(min, max, true);  // the ranges' outer slopes stop at the tile's edge
    const float horizon = min.y + h * 0.58f;
    l.AddRectFilledMultiColor(min, ImVec2(max.x, horizon), colour(t.zenith), colour(t.zenith),
                              colour(t.horizon), colour(t.horizon));
    // A number from the seed, 0..1, the same each time.
    auto hash = [&](int k) {
        // `k` names the number wanted: each feature has its own range (stars from 10, 40 and 70,
        // peaks from 100, 120 and 140), so adding one feature does not shift the others. A new
        // feature needs unused values. The result goes up to 0.999.
        unsigned v = static_cast<unsigned>(t.seed * 7919 + k * 104729) * 2654435761u;
        v ^= v >> 15;
        return static_cast<float>(v % 1000u) / 1000.0f;
    };
    const float sunX = min.x + w * (0.62f + 0.28f * hash(1));
    // A sunHeight of 0 puts the disc a quarter of the way up from the horizon, and 1 puts it at
    // 95% of the sky.
    const float sunY = horizon - (horizon - min.y) * (0.25f + 0.7f * t.sunHeight);
    if (t.night) {
        // The stars stay in the upper 85% of the sky, away from the horizon.
        for (int k = 0; k < 14; ++k)
            l.AddCircleFilled(
                ImVec2(min.x + w * hash(10 + k), min.y + (horizon - min.y) * 0.85f * hash(40 + k)),
                std::max(0.8f, h * 0.009f), shade(0.95f, 0.95f, 1.0f, 0.5f + 0.5f * hash(70 + k)));
        l.AddCircleFilled(ImVec2(sunX, sunY), h * 0.07f, shade(0.95f, 0.94f, 0.86f));
        // A disc in the sky's top colour, set a little up and to the right, bites the moon into a
        // crescent.
        l.AddCircleFilled(ImVec2(sunX + h * 0.03f, sunY - h * 0.015f), h * 0.06f, colour(t.zenith));
    } else {
        // A faint wider disc first, as a glow round the sun.
        l.AddCircleFilled(ImVec2(sunX, sunY), h * 0.12f, shade(1.0f, 0.95f, 0.75f, 0.25f));
        l.AddCircleFilled(ImVec2(sunX, sunY), h * 0.06f, shade(1.0f, 0.96f, 0.82f));
    }
    // The far ranges: overlapping peaks along the horizon.
    constexpr int kPeaks = 6;
    for (int k = 0; k < kPeaks; ++k) {
        // Peaks stand a fifth of the width apart, from the left edge to the right, each shifted by
        // up to 0.3 of a step so that the row looks uneven.
        const float x = min.x + w * (static_cast<float>(k) - 0.3f + 0.6f * hash(100 + k)) / (kPeaks - 1);
        const float half = w * (0.16f + 0.1f * hash(120 + k));
        const float top = horizon - h * (0.1f + 0.16f * hash(140 + k));
        // The feet go one pixel below the horizon, where the land painted next covers them, so no
        // strip of sky shows in between.
        l.AddTriangleFilled(ImVec2(std::max(min.x, x - half), horizon + 1.0f), ImVec2(x, top),
                            ImVec2(std::min(max.x, x + half), horizon + 1.0f), colour(t.mountains));
    }
    // Distant land takes a quarter of the horizon's colour, as through haze; the near edge is
    // darkened.
    const Vec3 far = glm::mix(t.land, t.horizon, 0.25f), near = t.land * 0.55f;
    l.AddRectFilledMultiColor(ImVec2(min.x, horizon), max, colour(far), colour(far), colour(near),
                              colour(near));
    // The road from the near edge to the horizon, narrowing.
    const float bend = (hash(200) - 0.5f) * w * 0.5f;
    const ImVec2 from(min.x + w * 0.35f, max.y), to(min.x + w * 0.5f + bend * 0.4f, horizon + 1.0f);
    l.AddBezierCubic(from, ImVec2(from.x + bend, from.y - h * 0.2f), ImVec2(to.x - bend, to.y + h * 0.1f), to,
                     colour(t.road), h * 0.09f, 12);
    // The same curve again, thinner and lighter, as a bright middle strip. Both calls need the
    // same points or the strip leaves the road.
    l.AddBezierCubic(from, ImVec2(from.x + bend, from.y - h * 0.2f), ImVec2(to.x - bend, to.y + h * 0.1f), to,
                     colour(t.road * 1.25f), h * 0.025f, 12);
    // Shade over the top and the bottom: the number and the stars read on any sky and land.
    l.AddRectFilledMultiColor(min, ImVec2(max.x, min.y + h * 0.35f), shade(0, 0, 0, 0.35f),
                              shade(0, 0, 0, 0.35f), shade(0, 0, 0, 0.0f), shade(0, 0, 0, 0.0f));
    // Starts at zero alpha, so the shading has no visible upper edge.
    l.AddRectFilledMultiColor(ImVec2(min.x, max.y - h * 0.4f), max, shade(0, 0, 0, 0.0f),
                              shade(0, 0, 0, 0.0f), shade(0, 0, 0, 0.45f), shade(0, 0, 0, 0.45f));
    l.PopClipRect();
}

}  // namespace

PictureKind pictureKind(std::string_view sprite) { return read(sprite).kind; }

// Lets a caller find out that a name was not understood; drawPicture gives no such sign.
bool knownPicture(std::string_view sprite) { return read(sprite).known; }

// Works out where the text goes for a picture drawn with a caption. It repeats drawPicture's press
// shift and its 1.6 width limit, so a change to either layout has to be made in both.
void captionBox(std::string_view sprite, ImVec2 min, ImVec2 max, bool pressed, ImVec2& captionMin,
                ImVec2& captionMax) {
    const Reading r = read(sprite);
    const float w = max.x - min.x, h = max.y - min.y;
    // Both edges move by the same amount, so the text sinks with the picture and the height stays
    // as measured.
    if (pressed) {
        min.y += h * 0.03f;
        max.y += h * 0.03f;
    }
    // The whole box is the answer unless a case below narrows it, so both results are set even for
    // an empty box or a plain tile.
    captionMin = min;
    captionMax = max;
    if (w <= 0.0f || h <= 0.0f) return;
    if (r.kind == PictureKind::Pedal) {
        captionMin = ImVec2(min.x, max.y - h * 0.26f);  // under the ridges (drawPedal)
    } else if (r.kind == PictureKind::LevelTile) {
        // The number takes the band from 4% to 52% of the height, which leaves the lower part for
        // the stars or the padlock.
        captionMin = ImVec2(min.x, min.y + h * 0.04f);
        captionMax = ImVec2(max.x, min.y + h * 0.52f);
    } else if (r.icon == Icon::None) {
        return;
    } else if (w > h * 1.6f) {
        // A button of 200 by 50 is wider than 80, so its text starts 35 in from the left.
        captionMin = ImVec2(min.x + h * 0.7f, min.y);  // the icon at the left end
    } else {
        // A squarer button keeps the lower 42% for its text.
        captionMin = ImVec2(min.x, min.y + h * 0.58f);  // the icon above
    }
}

// Pedals and level tiles are painted whole and return early, so `style.tile` has no effect on
// them. Anything else goes through the optional tile and then the icon, placed according to the
// caption. An empty box draws nothing.
void drawPicture(ImDrawList& l, std::string_view sprite, ImVec2 min, ImVec2 max, const PictureStyle& style,
                 bool hasCaption, ImVec2* captionMin, ImVec2* captionMax) {
    // Must run before `min` and `max` are shifted below: captionBox adds the press shift itself,
    // and a shifted box would move the text twice.
    if (hasCaption && captionMin && captionMax)
        captionBox(sprite, min, max, style.pressed, *captionMin, *captionMax);
    const Reading r = read(sprite);
    const Shade shade{ImGui::ColorConvertU32ToFloat4(style.tint), style.dim, style.pressed};
    const float w = max.x - min.x, h = max.y - min.y;
    if (w <= 0.0f || h <= 0.0f) return;
    // A pressed picture sinks by 3% of its height, on top of the darkening done by the Shade.
    if (style.pressed) {
        min.y += h * 0.03f;
        max.y += h * 0.03f;
    }
    const float rounding = std::min(w, h) * 0.2f;
    const float border = std::max(1.5f, std::min(w, h) * 0.04f);
    if (r.kind == PictureKind::Pedal) {
        drawPedal(l, r.icon, min, max, shade, hasCaption);
        return;
    }
    // A dim tile counts as locked. Its padlock gets a fresh Shade with no tint or dimming, so it
    // keeps its full colours over the greyed landscape.
    if (r.kind == PictureKind::LevelTile) {
        // A name that gives no level number gets a plain blue gradient instead of a landscape.
        if (const int level = levelOfSprite(sprite); level >= 0)
            drawLandscape(l, tileLandscape(level), min, max, shade);
        else
            l.AddRectFilledMultiColor(min, max, shade(0.25f, 0.55f, 0.85f), shade(0.25f, 0.55f, 0.85f),
                                      shade(0.1f, 0.28f, 0.55f), shade(0.1f, 0.28f, 0.55f));
        // Selection shows as a gold frame 2.2 times as thick. It comes after the landscape, which
        // would otherwise cover its inner half.
        l.AddRect(min, max, r.selected ? shade(1.0f, 0.82f, 0.2f) : shade(0.7f, 0.82f, 0.95f),
                  rounding * 0.5f, 0, r.selected ? border * 2.2f : border);
        // The number in the upper half; a locked level's padlock below it, where earned stars go.
        if (style.dim)
            icon(l, Icon::Lock,
                 squareIn(ImVec2(min.x + w * 0.3f, min.y + h * 0.5f),
                          ImVec2(max.x - w * 0.3f, max.y - h * 0.06f)),
                 Shade{ImVec4(1, 1, 1, 1), false, false}, false);
        return;
    }
    if (style.tile) {
        // A shadow: the same box 6% lower, so once the tile is painted over it just a dark strip
        // shows beneath.
        fillRoundedRect(l, ImVec2(min.x, min.y + h * 0.06f), ImVec2(max.x, max.y + h * 0.06f),
                        shade(0.0f, 0.0f, 0.0f, 0.35f), rounding);
        fillRoundedRect(l, min, max, tileColour(r.icon, shade), rounding);
        l.AddRect(min, max, r.selected ? shade(1.0f, 0.82f, 0.2f) : shade(1.0f, 1.0f, 1.0f, 0.35f), rounding,
                  0, r.selected ? border * 2.0f : border);
    }
    // A plain picture is finished once its tile is drawn; without a tile nothing is drawn for it.
    if (r.icon == Icon::None) return;
    // The same limit as in captionBox, so the icon and the text agree on which layout is in use.
    if (hasCaption && w > h * 1.6f) {
        // The icon at the left end, the caption in the rest.
        const Square q = squareIn(ImVec2(min.x + h * 0.12f, min.y + h * 0.18f),
                                  ImVec2(min.x + h * 0.76f, max.y - h * 0.18f));
        icon(l, r.icon, q, shade, style.tile);
        return;
    }
    if (hasCaption) {
        // A square-ish button: the icon above, the caption below.
        const Square q = squareIn(ImVec2(min.x + w * 0.2f, min.y + h * 0.08f),
                                  ImVec2(max.x - w * 0.2f, min.y + h * 0.62f));
        icon(l, r.icon, q, shade, style.tile);
        return;
    }
    // On a tile the icon keeps 14% clear at each side; alone it fills the box.
    const float inset = style.tile ? 0.14f : 0.0f;
    Square q =
        squareIn(ImVec2(min.x + w * inset, min.y + h * inset), ImVec2(max.x - w * inset, max.y - h * inset));
    // The turn is applied here, without a caption; a hand drawn beside or above a caption points
    // up whatever its name says.
    q.turn = r.turn;
    icon(l, r.icon, q, shade, style.tile);
}

}  // namespace rl::app
