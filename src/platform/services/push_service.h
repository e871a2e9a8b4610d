#pragma once
// The push-notification service. On the desktop no notification arrives; the service counts its
// initialisations and keeps the opened handler, and tests inject an opened notification.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/base/event_queue.h"

namespace rl::services {

// How a notification that arrives while the game is in front is shown.
enum class InFocusDisplay { None = 0, InAppAlert = 1, Notification = 2 };

struct NotificationOpenResult {
    std::string notificationId;  // the service's id of the notification
    std::string title;
    std::string body;
    std::string actionId;  // the button pressed, empty for the notification itself

    // One line for the log: id="..." title="..." body="..." action="...".
    std::string toString() const;
};

class PushService {
public:
    using OpenedHandler = std::function<void(const NotificationOpenResult&)>;

    // The queue must outlive this object.
    explicit PushService(EventQueue& queue);

    // Starts the service with its application id; replaces the opened handler. Every call counts,
    // a repeated one too (the start-up behaviour runs again with its scene).
    void initialize(const std::string& appId, OpenedHandler openedHandler);
    void setInFocusDisplaying(InFocusDisplay mode);

    // Initialisations this process (the scenario runner's push.initialized).
    int initializedCount() const;
    // The last id passed to initialize; empty before.
    const std::string& appId() const;
    InFocusDisplay inFocusDisplaying() const;

    // As if the player opened a notification: the handler runs at the next event step; nothing runs
    // if the service is not initialised or is gone by then.
    void injectOpened(NotificationOpenResult result);

private:
    struct State;
    std::shared_ptr<State> m_state;
    EventQueue& m_queue;
};

}  // namespace rl::services
