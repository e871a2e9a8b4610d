#include "app/window/ui_painter.h"

#include "app/window/ad_layout.h"
#include "app/window/picture_painter.h"
#include "app/window/rounded_fill.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text_label.h"
#include "platform/vehicle/touch_controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace rl::app {
namespace {

ImVec2 toWindow(const CanvasFit& fit, Vec2 p) {
    const Vec2 w = fit.toWindow(p);
    return ImVec2(w.x, w.y);
}

ImU32 colour(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// A caption that is only a sign ("<", ">", the pause bars "II", the close cross "X") says what the
// picture already shows; a word, however short ("No", "OK"), is drawn.
bool symbolCaption(const std::string& caption) {
    // Both are made of letters, so the test below would take them for words; they have to be named
    // by hand.
    if (caption == "X" || caption == "II") return true;
    // The size is counted in bytes. "<" and ">>" pass, "No" fails on its letters and "<<<" on its
    // length. The cast matters because isalnum is undefined for a negative char.
    return !caption.empty() && caption.size() <= 2 &&
           std::none_of(caption.begin(), caption.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

// Fills m_fonts with pairs of nominal size and font. The ImFont objects belong to ImGui's atlas,
// so this list only points at them. Needs a current ImGui context, and has to run before
// buildInBackground, since the worker thread reads the atlas changed here.
void FontSet::load(float pixelScale) {
    ImGuiIO& io = ImGui::GetIO();
    const float scale = std::max(pixelScale, 1.0f);
    // In order of preference: the first that exists is used for every size. With neither present,
    // file stays empty and ImGui's built-in font takes over.
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    std::string file;
    for (const char* c : candidates) {
        // With an error_code the check returns false on a failure instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) {
            file = c;
            break;
        }
    }
    m_fonts.clear();
    // Must stay in ascending order: pick returns the first size that is large enough.
    for (float size : {16.0f, 30.0f, 56.0f, 100.0f}) {
        ImFontConfig config;
        // AddFontDefault takes its size from the config alone, so it is set here as well as passed
        // to the file loader. At a scale of 2 the 30 point font is baked at 60 pixels.
        config.SizePixels = size * scale;
        config.OversampleH = 2;
        config.OversampleV = 1;
        ImFont* font = nullptr;
        if (!file.empty()) font = io.Fonts->AddFontFromFileTTF(file.c_str(), size * scale, &config);
        if (!font) font = io.Fonts->AddFontDefault(&config);
        // Stored under the unscaled size, so callers ask in points whatever the pixel scale is.
        m_fonts.emplace_back(size, font);
    }
    m_source = file.empty() ? "ImGui's built-in font" : file;
}

// Destroying a thread that is still joinable ends the program, and the worker is using the atlas;
// so a FontSet with a build running has to go before the ImGui context that owns the atlas.
FontSet::~FontSet() { waitBuilt(); }

// Rasterises the atlas off the calling thread. An earlier build is joined first, because assigning
// to a joinable std::thread terminates. The atlas pointer is fetched here, so the worker never
// looks up the ImGui context. Until waitBuilt returns, nothing else may touch the atlas.
void FontSet::buildInBackground() {
    waitBuilt();
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const auto build = [atlas] {
        // The pixels the renderer uploads, converted here too.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Builds the atlas if that is still to be done and keeps the result inside it, so the
        // local pointer and sizes can be dropped; a later request for the same pixels finds them
        // ready.
        atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
    };
#ifdef __EMSCRIPTEN__
    build();  // the browser build has no threads
#else
    m_builder = std::thread(build);
#endif
}

// May be called any number of times: a thread that was joined, or never started as in the browser
// build, is not joinable, and the call returns at once.
void FontSet::waitBuilt() {
    if (m_builder.joinable()) m_builder.join();
}

// Takes the smallest font of at least 90% of the asked size, since a slight enlargement costs less
// sharpness than a big reduction. 33 gives the 30 font (the limit is 29.7), 34 gives the 56 one
// (30.6). Requests too big for all of them get the largest; before load the result is null.
ImFont* FontSet::pick(float pointSize) const {
    for (const auto& [size, font] : m_fonts)
        if (size >= pointSize * 0.9f) return font;
    return m_fonts.empty() ? nullptr : m_fonts.back().second;
}

namespace {

// Lines of `text` that fit `width` at `size`; false if a word alone is wider than that.
bool wrapLines(ImFont& font, const std::string& text, float size, float width, std::vector<TextLine>& lines) {
    // The lines are pointer pairs into `text`, not copies, so the string must outlive them.
    lines.clear();
    // ImGui measures at the font's baked size, so the wrap needs the ratio of the wanted size to
    // that one.
    const float scale = size / font.FontSize;
    // Turns false when a line ends neither at a space or newline nor just after punctuation, where
    // ImGui may break as well. The lines are still complete then, and the caller decides whether
    // to retry smaller.
    bool fits = true;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        const char* newline = std::find(p, end, '\n');
        const char* stop = font.CalcWordWrapPositionA(scale, p, newline, width);
        // Forces progress when not even one character fits, by taking a single byte. For an empty
        // first line newline equals p, so stop stays put, an empty line is stored and the skip
        // below moves past the newline.
        if (stop == p) stop = std::min(newline, p + 1);
        // A break inside a word means the word is too wide for the box.
        if (stop < newline && *stop != ' ' && stop > p && !std::strchr(" .,;!?\"", stop[-1])) fits = false;
        lines.emplace_back(p, stop);
        // Spaces and newlines after a break are swallowed as one run, so a line never starts with
        // a space left from the wrap, and "a\n\nb" gives two lines, not three.
        p = stop;
        while (p < end && (*p == ' ' || *p == '\n')) ++p;
    }
    return fits;
}

}  // namespace

// Finds a font, a size and line breaks that belong together. The lines point into `text`, so the
// layout must not be kept longer than the string. Without a font it returns early with a null font
// and no lines, which callers have to check before drawing.
TextLayout layoutText(const FontSet& fonts, const std::string& text, float size, float width, float height) {
    TextLayout out;
    // An empty or inverted box would give the wrap a zero or negative width; one point keeps the
    // measures below meaningful.
    width = std::max(width, 1.0f);
    height = std::max(height, 1.0f);
    // Shrinks (to half at most) until no word is cut and the lines fit the box's height.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Picked anew on each try, since a smaller size may be served by a smaller font, whose
        // widths differ a little.
        out.font = fonts.pick(size);
        if (!out.font) return out;
        const bool wordsFit = wrapLines(*out.font, text, size, width, out.lines);
        // 1.15 is the line pitch that drawCentredText uses and must match it. The box may be
        // exceeded by a tenth: at size 30 one line needs 34.5 and passes in a height of 32 (35.2
        // allowed), while two lines need 69 and shrink.
        const bool heightFits = size * 1.15f * static_cast<float>(out.lines.size()) <= height * 1.1f;
        // Leaves before the size is reduced again, so out.size is the one the lines were wrapped
        // at. The eighth try, at 0.9 to the seventh or about 0.48 of the start, is accepted even
        // if it still overflows.
        if ((wordsFit && heightFits) || attempt == 7) break;
        size *= 0.9f;
    }
    out.size = size;
    return out;
}

// Centres the block of lines in the box vertically and each line on its own horizontally. `size`
// is an upper limit, as layoutText may lower it. No clipping is set, so text that is still too
// large at the smallest size runs over the edges.
void drawCentredText(ImDrawList& list, const FontSet& fonts, const std::string& text, float size, ImVec2 min,
                     ImVec2 max, ImU32 colour, bool shadow) {
    if (text.empty() || size <= 0.5f) return;
    const TextLayout layout = layoutText(fonts, text, size, max.x - min.x, max.y - min.y);
    if (!layout.font) return;
    ImFont* font = layout.font;
    size = layout.size;
    const auto& lines = layout.lines;
    const float lineHeight = size * 1.15f;
    // The last term centres the glyphs within their line pitch. In a box from 0 to 100, two lines
    // at size 20 have a pitch of 23, so the first starts at 50 - 23 + 1.5 = 28.5.
    float y = (min.y + max.y) * 0.5f - lineHeight * static_cast<float>(lines.size()) * 0.5f +
              (lineHeight - size) * 0.5f;
    // The shadow fades with its text: a greyed caption with alpha 150 casts one of alpha 90.
    const ImU32 dark = IM_COL32(0, 0, 0, static_cast<int>(((colour >> IM_COL32_A_SHIFT) & 0xFF) * 0.6f));
    for (const auto& [from, to] : lines) {
        // No wrap width is given, because the lines are already broken; the measure serves only to
        // centre them.
        const ImVec2 measured = font->CalcTextSizeA(size, FLT_MAX, 0.0f, from, to);
        const float x = (min.x + max.x - measured.x) * 0.5f;
        const float off = std::max(1.0f, size * 0.06f);
        // Goes first so that the text lies over it.
        if (shadow) list.AddText(font, size, ImVec2(x + off, y + off), dark, from, to);
        list.AddText(font, size, ImVec2(x, y), colour, from, to);
        y += lineHeight;
    }
}

// Decides whether a button's caption is written and where. An empty result also tells the caller
// to draw the picture without leaving room for one. The box and the size returned are in window
// points.
std::optional<CaptionLayout> captionLayout(const Button& button, ImVec2 min, ImVec2 max,
                                           const CanvasFit& fit) {
    if (button.caption.empty()) return std::nullopt;
    // Both conditions are needed: a sign on a button whose picture is not an icon would otherwise
    // leave that button blank.
    if (symbolCaption(button.caption) && pictureKind(button.sprite.name) == PictureKind::Icon)
        return std::nullopt;
    ImVec2 cmin, cmax;
    captionBox(button.sprite.name, min, max, button.pressed, cmin, cmax);
    // A share of the whole button's width, not of the caption box, taken off both sides so the
    // text keeps clear of the edges.
    const float inset = (max.x - min.x) * 0.04f;
    return CaptionLayout{ImVec2(cmin.x + inset, cmin.y), ImVec2(cmax.x - inset, cmax.y),
                         std::min((cmax.y - cmin.y) * 0.46f, fit.toWindow(30.0f))};
}

// Items are painted in the order given, so the caller must list what lies beneath first.
void UiPainter::paintWidgets(ImDrawList& list, const std::vector<WidgetItem>& items,
                             const CanvasFit& fit) const {
    for (const WidgetItem& item : items) paintItem(list, item, fit);
}

// Draws one widget according to its kind. Each case casts the component without a check, so
// item.kind must agree with the component's real type; a new kind needs its own case here.
void UiPainter::paintItem(ImDrawList& list, const WidgetItem& item, const CanvasFit& fit) const {
    const ImVec2 min = toWindow(fit, item.rect.min), max = toWindow(fit, item.rect.max);
    const float w = max.x - min.x, h = max.y - min.y;
    if (w <= 0.0f || h <= 0.0f) return;
    switch (item.kind) {
        case WidgetKind::Panel: {
            const auto* rect = static_cast<const UiRect*>(item.component);
            // Zero alpha drops the whole panel, including the white outline that a dialog box
            // would otherwise still show.
            if (rect->background.a <= 0.0f) return;
            // A dialog box has round corners; a panel over the whole screen does not.
            const bool full =
                item.rect.size().x >= kCanvasWidth - 1.0f && item.rect.size().y >= kCanvasHeight - 1.0f;
            // An opaque panel (the settings screen, the daily reward) hides what is under it.
            if (full && rect->background.a < 0.99f) {
                // Over the live world: darker at the top and bottom edges, thinner in the middle, so
                // the scene shows through dimmed rather than as a dark smear.
                Color edge = rect->background, middle = rect->background;
                // A background alpha of 0.6 becomes 0.63 at the edges and 0.33 in the middle; the
                // cap matters for values just under the opaque limit.
                edge.a = std::min(rect->background.a * 1.05f, 1.0f);
                middle.a = rect->background.a * 0.55f;
                const ImVec2 centreLeft(min.x, (min.y + max.y) * 0.5f),
                    centreRight(max.x, (min.y + max.y) * 0.5f);
                // One rectangle blends only between its corners, so a gradient with a turning
                // point takes two. Both have the same colour along the centre line, which keeps
                // the join unseen. Corners run clockwise from the top left.
                list.AddRectFilledMultiColor(min, centreRight, colour(edge), colour(edge), colour(middle),
                                             colour(middle));
                list.AddRectFilledMultiColor(centreLeft, max, colour(middle), colour(middle), colour(edge),
                                             colour(edge));
                return;
            }
            if (full) {
                // A page of its own: lit a little from above, so it reads as a backdrop and not
                // as an empty fill.
                const Color base = rect->background;
                // Blue is raised most and red least, so the light is cool: a grey of 0.1 turns
                // into 0.15, 0.17, 0.21 at the top and 0.055 at the bottom. Alpha is left as it
                // was.
                const Color top{std::min(base.r + 0.05f, 1.0f), std::min(base.g + 0.07f, 1.0f),
                                std::min(base.b + 0.11f, 1.0f), base.a};
                const Color bottom{base.r * 0.55f, base.g * 0.55f, base.b * 0.55f, base.a};
                list.AddRectFilledMultiColor(min, max, colour(top), colour(top), colour(bottom),
                                             colour(bottom));
                return;
            }
            fillRoundedRect(list, min, max, colour(rect->background), fit.toWindow(14.0f));
            list.AddRect(min, max, IM_COL32(255, 255, 255, 40), fit.toWindow(14.0f), 0, fit.toWindow(2.0f));
            return;
        }
        case WidgetKind::Image: {
            const auto* image = static_cast<const Image*>(item.component);
            PictureStyle style;
            style.tint = colour(image->color);
            style.tile = pictureKind(image->sprite.name) != PictureKind::Icon;
            drawPicture(list, image->sprite.name, min, max, style, false);
            return;
        }
        case WidgetKind::Slider: {
            const auto* slider = static_cast<const Slider*>(item.component);
            // A slider whose range is empty or reversed is shown at zero instead of being divided
            // by it. From 0 to 200, a value of 50 gives t = 0.25.
            const float span = slider->max() - slider->min();
            const float t =
                span > 0.0f ? std::clamp((slider->value() - slider->min()) / span, 0.0f, 1.0f) : 0.0f;
            const float r = h * 0.5f;
            fillRoundedRect(list, min, max, IM_COL32(10, 14, 20, 200), r);
            // Skipped at zero because the fill has a minimum width and would show a level that is
            // not there.
            if (t > 0.0f) {
                // Low reads amber, full reads green: a gauge's level shows at a glance.
                const ImVec4 low(0.95f, 0.55f, 0.15f, 1.0f), high(0.3f, 0.8f, 0.4f, 1.0f);
                const ImVec4 c(low.x + (high.x - low.x) * t, low.y + (high.y - low.y) * t,
                               low.z + (high.z - low.z) * t, 1.0f);
                // Never narrower than it is high, or the round ends would not fit: on a bar of 200
                // by 20, t = 0.05 would give 10 and is drawn as 20.
                fillRoundedRect(list, min, ImVec2(min.x + std::max(w * t, h), max.y),
                                ImGui::ColorConvertFloat4ToU32(c), r);
            }
            // Drawn over the fill so the outline stays whole. Only sliders that take the pointer
            // get the knob that follows; its radius of 0.6 of the height makes it stand out a
            // little above and below the bar.
            list.AddRect(min, max, IM_COL32(255, 255, 255, 90), r, 0, std::max(1.0f, fit.toWindow(1.5f)));
            if (takesPointer(item))
                list.AddCircleFilled(ImVec2(min.x + w * t, (min.y + max.y) * 0.5f), h * 0.6f, IM_COL32_WHITE,
                                     20);
            return;
        }
        case WidgetKind::Button: {
            const auto* button = static_cast<const Button*>(item.component);
            if (button->caption.empty() && pictureKind(button->sprite.name) == PictureKind::Plain) {
                // A plain button with nothing on it is a hit area over the picture beneath (a paint
                // swatch): only its edge shows, darker while held, greyed when it cannot be pressed.
                const float r = std::min(w, h) * 0.2f;
                // The held and greyed layers are see-through and independent, so the picture
                // beneath stays visible under either or both.
                if (button->pressed) fillRoundedRect(list, min, max, IM_COL32(0, 0, 0, 90), r);
                if (!button->interactable) fillRoundedRect(list, min, max, IM_COL32(20, 20, 20, 110), r);
                list.AddRect(min, max, IM_COL32(255, 255, 255, 90), r, 0, std::max(1.5f, fit.toWindow(2.0f)));
                return;
            }
            // Matched by sprite name and only while the button cannot be pressed; a pressable one
            // falls through to the ordinary drawing below.
            if (button->sprite.name == "engine" && !button->interactable) {
                // Once started, the engine button is a small lamp beside the pedals, not a greyed
                // button: a pill in its lower-right corner.
                const float ph = std::min(h, fit.toWindow(36.0f)), pw = std::min(w, ph * 3.6f);
                const ImVec2 pmin(max.x - pw, max.y - ph);
                fillRoundedRect(list, pmin, max, IM_COL32(10, 14, 20, 170), ph * 0.5f);
                list.AddCircleFilled(ImVec2(pmin.x + ph * 0.5f, pmin.y + ph * 0.5f), ph * 0.26f,
                                     IM_COL32(90, 230, 110, 255), 16);
                drawCentredText(list, m_fonts, "Engine on", ph * 0.5f, ImVec2(pmin.x + ph * 0.9f, pmin.y),
                                ImVec2(max.x - ph * 0.2f, max.y), IM_COL32(220, 240, 225, 255), false);
                return;
            }
            PictureStyle style;
            style.dim = !button->interactable;
            style.pressed = button->pressed;
            // Worked out before the picture is drawn, because drawPicture has to know whether a
            // caption will follow.
            const std::optional<CaptionLayout> caption = captionLayout(*button, min, max, fit);
            drawPicture(list, button->sprite.name, min, max, style, caption.has_value());
            if (caption) {
                const ImU32 ink = style.dim ? IM_COL32(200, 200, 200, 150) : IM_COL32_WHITE;
                drawCentredText(list, m_fonts, button->caption, caption->size, caption->min, caption->max,
                                ink);
            }
            return;
        }
        case WidgetKind::Label: {
            const auto* label = static_cast<const TextLabel*>(item.component);
            // fontSize is in canvas units and is an upper limit: a label too long for its
            // rectangle wraps and then shrinks.
            drawCentredText(list, m_fonts, label->text, fit.toWindow(label->fontSize), min, max,
                            IM_COL32_WHITE);
            return;
        }
        case WidgetKind::SteeringWheel: {
            const auto* wheel = static_cast<const vehicle::SteeringWheelControl*>(item.component);
            const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
            const float r = std::min(w, h) * 0.42f;
            // An angle of 1 turns the wheel about 90 degrees. As y runs downwards in the window,
            // positive angles turn it clockwise.
            const float turn = wheel->angle * 1.57f;
            list.AddCircleFilled(c, r * 1.12f, IM_COL32(10, 14, 20, 120), 40);
            list.AddCircle(c, r, wheel->held ? IM_COL32(255, 220, 120, 255) : IM_COL32_WHITE, 40, r * 0.16f);
            list.AddCircleFilled(c, r * 0.22f, IM_COL32_WHITE, 20);
            // Three spokes 120 degrees apart: straight up, lower left and lower right when the
            // wheel is centred.
            for (float a : {-1.5708f, 2.618f, 0.5236f}) {
                const float t = a + turn;
                list.AddLine(c, ImVec2(c.x + std::cos(t) * r, c.y + std::sin(t) * r), IM_COL32_WHITE,
                             r * 0.14f);
            }
            return;
        }
        case WidgetKind::Joystick: {
            const auto* stick = static_cast<const vehicle::JoystickControl*>(item.component);
            const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
            const float r = std::min(w, h) * 0.45f;
            list.AddCircleFilled(c, r, IM_COL32(10, 14, 20, 130), 40);
            list.AddCircle(c, r, IM_COL32(255, 255, 255, 160), 40, r * 0.05f);
            // The stick's y axis points up and the window's down, hence the minus. At full
            // deflection the knob's centre is 0.6 r out and its edge 0.96 r, so it stays inside
            // the ring.
            const ImVec2 knob(c.x + stick->axis.x * r * 0.6f, c.y - stick->axis.y * r * 0.6f);
            list.AddCircleFilled(knob, r * 0.36f, IM_COL32(235, 240, 250, 240), 28);
            return;
        }
    }
}

namespace {

// The house ad's picture for this game: a mountain road at dusk with a four-by-four on it, drawn
// into [min, max] (window points) whatever its shape.
void houseAdPicture(ImDrawList& l, ImVec2 min, ImVec2 max) {
    const float w = max.x - min.x, h = max.y - min.y;
    // Places are given as fractions of the frame, so the scene stretches with it; values outside 0
    // to 1 are meant for the clip to cut.
    auto at = [&](float x, float y) { return ImVec2(min.x + x * w, min.y + y * h); };
    l.PushClipRect(min, max, true);  // the slopes run on past the frame
    l.AddRectFilledMultiColor(min, max, IM_COL32(70, 120, 190, 255), IM_COL32(70, 120, 190, 255),
                              IM_COL32(245, 170, 110, 255), IM_COL32(245, 170, 110, 255));
    l.AddCircleFilled(at(0.78f, 0.32f), std::min(w, h) * 0.12f, IM_COL32(255, 230, 150, 255), 24);
    l.AddTriangleFilled(at(-0.1f, 0.78f), at(0.28f, 0.22f), at(0.62f, 0.78f), IM_COL32(70, 80, 110, 255));
    l.AddTriangleFilled(at(0.2f, 0.2f + 0.02f), at(0.28f, 0.22f), at(0.35f, 0.32f),
                        IM_COL32(240, 245, 250, 255));
    l.AddTriangleFilled(at(0.38f, 0.78f), at(0.72f, 0.34f), at(1.1f, 0.78f), IM_COL32(55, 65, 95, 255));
    // Begins slightly above the foot of the mountains (0.76 against 0.78) and so covers their
    // lower edge.
    fillRoundedRect(l, at(0.0f, 0.76f), max, IM_COL32(70, 130, 70, 255));
    // The road winds up from the front to the pass.
    l.AddQuadFilled(at(0.3f, 1.0f), at(0.7f, 1.0f), at(0.56f, 0.76f), at(0.5f, 0.76f),
                    IM_COL32(80, 80, 85, 255));
    l.AddLine(at(0.5f, 1.0f), at(0.53f, 0.77f), IM_COL32(240, 210, 80, 255), std::max(1.0f, w * 0.006f));
    // The vehicle: body, cab, two wheels.
    const float u = std::min(w * 0.12f, h * 0.22f);
    const ImVec2 c = at(0.5f, 0.9f);
    fillRoundedRect(l, ImVec2(c.x - u, c.y - u * 0.45f), ImVec2(c.x + u, c.y + u * 0.05f),
                    IM_COL32(220, 70, 40, 255), u * 0.1f);
    fillRoundedRect(l, ImVec2(c.x - u * 0.45f, c.y - u * 0.85f), ImVec2(c.x + u * 0.35f, c.y - u * 0.45f),
                    IM_COL32(200, 225, 240, 255), u * 0.08f);
    l.AddCircleFilled(ImVec2(c.x - u * 0.6f, c.y + u * 0.1f), u * 0.28f, IM_COL32(25, 25, 30, 255), 16);
    l.AddCircleFilled(ImVec2(c.x + u * 0.6f, c.y + u * 0.1f), u * 0.28f, IM_COL32(25, 25, 30, 255), 16);
    l.PopClipRect();
}

}  // namespace

void UiPainter::paintBanners(ImDrawList& list, const std::vector<ads::VisibleBanner>& banners,
                             const CanvasFit& fit) const {
    for (const ads::VisibleBanner& b : banners) {
        if (!b.loaded) continue;  // a view with nothing to show yet is empty
        // The network anchors its banners to the screen, bars included.
        const CanvasRect r = bannerScreenRect(b, fit.size + fit.offset * 2.0f);
        // Taken as window points without toWindow, since the screen size handed over above is
        // already in them.
        const ImVec2 min(r.min.x, r.min.y), max(r.max.x, r.max.y);
        const float h = max.y - min.y;
        const float w = max.x - min.x;
        const float unit = std::max(1.0f, fit.toWindow(1.0f));
        list.AddRectFilledMultiColor(min, max, IM_COL32(250, 250, 245, 255), IM_COL32(225, 235, 250, 255),
                                     IM_COL32(205, 220, 245, 255), IM_COL32(240, 240, 235, 255));
        // A banner is a strip: picture, name and line, a Play button. A square ad stacks them.
        const bool strip = w > h * 2.0f;
        // At 320 by 50 the banner is a strip and its picture is 80 wide. At 300 by 250 it is not,
        // and the picture takes the full width and the upper 145.
        const ImVec2 pmax = strip ? ImVec2(min.x + h * 1.6f, max.y) : ImVec2(max.x, min.y + h * 0.58f);
        houseAdPicture(list, min, pmax);
        const ImVec2 tmin = strip ? ImVec2(pmax.x + h * 0.15f, min.y) : ImVec2(min.x, pmax.y);
        // For the same two sizes the button spans x 245 to 312.5 and y 12.5 to 37.5 in the strip,
        // and x 90 to 210 and y 212.5 to 240 in the square one.
        const ImVec2 cta =
            strip ? ImVec2(max.x - h * 1.5f, min.y + h * 0.25f) : ImVec2(min.x + w * 0.3f, max.y - h * 0.15f);
        const ImVec2 ctaMax = strip ? ImVec2(max.x - h * 0.15f, max.y - h * 0.25f)
                                    : ImVec2(max.x - w * 0.3f, max.y - h * 0.04f);
        // The height the two texts share: the whole strip, or the gap between picture and button,
        // which is 67.5 at 300 by 250.
        const float textH = strip ? h : cta.y - tmin.y;
        drawCentredText(list, m_fonts, "RIDGELINE", std::min(textH * 0.34f, 40.0f * unit), tmin,
                        ImVec2(strip ? cta.x - h * 0.1f : max.x, tmin.y + textH * 0.55f),
                        IM_COL32(30, 40, 70, 255), false);
        drawCentredText(list, m_fonts, "Twenty mountain roads. Free to play.",
                        std::min(textH * 0.2f, 22.0f * unit), ImVec2(tmin.x, tmin.y + textH * 0.5f),
                        ImVec2(strip ? cta.x - h * 0.1f : max.x, tmin.y + textH * 0.9f),
                        IM_COL32(60, 70, 95, 255), false);
        fillRoundedRect(list, cta, ctaMax, IM_COL32(60, 170, 80, 255), (ctaMax.y - cta.y) * 0.5f);
        drawCentredText(list, m_fonts, "Play", (ctaMax.y - cta.y) * 0.55f, cta, ctaMax, IM_COL32_WHITE,
                        false);
        list.AddRect(min, max, IM_COL32(90, 100, 120, 255), 0.0f, 0, std::max(1.0f, fit.toWindow(2.0f)));
        // The "Ad" tag in the corner.
        const float badge = std::min(h * 0.3f, fit.toWindow(30.0f));
        // Comes after the picture and the outline so that neither covers it.
        fillRoundedRect(list, min, ImVec2(min.x + badge * 1.5f, min.y + badge), IM_COL32(240, 180, 20, 255));
        drawCentredText(list, m_fonts, "Ad", badge * 0.7f, min, ImVec2(min.x + badge * 1.5f, min.y + badge),
                        IM_COL32(40, 30, 0, 255), false);
    }
}

void UiPainter::paintFullScreenAd(ImDrawList& list, const ads::OnScreenAd& ad, const CanvasFit& fit) const {
    // The ad covers the whole screen, bars included; its picture fills it.
    const Vec2 screen = fit.size + fit.offset * 2.0f;
    houseAdPicture(list, ImVec2(0.0f, 0.0f), ImVec2(screen.x, screen.y));
    // A see-through dark layer over the bright picture, so the light text on it can be read.
    fillRoundedRect(list, ImVec2(0.0f, 0.0f), ImVec2(screen.x, screen.y), IM_COL32(10, 15, 30, 120));
    const FullScreenAdState state = fullScreenAdState(ad);
    // Its text stays in the middle of a wide screen, the "Ad" mark at the left edge.
    const float middle = fit.widening() * 0.5f;
    // The coordinates used with this are laid out around x 640. With a widening of 320 each moves
    // right by 160, and the centre lands at 800, the middle of the wider canvas.
    auto centred = [&](Vec2 p) { return toWindow(fit, {p.x + middle, p.y}); };
    const bool video = ad.kind != ads::FullScreenAdKind::Interstitial;
    // The "Ad" mark, big, top left.
    fillRoundedRect(list, toWindow(fit, {30, 28}), toWindow(fit, {150, 98}), IM_COL32(240, 180, 20, 255),
                    fit.toWindow(8));
    drawCentredText(list, m_fonts, "Ad", fit.toWindow(48), toWindow(fit, {30, 28}), toWindow(fit, {150, 98}),
                    IM_COL32(40, 30, 0, 255), false);
    // Copied into a string of its own so that the first letter can be raised for display.
    std::string kind(ads::fullScreenAdKindName(ad.kind));
    kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
    drawCentredText(list, m_fonts, kind, fit.toWindow(40), centred({200, 40}), centred({1080, 90}),
                    IM_COL32(220, 225, 235, 255));
    // The text and the play's progress keep above the picture's four-by-four (from y 510 down).
    drawCentredText(list, m_fonts, "RIDGELINE", fit.toWindow(100), centred({140, 150}), centred({1140, 270}),
                    IM_COL32_WHITE);
    drawCentredText(list, m_fonts, "Twenty mountain tracks. Five four-by-fours. One steady hand.",
                    fit.toWindow(30), centred({140, 280}), centred({1140, 335}),
                    IM_COL32(200, 210, 230, 255));
    // Seconds are rounded up, so 4.2 left reads 5 and a last fraction still reads 1. The wording
    // depends on whether the ad is one that gives a reward.
    char line[96];
    if (!state.finished)
        std::snprintf(line, sizeof line, video ? "Reward in %d s" : "Ad ends in %d s",
                      static_cast<int>(std::ceil(state.secondsLeft)));
    else
        std::snprintf(line, sizeof line, "%s",
                      video ? "Reward earned: close to collect it" : "Close to go on");
    drawCentredText(list, m_fonts, line, fit.toWindow(34), centred({240, 360}), centred({1040, 415}),
                    state.finished ? IM_COL32(130, 240, 150, 255) : IM_COL32(255, 220, 140, 255));
    // Progress of the play, under its count.
    const float t = static_cast<float>(1.0 - state.secondsLeft / adPlaySeconds(ad.kind));
    fillRoundedRect(list, centred({240, 432}), centred({1040, 448}), IM_COL32(255, 255, 255, 50),
                    fit.toWindow(8));
    // The bar is 800 units long: with a quarter of the time gone it ends at 440. It stays within
    // its track as long as secondsLeft lies between 0 and the full play time.
    fillRoundedRect(list, centred({240, 432}), centred({240 + 800 * t, 448}), IM_COL32(240, 180, 20, 255),
                    fit.toWindow(8));
    // Asked for with the canvas's actual width and therefore not moved by `middle` as the texts
    // are.
    const CanvasRect close = adCloseButtonRect(fit.width);
    const ImVec2 cmin = toWindow(fit, close.min), cmax = toWindow(fit, close.max);
    const ImVec2 centre((cmin.x + cmax.x) * 0.5f, (cmin.y + cmax.y) * 0.5f);
    const float radius = (cmax.x - cmin.x) * 0.5f;
    list.AddCircleFilled(centre, radius, IM_COL32(0, 0, 0, 170), 28);
    if (!state.closable) {
        // The close button comes after a short count: until then the count stands in its place.
        char count[8];
        std::snprintf(count, sizeof count, "%d", static_cast<int>(std::ceil(state.secondsToClose)));
        drawCentredText(list, m_fonts, count, radius, cmin, cmax, IM_COL32(230, 230, 235, 255), false);
        return;
    }
    // An ad that may be closed before it has finished shows the cross; the tick appears once the
    // play is complete. The picture is inset by 10 window points on each side of the round
    // backing.
    PictureStyle style;
    style.tile = false;
    drawPicture(list, state.finished ? "tick" : "close", ImVec2(cmin.x + 10, cmin.y + 10),
                ImVec2(cmax.x - 10, cmax.y - 10), style, false);
}

// Draws the counter at a fixed 16 points in the canvas's top left corner; unlike the widgets' text
// it does not scale with the window, and it draws nothing while no font is loaded.
void UiPainter::paintFrameStats(ImDrawList& list, const CanvasFit& fit, double fps, double milliseconds,
                                double worstMilliseconds, const std::string& extra) const {
    char text[160];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms (worst %.1f)", fps, milliseconds, worstMilliseconds);
    const ImVec2 at = toWindow(fit, {8, 8});
    ImFont* font = m_fonts.pick(16.0f);
    if (!font) return;
    const float size = 16.0f;
    // `extra` is joined as a string, outside the fixed buffer, so its length is not limited. It
    // starts on a line of its own.
    const std::string all = extra.empty() ? std::string(text) : std::string(text) + "\n" + extra;
    const ImVec2 measured = font->CalcTextSizeA(size, FLT_MAX, 0.0f, all.c_str());
    // The measure covers all lines and the longest one's width; the 12 and 8 added are twice the 6
    // and 4 by which the text is set in.
    fillRoundedRect(list, at, ImVec2(at.x + measured.x + 12, at.y + measured.y + 8), IM_COL32(0, 0, 0, 170),
                    4.0f);
    list.AddText(font, size, ImVec2(at.x + 6, at.y + 4), IM_COL32(180, 255, 180, 255), all.c_str());
}

}  // namespace rl::app
