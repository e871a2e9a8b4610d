#pragma once
// The handlers of one ad event, called in the order they were attached.

#include "platform/ads/connection.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace rl::ads {

template <typename... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    HandlerList() : m_state(std::make_shared<State>()) {}
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    // Attaches a handler until the returned token is destroyed or disconnected.
    // Throws std::invalid_argument for an empty handler: it would fail only when the event comes.
    [[nodiscard]] Connection add(Handler handler) {
        if (!handler) throw std::invalid_argument("ad event handler is empty");
        const std::uint64_t id = m_state->nextId++;
        m_state->entries.emplace_back(id, std::move(handler));
        return Connection(m_state, id);
    }

    // Calls the handlers attached now. One detached by an earlier handler of the same call is
    // skipped (its owner may be gone); one attached during the call waits for the next event.
    void invoke(Args... args) const {
        const std::shared_ptr<State> state = m_state;  // survives a handler that destroys our owner
        const auto snapshot = state->entries;
        for (const auto& [id, handler] : snapshot)
            if (state->attached(id)) handler(args...);
    }

    // Handlers attached now; typically 0 or 1.
    std::size_t size() const { return m_state->entries.size(); }

private:
    struct State final : detail::HandlerRegistry {
        std::vector<std::pair<std::uint64_t, Handler>> entries;
        std::uint64_t nextId = 1;

        void detach(std::uint64_t id) override {
            std::erase_if(entries, [id](const auto& entry) { return entry.first == id; });
        }
        bool attached(std::uint64_t id) const override {
            return std::any_of(entries.begin(), entries.end(),
                               [id](const auto& entry) { return entry.first == id; });
        }
    };

    std::shared_ptr<State> m_state;
};

}  // namespace rl::ads
