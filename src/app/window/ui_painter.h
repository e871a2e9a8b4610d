#pragma once
// Draws the user interface with Dear ImGui's draw lists from the widget model: panels, pictures,
// sliders, buttons (picture, caption, greyed when not interactable, pushed in while held), text,
// the steering wheel and joystick; then the simulated ads over everything, each marked "Ad".

#include "app/window/canvas_fit.h"
#include "app/window/widget_list.h"

#include "platform/ads/ads_on_screen.h"

#include <imgui.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rl {
class Button;
}

namespace rl::app {

// The fonts, baked at a few sizes; text is drawn from the nearest size above what it needs.
class FontSet {
public:
    FontSet() = default;
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Adds the fonts to ImGui's atlas (before the renderer builds it). `pixelScale` is drawable
    // pixels per window point (2 on a high-density screen) so text stays sharp.
    void load(float pixelScale);
    // Bakes the atlas on a thread of its own (a few tens of milliseconds, which the window's first
    // frame need not wait for); nothing may touch the atlas until waitBuilt().
    void buildInBackground();
    void waitBuilt();
    ImFont* pick(float pointSize) const;
    // Where the text came from: a system font file, or ImGui's own.
    const std::string& source() const { return m_source; }

private:
    std::vector<std::pair<float, ImFont*>> m_fonts;  // size in points, font
    std::string m_source;
    std::thread m_builder;
};

// How text is set in a box of `width` x `height` points: at `size` or smaller (to half at most)
// until no word is cut and the lines fit the height; the lines as ranges of the text.
using TextLine = std::pair<const char*, const char*>;
struct TextLayout {
    ImFont* font = nullptr;
    float size = 0.0f;
    std::vector<TextLine> lines;
};
TextLayout layoutText(const FontSet& fonts, const std::string& text, float size, float width, float height);

// Text centred in a box, wrapped to its width.
void drawCentredText(ImDrawList& list, const FontSet& fonts, const std::string& text, float size, ImVec2 min,
                     ImVec2 max, ImU32 colour, bool shadow = true);

// Where a button's caption is drawn and at what size (window points), for the button drawn into
// [min, max]; none when its picture says it alone (a "<" on an arrow).
struct CaptionLayout {
    ImVec2 min, max;
    float size = 0.0f;
};
std::optional<CaptionLayout> captionLayout(const Button& button, ImVec2 min, ImVec2 max,
                                           const CanvasFit& fit);

class UiPainter {
public:
    explicit UiPainter(const FontSet& fonts) : m_fonts(fonts) {}

    void paintWidgets(ImDrawList& list, const std::vector<WidgetItem>& items, const CanvasFit& fit) const;
    void paintBanners(ImDrawList& list, const std::vector<ads::VisibleBanner>& banners,
                      const CanvasFit& fit) const;
    void paintFullScreenAd(ImDrawList& list, const ads::OnScreenAd& ad, const CanvasFit& fit) const;
    // Frames per second and frame time, top left.
    void paintFrameStats(ImDrawList& list, const CanvasFit& fit, double fps, double milliseconds,
                         double worstMilliseconds, const std::string& extra) const;

private:
    void paintItem(ImDrawList& list, const WidgetItem& item, const CanvasFit& fit) const;
    const FontSet& m_fonts;
};

}  // namespace rl::app
