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

bool BindingCapture::wantsKey() const { return m_listening.rfind("key", 0) == 0; }

bool BindingCapture::wantsPad() const { return m_listening.rfind("pad", 0) == 0; }

void BindingCapture::capture(Settings& settings, const std::string& name) {
    if (m_listening.empty() || name.empty() || name.find(',') != std::string::npos) return;
    if (settings.set(m_listening, name)) {
        settings.save();
        ++m_revision;
    }
    m_listening.clear();
}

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
