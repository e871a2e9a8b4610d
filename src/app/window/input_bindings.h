#pragma once
// The keys and gamepad buttons that drive, as the settings file binds them (key_bindings.h): which
// driving actions a key or button name presses. Names compare without regard to case.

#include "app/window/drive_intent.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rl::services {
class Settings;
}

namespace rl::app {

// One bit per action, in the order of services::bindingActions().
enum BindingBit : unsigned {
    kBindGas = 1,
    kBindBrake = 2,
    kBindLeft = 4,
    kBindRight = 8,
    kBindHandbrake = 16,
    kBindBoost = 32
};

class InputBindings {
public:
    // The defaults of the settings file.
    InputBindings();
    void load(const services::Settings& settings);

    unsigned actionsOfKey(std::string_view keyName) const;
    unsigned actionsOfPad(std::string_view padName) const;
    // The gamepad names bound to action K (0 gas .. 5 boost).
    const std::vector<std::string>& padNames(int action) const {
        return m_pads[static_cast<std::size_t>(action)];
    }

private:
    std::array<std::vector<std::string>, 6> m_keys, m_pads;
};

// The keys held, as the driving controls read them.
DriveKeys driveKeysFor(unsigned heldActions);

}  // namespace rl::app
