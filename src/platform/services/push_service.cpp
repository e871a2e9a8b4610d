/*
 * Records what initialize and setInFocusDisplaying are given, and passes an injected notification
 * to the opened handler through the event queue. The fields live in a shared State that the posted
 * closure reaches through a weak pointer, so a waiting event does not keep them alive.
 */
#include "platform/services/push_service.h"

#include <utility>

#include "platform/engine/base/log.h"

namespace rl::services {

struct PushService::State {
    int initialized = 0;
    std::string appId;
    InFocusDisplay display = InFocusDisplay::InAppAlert;
    OpenedHandler opened;
};

std::string NotificationOpenResult::toString() const {
    return "id=\"" + notificationId + "\" title=\"" + title + "\" body=\"" + body + "\" action=\"" +
           actionId + "\"";
}

PushService::PushService(EventQueue& queue) : m_state(std::make_shared<State>()), m_queue(queue) {}

void PushService::initialize(const std::string& appId, OpenedHandler openedHandler) {
    ++m_state->initialized;
    m_state->appId = appId;
    m_state->opened = std::move(openedHandler);
    Log::info("Push: service initialised");
}

void PushService::setInFocusDisplaying(InFocusDisplay mode) { m_state->display = mode; }
int PushService::initializedCount() const { return m_state->initialized; }
const std::string& PushService::appId() const { return m_state->appId; }
InFocusDisplay PushService::inFocusDisplaying() const { return m_state->display; }

void PushService::injectOpened(NotificationOpenResult result) {
    m_queue.post([weak = std::weak_ptr<State>(m_state), result = std::move(result)] {
        const auto state = weak.lock();
        // Checked when the event runs, not when it is posted: a notification injected before
        // initialize still reaches a handler set in the meantime, and after two initialize calls
        // the later handler gets it.
        if (!state || state->initialized == 0 || !state->opened) return;
        // A copy: the handler may initialise the service again and replace itself.
        const OpenedHandler handler = state->opened;
        handler(result);
    });
}

}  // namespace rl::services
