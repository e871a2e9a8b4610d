#pragma once
// A failure inside one behaviour's hook is written to the log with its object's name, and the
// frame goes on with the next behaviour, as engines do: that hook's remaining work is abandoned.

#include "platform/engine/base/log.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

#include <exception>

namespace rl {

template <class F>
void guardHook(const Component& component, F&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        Log::exception(e.what(), component.gameObject().name());
    }
}

}  // namespace rl
