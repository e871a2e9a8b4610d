/*
 * Keeps one handler list for tokens and one for messages, and passes each injected event to the
 * matching list through the event queue. The lists live in a shared State that posted closures
 * hold only weakly, so a waiting event does not keep it alive.
 */
#include "platform/services/messaging.h"

#include <utility>
#include <vector>

#include "platform/engine/base/log.h"

namespace rl::services {

struct Messaging::State {
    // One counter serves both lists: a token handler may get 1 and the next message handler 2, so
    // an id passed to the wrong remove call finds nothing.
    HandlerId nextId = 1;
    std::vector<std::pair<HandlerId, TokenHandler>> tokenHandlers;
    std::vector<std::pair<HandlerId, MessageHandler>> messageHandlers;
};

namespace {

template <class List>
bool removeHandler(List& list, Messaging::HandlerId id) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->first == id) {
            // erase invalidates the iterator, so the loop must end here; ids are unique, so there
            // is no second match to look for.
            list.erase(it);
            return true;
        }
    }
    return false;
}

// Calls a copy of the list, so a handler may add or remove handlers; a handler removed by an
// earlier one in the same delivery is skipped.
template <class List, class Event>
void deliver(List& list, const Event& event) {
    // The copy also keeps a handler's captures alive while it removes itself. A handler added
    // during the delivery is not in the copy and waits for the next event.
    const List snapshot = list;
    for (const auto& [id, handler] : snapshot) {
        bool attached = false;
        for (const auto& entry : list) attached = attached || entry.first == id;
        if (attached && handler) handler(event);
    }
}

}  // namespace

Messaging::Messaging(EventQueue& queue) : m_state(std::make_shared<State>()), m_queue(queue) {}

Messaging::HandlerId Messaging::addTokenHandler(TokenHandler handler) {
    const HandlerId id = m_state->nextId++;
    m_state->tokenHandlers.emplace_back(id, std::move(handler));
    return id;
}

Messaging::HandlerId Messaging::addMessageHandler(MessageHandler handler) {
    const HandlerId id = m_state->nextId++;
    m_state->messageHandlers.emplace_back(id, std::move(handler));
    return id;
}

bool Messaging::removeTokenHandler(HandlerId id) { return removeHandler(m_state->tokenHandlers, id); }
bool Messaging::removeMessageHandler(HandlerId id) { return removeHandler(m_state->messageHandlers, id); }
std::size_t Messaging::tokenHandlerCount() const { return m_state->tokenHandlers.size(); }
std::size_t Messaging::messageHandlerCount() const { return m_state->messageHandlers.size(); }

void Messaging::injectToken(std::string token) {
    m_queue.post([weak = std::weak_ptr<State>(m_state), event = TokenEvent{std::move(token)}] {
        // The locked pointer holds State until the delivery is over, even if a handler destroys
        // the Messaging object.
        const auto state = weak.lock();
        if (!state) return;
        Log::info("Messaging: a registration token arrived");
        deliver(state->tokenHandlers, event);
    });
}

void Messaging::injectMessage(MessageEvent message) {
    m_queue.post([weak = std::weak_ptr<State>(m_state), event = std::move(message)] {
        if (const auto state = weak.lock()) deliver(state->messageHandlers, event);
    });
}

}  // namespace rl::services
