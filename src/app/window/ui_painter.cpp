#include "app/window/ui_painter.h"

#include "app/window/ad_layout.h"
#include "app/window/picture_painter.h"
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

// A caption of a sign or two ("<", "II", "X") only says what the picture already shows.
bool symbolCaption(const std::string& caption) {
    if (caption.size() > 2) return false;
    return std::none_of(caption.begin(), caption.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

void FontSet::load(float pixelScale) {
    ImGuiIO& io = ImGui::GetIO();
    const float scale = std::max(pixelScale, 1.0f);
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    std::string file;
    for (const char* c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) {
            file = c;
            break;
        }
    }
    m_fonts.clear();
    for (float size : {16.0f, 30.0f, 56.0f, 100.0f}) {
        ImFontConfig config;
        config.SizePixels = size * scale;
        config.OversampleH = 2;
        config.OversampleV = 1;
        ImFont* font = nullptr;
        if (!file.empty()) font = io.Fonts->AddFontFromFileTTF(file.c_str(), size * scale, &config);
        if (!font) font = io.Fonts->AddFontDefault(&config);
        m_fonts.emplace_back(size, font);
    }
    m_source = file.empty() ? "ImGui's built-in font" : file;
}

FontSet::~FontSet() { waitBuilt(); }

void FontSet::buildInBackground() {
    waitBuilt();
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const auto build = [atlas] {
        // The pixels the renderer uploads, converted here too.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        atlas->GetTexDataAsRGBA32(&pixels, &w, &h);
    };
#ifdef __EMSCRIPTEN__
    build();  // the browser build has no threads
#else
    m_builder = std::thread(build);
#endif
}

void FontSet::waitBuilt() {
    if (m_builder.joinable()) m_builder.join();
}

ImFont* FontSet::pick(float pointSize) const {
    for (const auto& [size, font] : m_fonts)
        if (size >= pointSize * 0.9f) return font;
    return m_fonts.empty() ? nullptr : m_fonts.back().second;
}

namespace {

using Line = std::pair<const char*, const char*>;

// Lines of `text` that fit `width` at `size`; false if a word alone is wider than that.
bool wrapLines(ImFont& font, const std::string& text, float size, float width, std::vector<Line>& lines) {
    lines.clear();
    const float scale = size / font.FontSize;
    bool fits = true;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        const char* newline = std::find(p, end, '\n');
        const char* stop = font.CalcWordWrapPositionA(scale, p, newline, width);
        if (stop == p) stop = std::min(newline, p + 1);
        // A break inside a word means the word is too wide for the box.
        if (stop < newline && *stop != ' ' && stop > p && !std::strchr(" .,;!?\"", stop[-1])) fits = false;
        lines.emplace_back(p, stop);
        p = stop;
        while (p < end && (*p == ' ' || *p == '\n')) ++p;
    }
    return fits;
}

}  // namespace

void drawCentredText(ImDrawList& list, const FontSet& fonts, const std::string& text, float size, ImVec2 min,
                     ImVec2 max, ImU32 colour, bool shadow) {
    if (text.empty() || size <= 0.5f) return;
    const float width = std::max(max.x - min.x, 1.0f);
    const float height = std::max(max.y - min.y, 1.0f);
    std::vector<Line> lines;
    ImFont* font = fonts.pick(size);
    if (!font) return;
    // Shrinks (to half at most) until no word is cut and the lines fit the box's height.
    for (int attempt = 0; attempt < 8; ++attempt) {
        font = fonts.pick(size);
        const bool wordsFit = wrapLines(*font, text, size, width, lines);
        const bool heightFits = size * 1.15f * static_cast<float>(lines.size()) <= height * 1.1f;
        if ((wordsFit && heightFits) || attempt == 7) break;
        size *= 0.9f;
    }
    const float lineHeight = size * 1.15f;
    float y = (min.y + max.y) * 0.5f - lineHeight * static_cast<float>(lines.size()) * 0.5f +
              (lineHeight - size) * 0.5f;
    const ImU32 dark = IM_COL32(0, 0, 0, static_cast<int>(((colour >> IM_COL32_A_SHIFT) & 0xFF) * 0.6f));
    for (const auto& [from, to] : lines) {
        const ImVec2 measured = font->CalcTextSizeA(size, FLT_MAX, 0.0f, from, to);
        const float x = (min.x + max.x - measured.x) * 0.5f;
        const float off = std::max(1.0f, size * 0.06f);
        if (shadow) list.AddText(font, size, ImVec2(x + off, y + off), dark, from, to);
        list.AddText(font, size, ImVec2(x, y), colour, from, to);
        y += lineHeight;
    }
}

void UiPainter::paintWidgets(ImDrawList& list, const std::vector<WidgetItem>& items,
                             const CanvasFit& fit) const {
    for (const WidgetItem& item : items) paintItem(list, item, fit);
}

void UiPainter::paintItem(ImDrawList& list, const WidgetItem& item, const CanvasFit& fit) const {
    const ImVec2 min = toWindow(fit, item.rect.min), max = toWindow(fit, item.rect.max);
    const float w = max.x - min.x, h = max.y - min.y;
    if (w <= 0.0f || h <= 0.0f) return;
    switch (item.kind) {
        case WidgetKind::Panel: {
            const auto* rect = static_cast<const UiRect*>(item.component);
            if (rect->background.a <= 0.0f) return;
            // A dialog box has round corners; a panel over the whole screen does not.
            const bool full =
                item.rect.size().x >= kCanvasWidth - 1.0f && item.rect.size().y >= kCanvasHeight - 1.0f;
            list.AddRectFilled(min, max, colour(rect->background), full ? 0.0f : fit.toWindow(14.0f));
            if (!full)
                list.AddRect(min, max, IM_COL32(255, 255, 255, 40), fit.toWindow(14.0f), 0,
                             fit.toWindow(2.0f));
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
            const float span = slider->max() - slider->min();
            const float t =
                span > 0.0f ? std::clamp((slider->value() - slider->min()) / span, 0.0f, 1.0f) : 0.0f;
            const float r = h * 0.5f;
            list.AddRectFilled(min, max, IM_COL32(10, 14, 20, 200), r);
            if (t > 0.0f) {
                // Low reads amber, full reads green: a gauge's level shows at a glance.
                const ImVec4 low(0.95f, 0.55f, 0.15f, 1.0f), high(0.3f, 0.8f, 0.4f, 1.0f);
                const ImVec4 c(low.x + (high.x - low.x) * t, low.y + (high.y - low.y) * t,
                               low.z + (high.z - low.z) * t, 1.0f);
                list.AddRectFilled(min, ImVec2(min.x + std::max(w * t, h), max.y),
                                   ImGui::ColorConvertFloat4ToU32(c), r);
            }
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
                if (button->pressed) list.AddRectFilled(min, max, IM_COL32(0, 0, 0, 90), r);
                if (!button->interactable) list.AddRectFilled(min, max, IM_COL32(20, 20, 20, 110), r);
                list.AddRect(min, max, IM_COL32(255, 255, 255, 90), r, 0, std::max(1.5f, fit.toWindow(2.0f)));
                return;
            }
            PictureStyle style;
            style.dim = !button->interactable;
            style.pressed = button->pressed;
            const bool caption =
                !button->caption.empty() &&
                !(symbolCaption(button->caption) && pictureKind(button->sprite.name) == PictureKind::Icon);
            ImVec2 cmin = min, cmax = max;
            drawPicture(list, button->sprite.name, min, max, style, caption, &cmin, &cmax);
            if (caption) {
                const float size = std::min((cmax.y - cmin.y) * 0.46f, fit.toWindow(30.0f));
                const ImU32 ink = style.dim ? IM_COL32(200, 200, 200, 150) : IM_COL32_WHITE;
                drawCentredText(list, m_fonts, button->caption, size, ImVec2(cmin.x + w * 0.04f, cmin.y),
                                ImVec2(cmax.x - w * 0.04f, cmax.y), ink);
            }
            return;
        }
        case WidgetKind::Label: {
            const auto* label = static_cast<const TextLabel*>(item.component);
            drawCentredText(list, m_fonts, label->text, fit.toWindow(label->fontSize), min, max,
                            IM_COL32_WHITE);
            return;
        }
        case WidgetKind::SteeringWheel: {
            const auto* wheel = static_cast<const vehicle::SteeringWheelControl*>(item.component);
            const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
            const float r = std::min(w, h) * 0.42f;
            const float turn = wheel->angle * 1.57f;
            list.AddCircleFilled(c, r * 1.12f, IM_COL32(10, 14, 20, 120), 40);
            list.AddCircle(c, r, wheel->held ? IM_COL32(255, 220, 120, 255) : IM_COL32_WHITE, 40, r * 0.16f);
            list.AddCircleFilled(c, r * 0.22f, IM_COL32_WHITE, 20);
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
            const ImVec2 knob(c.x + stick->axis.x * r * 0.6f, c.y - stick->axis.y * r * 0.6f);
            list.AddCircleFilled(knob, r * 0.36f, IM_COL32(235, 240, 250, 240), 28);
            return;
        }
    }
}

void UiPainter::paintBanners(ImDrawList& list, const std::vector<ads::VisibleBanner>& banners,
                             const CanvasFit& fit) const {
    for (const ads::VisibleBanner& b : banners) {
        if (!b.loaded) continue;  // a view with nothing to show yet is empty
        const CanvasRect r = bannerRect(b);
        const ImVec2 min = toWindow(fit, r.min), max = toWindow(fit, r.max);
        const float h = max.y - min.y;
        list.AddRectFilledMultiColor(min, max, IM_COL32(250, 250, 245, 245), IM_COL32(225, 235, 250, 245),
                                     IM_COL32(205, 220, 245, 245), IM_COL32(240, 240, 235, 245));
        list.AddRect(min, max, IM_COL32(90, 100, 120, 255), 0.0f, 0, std::max(1.0f, fit.toWindow(2.0f)));
        // The "Ad" badge in the corner.
        const float badge = std::min(h * 0.42f, fit.toWindow(34.0f));
        list.AddRectFilled(min, ImVec2(min.x + badge * 1.5f, min.y + badge), IM_COL32(240, 180, 20, 255));
        drawCentredText(list, m_fonts, "Ad", badge * 0.7f, min, ImVec2(min.x + badge * 1.5f, min.y + badge),
                        IM_COL32(40, 30, 0, 255), false);
        drawCentredText(list, m_fonts, "Ridgeline house ad: more mountains await!",
                        std::min(h * 0.3f, fit.toWindow(26.0f)), ImVec2(min.x + badge * 1.6f, min.y),
                        ImVec2(max.x - badge * 0.3f, max.y), IM_COL32(30, 40, 60, 255), false);
    }
}

void UiPainter::paintFullScreenAd(ImDrawList& list, const ads::OnScreenAd& ad, const CanvasFit& fit) const {
    const ImVec2 min = toWindow(fit, {0.0f, 0.0f}), max = toWindow(fit, {kCanvasWidth, kCanvasHeight});
    list.AddRectFilledMultiColor(min, max, IM_COL32(25, 40, 70, 255), IM_COL32(60, 30, 80, 255),
                                 IM_COL32(20, 20, 35, 255), IM_COL32(15, 35, 45, 255));
    const FullScreenAdState state = fullScreenAdState(ad);
    const bool video = ad.kind != ads::FullScreenAdKind::Interstitial;
    // The "Ad" mark, big, top left.
    list.AddRectFilled(toWindow(fit, {30, 28}), toWindow(fit, {150, 98}), IM_COL32(240, 180, 20, 255),
                       fit.toWindow(8));
    drawCentredText(list, m_fonts, "Ad", fit.toWindow(48), toWindow(fit, {30, 28}), toWindow(fit, {150, 98}),
                    IM_COL32(40, 30, 0, 255), false);
    std::string kind(ads::fullScreenAdKindName(ad.kind));
    kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
    drawCentredText(list, m_fonts, kind, fit.toWindow(40), toWindow(fit, {200, 40}),
                    toWindow(fit, {1080, 90}), IM_COL32(220, 225, 235, 255));
    drawCentredText(list, m_fonts, "RIDGELINE", fit.toWindow(100), toWindow(fit, {140, 220}),
                    toWindow(fit, {1140, 340}), IM_COL32_WHITE);
    drawCentredText(list, m_fonts, "Twenty mountain tracks. Five four-by-fours. One steady hand.",
                    fit.toWindow(30), toWindow(fit, {140, 350}), toWindow(fit, {1140, 410}),
                    IM_COL32(200, 210, 230, 255));
    char line[96];
    if (!state.finished)
        std::snprintf(line, sizeof line, video ? "Reward in %d s" : "Ad ends in %d s",
                      static_cast<int>(std::ceil(state.secondsLeft)));
    else
        std::snprintf(line, sizeof line, "%s",
                      video ? "Reward earned: close to collect it" : "Close to go on");
    drawCentredText(list, m_fonts, line, fit.toWindow(34), toWindow(fit, {240, 470}),
                    toWindow(fit, {1040, 530}),
                    state.finished ? IM_COL32(130, 240, 150, 255) : IM_COL32(255, 220, 140, 255));
    // Progress of the play along the bottom.
    const float t = static_cast<float>(1.0 - state.secondsLeft / adPlaySeconds(ad.kind));
    list.AddRectFilled(toWindow(fit, {240, 570}), toWindow(fit, {1040, 586}), IM_COL32(255, 255, 255, 50),
                       fit.toWindow(8));
    list.AddRectFilled(toWindow(fit, {240, 570}), toWindow(fit, {240 + 800 * t, 586}),
                       IM_COL32(240, 180, 20, 255), fit.toWindow(8));
    drawCentredText(list, m_fonts, ad.unitId, fit.toWindow(18), toWindow(fit, {240, 640}),
                    toWindow(fit, {1040, 670}), IM_COL32(150, 160, 180, 255), false);
    const CanvasRect close = adCloseButtonRect();
    const ImVec2 cmin = toWindow(fit, close.min), cmax = toWindow(fit, close.max);
    list.AddCircleFilled(ImVec2((cmin.x + cmax.x) * 0.5f, (cmin.y + cmax.y) * 0.5f), (cmax.x - cmin.x) * 0.5f,
                         IM_COL32(0, 0, 0, 170), 28);
    PictureStyle style;
    style.tile = false;
    drawPicture(list, state.finished ? "tick" : "close", ImVec2(cmin.x + 10, cmin.y + 10),
                ImVec2(cmax.x - 10, cmax.y - 10), style, false);
}

void UiPainter::paintFrameStats(ImDrawList& list, const CanvasFit& fit, double fps, double milliseconds,
                                double worstMilliseconds, const std::string& extra) const {
    char text[160];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms (worst %.1f)", fps, milliseconds, worstMilliseconds);
    const ImVec2 at = toWindow(fit, {8, 8});
    ImFont* font = m_fonts.pick(16.0f);
    if (!font) return;
    const float size = 16.0f;
    const std::string all = extra.empty() ? std::string(text) : std::string(text) + "\n" + extra;
    const ImVec2 measured = font->CalcTextSizeA(size, FLT_MAX, 0.0f, all.c_str());
    list.AddRectFilled(at, ImVec2(at.x + measured.x + 12, at.y + measured.y + 8), IM_COL32(0, 0, 0, 170),
                       4.0f);
    list.AddText(font, size, ImVec2(at.x + 6, at.y + 4), IM_COL32(180, 255, 180, 255), all.c_str());
}

}  // namespace rl::app
