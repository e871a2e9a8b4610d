/*
 * Turns a binding's comma-separated text into names and the names into words for the player, and
 * stores the next press as a new binding. bindingCaption and bindingProse both split with
 * bindingNames and translate with bindingDisplayName, differing only in how they join the result.
 * BindingCapture holds one settings key at a time: listen sets it, capture writes the pressed name
 * under it through Settings, and the revision count tells readers to fetch the bindings again.
 */
#include "platform/services/key_bindings.h"

#include "platform/services/settings.h"

namespace rl::services {

const std::vector<BindingAction>& bindingActions() {
    static const std::vector<BindingAction> actions = {
        {"gas", "Gas", "keyGas", "padGas"},
        {"brake", "Brake / reverse", "keyBrake", "padBrake"},
        {"left", "Steer left", "keyLeft", "padLeft"},
        {"right", "Steer right", "keyRight", "padRight"},
        {"handbrake", "Handbrake", "keyHandbrake", "padHandbrake"},
        {"boost", "Boost", "keyBoost", "padBoost"},
    };
    return actions;
}

std::vector<std::string> bindingNames(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The test is <= so that the last piece is handled like the others: after it, start is size +
    // 1 and the loop ends. "Up,,W" has 5 characters and gives pieces at 0, 3 and 4; the empty one
    // at 3 is dropped.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view name = text.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

std::string bindingDisplayName(const std::string& name) {
    static const std::pair<const char*, const char*> pad[] = {{"righttrigger", "RT"},
                                                              {"lefttrigger", "LT"},
                                                              {"rightshoulder", "RB"},
                                                              {"leftshoulder", "LB"},
                                                              {"dpup", "D-pad up"},
                                                              {"dpdown", "D-pad down"},
                                                              {"dpleft", "D-pad left"},
                                                              {"dpright", "D-pad right"},
                                                              {"leftstick", "L3"},
                                                              {"rightstick", "R3"},
                                                              {"a", "A"},
                                                              {"b", "B"},
                                                              {"x", "X"},
                                                              {"y", "Y"},
                                                              {"back", "Back"},
                                                              {"start", "Start"},
                                                              {"guide", "Guide"}};
    // The match is exact and case-sensitive: the gamepad's "a" becomes "A", while a key already
    // named "A" falls through unchanged.
    for (const auto& [from, to] : pad)
        if (name == from) return to;
    // The trailing space in the prefix keeps the arrow key "Left" out of this rule; "Right Ctrl"
    // becomes "R" + "-" + "Ctrl".
    for (const char* side : {"Left ", "Right "}) {
        const std::string prefix(side);
        if (name.size() > prefix.size() && name.rfind(prefix, 0) == 0)
            return prefix.substr(0, 1) + "-" + name.substr(prefix.size());
    }
    return name;
}

std::string bindingCaption(std::string_view text) {
    std::string out;
    for (const std::string& name : bindingNames(text))
        out += (out.empty() ? "" : " / ") + bindingDisplayName(name);
    return out.empty() ? "(none)" : out;
}

std::string bindingProse(std::string_view text) {
    const std::vector<std::string> names = bindingNames(text);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string word = bindingDisplayName(names[i]);
        // In a sentence "Up" alone reads as a direction, not a key.
        if (word == "Up" || word == "Down" || word == "Left" || word == "Right") word += " arrow";
        // Only the last name gets " or ": with three names, i = 1 adds ", " and i = 2 adds " or ";
        // with two, i = 1 is already the last.
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += word;
    }
    return out;
}

bool BindingCapture::wantsKey() const { return m_listening.rfind("key", 0) == 0; }

bool BindingCapture::wantsPad() const { return m_listening.rfind("pad", 0) == 0; }

void BindingCapture::capture(Settings& settings, const std::string& name) {
    // A name with a comma would be read back by bindingNames as two names. These early returns
    // leave m_listening set, so the wait goes on.
    if (m_listening.empty() || name.empty() || name.find(',') != std::string::npos) return;
    // If Settings refuses the name, nothing is saved and the revision stays, but the wait still
    // ends below.
    if (settings.set(m_listening, name)) {
        settings.save();
        ++m_revision;
    }
    m_listening.clear();
}

// Resets both devices' keys in memory first and then saves once. A pending wait is dropped, and
// the revision grows even when the bindings were at their defaults already.
void BindingCapture::resetAll(Settings& settings) {
    for (const BindingAction& a : bindingActions()) {
        settings.reset(a.keyboardKey);
        settings.reset(a.padKey);
    }
    settings.save();
    m_listening.clear();
    ++m_revision;
}

}  // namespace rl::services
