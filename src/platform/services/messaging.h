#pragma once
// The cloud-messaging service: registration tokens and messages, delivered to handler lists on the
// main thread. Nothing arrives on the desktop; tests and tools inject events.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/base/event_queue.h"

namespace rl::services {

struct TokenEvent {
    std::string token;  // the registration token: a secret, never logged
};

struct MessageEvent {
    std::string from;                         // the sender field, e.g. "/topics/news"
    std::map<std::string, std::string> data;  // the message's key-value payload
};

class Messaging {
public:
    using HandlerId = std::uint64_t;  // 0 is never a valid id
    using TokenHandler = std::function<void(const TokenEvent&)>;
    using MessageHandler = std::function<void(const MessageEvent&)>;

    // The queue must outlive this object.
    explicit Messaging(EventQueue& queue);

    // Handlers stay attached until removed; one added twice is called twice, as with any event list.
    HandlerId addTokenHandler(TokenHandler handler);
    HandlerId addMessageHandler(MessageHandler handler);
    // False when id is not attached (already removed, or never was).
    bool removeTokenHandler(HandlerId id);
    bool removeMessageHandler(HandlerId id);
    // Attached handlers of each list.
    std::size_t tokenHandlerCount() const;
    std::size_t messageHandlerCount() const;

    // As if the service delivered: posted now, handed to the handlers attached at the event step.
    // Delivery after this object is gone is dropped. Logs only that a token arrived.
    void injectToken(std::string token);
    void injectMessage(MessageEvent message);

private:
    struct State;
    std::shared_ptr<State> m_state;
    EventQueue& m_queue;
};

}  // namespace rl::services
