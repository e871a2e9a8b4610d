#pragma once
// A Dear ImGui context for tests that draw into its draw lists without a window: the display at
// a size, the font atlas built (after `addFonts`, if given, has added ours) and a frame begun.

#include <imgui.h>

#include <functional>

namespace rl::app::testing {

class ImGuiFrame {
public:
    explicit ImGuiFrame(ImVec2 display, const std::function<void()>& addFonts = {}) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = display;
        io.IniFilename = nullptr;
        if (addFonts) addFonts();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
    }
    ~ImGuiFrame() {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    ImGuiFrame(const ImGuiFrame&) = delete;
    ImGuiFrame& operator=(const ImGuiFrame&) = delete;
};

}  // namespace rl::app::testing
