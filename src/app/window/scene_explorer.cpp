/*
 * Draws a debug window over the running game that shows the scene tree, the clock and the
 * preference store. draw is called inside an ImGui frame and hands the open tab to one of three
 * drawers, which fetch their rows from the engine afresh, so no object pointer outlives the frame.
 * What carries over is whether the window is shown and the path of the chosen object.
 */
#include "app/window/scene_explorer.h"

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/explorer_rows.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflect.h"

#include <imgui.h>

#include <string>
#include <vector>

namespace rl::app {
namespace {

// A path of names from the root: how the chosen object is found again next frame.
std::string pathOf(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace

bool SceneExplorer::available() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void SceneExplorer::draw(Engine& engine) {
    if (!m_shown) return;
    ImGui::SetNextWindowSize(ImVec2(520.0f, 560.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(16.0f, 16.0f), ImGuiCond_FirstUseEver);
    // Begin returns false for a collapsed window, yet End must still pair with it. The close
    // button clears m_shown through the pointer.
    if (!ImGui::Begin("SceneExplorer (F9)", &m_shown)) {
        ImGui::End();
        return;
    }
    if (ImGui::BeginTabBar("explorer")) {
        if (ImGui::BeginTabItem("Scene")) {
            drawScene(engine);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Time")) {
            drawTime(engine);
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Store")) {
            drawStore(engine);
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

void SceneExplorer::drawScene(Engine& engine) {
    const std::vector<ObjectRow> rows = sceneRows(engine);
    GameObject* chosen = nullptr;
    ImGui::BeginChild("tree", ImVec2(0.0f, 240.0f), true);
    for (const ObjectRow& row : rows) {
        const std::string path = pathOf(*row.object);
        // Found by path before the click below is handled, so a newly clicked row shows its
        // components from the next frame. An object that is gone matches no row and chosen stays
        // null.
        if (path == m_selected) chosen = row.object;
        // The extra pixel keeps the width above zero, since ImGui takes 0 as its default indent:
        // depth 0 moves 1 pixel, depth 3 moves 37. Unindent must be given the same width.
        ImGui::Indent(static_cast<float>(row.depth) * 12.0f + 1.0f);
        if (!row.active) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1.0f));
        const bool tagged = !row.tag.empty() && row.tag != "Untagged";
        // What follows ## is not drawn but goes into the widget's id, so equal names under
        // different parents stay apart.
        std::string label = row.name + (tagged ? "  [" + row.tag + "]" : "") + "##" + path;
        if (ImGui::Selectable(label.c_str(), path == m_selected)) m_selected = path;
        if (!row.active) ImGui::PopStyleColor();
        ImGui::Unindent(static_cast<float>(row.depth) * 12.0f + 1.0f);
    }
    ImGui::EndChild();
    if (!chosen) {
        ImGui::TextDisabled("%zu objects; choose one to see its components", rows.size());
        return;
    }
    ImGui::Text("%s%s", m_selected.c_str(), chosen->activeInHierarchy() ? "" : "  (inactive)");
    const Vec3 p = chosen->position();
    ImGui::Text("position (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    ImGui::BeginChild("fields", ImVec2(0.0f, 0.0f), true);
    for (const auto& component : chosen->components()) {
        if (!ImGui::CollapsingHeader(component->type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            continue;
        for (const FieldRow& field : fieldRows(*component)) {
            // The owner is named just for fields that come from another type than the component's
            // own.
            ImGui::TextDisabled("%s", field.owner == component->type().name ? "" : field.owner.c_str());
            ImGui::SameLine(110.0f);
            ImGui::TextUnformatted(field.name.c_str());
            ImGui::SameLine(280.0f);
            ImGui::TextUnformatted(field.value.c_str());
        }
    }
    ImGui::EndChild();
}

void SceneExplorer::drawTime(Engine& engine) {
    const FrameTime& t = engine.time();
    ImGui::Text("time %.3f s (real %.3f s), frame %lld", t.time, t.unscaledTime,
                static_cast<long long>(t.frameCount));
    ImGui::Text("time scale %.5f", static_cast<double>(engine.timeScale()));
    ImGui::Separator();
    const std::vector<PendingWork> work = engine.scheduler().pending();
    ImGui::Text("%zu waiting", work.size());
    for (const PendingWork& w : work) {
        // dueAt is measured on the clock the work waits on, so the same clock has to be
        // subtracted.
        const double now = w.unscaled ? t.unscaledTime : t.time;
        ImGui::Text("%-9s %-24s %-28s in %.2f s%s", w.sequence ? "sequence" : "call", w.owner.c_str(),
                    w.name.c_str(), w.dueAt - now, w.unscaled ? " (real)" : "");
    }
}

void SceneExplorer::drawStore(Engine& engine) {
    for (const StoreRow& row : storeRows(engine.prefs())) {
        ImGui::TextUnformatted(row.key.c_str());
        ImGui::SameLine(240.0f);
        ImGui::TextUnformatted(row.value.c_str());
    }
}

}  // namespace rl::app
