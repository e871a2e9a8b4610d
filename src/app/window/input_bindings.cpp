/*
 * Turns key and gamepad button names into driving actions by searching the name lists bound to
 * each action. The constructor fills the lists from the default texts of the setting definitions
 * and load() replaces them from the settings, so lookups work before load() too. They return a
 * mask of BindingBit values, which driveKeysFor() spreads into separate flags.
 */
#include "app/window/input_bindings.h"

#include "platform/services/key_bindings.h"
#include "platform/services/setting_defs.h"
#include "platform/services/settings.h"

#include <algorithm>
#include <cctype>
#include <variant>

namespace rl::app {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    // The casts matter: std::tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A name bound to several actions sets a bit for each: listed under 0 and 4, it gives 1 | 16 = 17.
// An unbound name gives 0.
unsigned actionsOf(const std::array<std::vector<std::string>, 6>& table, std::string_view name) {
    unsigned bits = 0;
    for (std::size_t a = 0; a < table.size(); ++a)
        for (const std::string& n : table[a])
            if (sameName(n, name)) bits |= 1u << a;
    return bits;
}

std::string defaultText(std::string_view key) {
    const services::SettingDef* def = services::findSettingDef(key);
    // An unknown key, or a default that is not a string, gives an empty text.
    const auto* text = def ? std::get_if<std::string>(&def->defaultValue) : nullptr;
    return text ? *text : std::string();
}

}  // namespace

InputBindings::InputBindings() {
    const auto& actions = services::bindingActions();
    for (std::size_t a = 0; a < actions.size() && a < m_keys.size(); ++a) {
        m_keys[a] = services::bindingNames(defaultText(actions[a].keyboardKey));
        m_pads[a] = services::bindingNames(defaultText(actions[a].padKey));
    }
}

void InputBindings::load(const services::Settings& settings) {
    const auto& actions = services::bindingActions();
    for (std::size_t a = 0; a < actions.size() && a < m_keys.size(); ++a) {
        m_keys[a] = services::bindingNames(settings.getString(actions[a].keyboardKey));
        m_pads[a] = services::bindingNames(settings.getString(actions[a].padKey));
    }
}

unsigned InputBindings::actionsOfKey(std::string_view keyName) const { return actionsOf(m_keys, keyName); }

unsigned InputBindings::actionsOfPad(std::string_view padName) const { return actionsOf(m_pads, padName); }

DriveKeys driveKeysFor(unsigned held) {
    DriveKeys k;
    k.up = held & kBindGas;
    k.down = held & kBindBrake;
    k.left = held & kBindLeft;
    k.right = held & kBindRight;
    k.space = held & kBindHandbrake;
    k.shift = held & kBindBoost;
    return k;
}

}  // namespace rl::app
