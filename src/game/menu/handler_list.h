#pragma once
// A static list of handlers that a behaviour adds itself to while enabled and removes itself from
// when disabled (the daily reward's onInitialize and onClaimPrize). Handlers are kept by owner so
// that removal needs no copy of the handler.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    // The owner is only compared, never used: typically the behaviour's address.
    void add(const void* owner, Handler handler) { m_entries.push_back({owner, std::move(handler)}); }
    // Every handler of that owner.
    void remove(const void* owner) {
        std::erase_if(m_entries, [owner](const Entry& e) { return e.owner == owner; });
    }
    // In the order added; over a copy, so a handler may add or remove handlers.
    void call(Args... args) const {
        const std::vector<Entry> entries = m_entries;
        for (const Entry& e : entries)
            if (e.handler) e.handler(args...);
    }
    std::size_t count() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    std::vector<Entry> m_entries;
};
