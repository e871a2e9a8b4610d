/*
 * Ends or hands over a handler's attachment through a weak reference, so a token never keeps its
 * list alive.
 */
#include "platform/ads/connection.h"

#include <utility>

namespace rl::ads {

Connection::Connection(std::weak_ptr<detail::HandlerRegistry> registry, std::uint64_t id)
    : m_registry(std::move(registry)), m_id(id) {}

Connection::Connection(Connection&& other) noexcept
    : m_registry(std::move(other.m_registry)), m_id(std::exchange(other.m_id, 0)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // Detaches the handler held so far; overwriting its id first would leave it attached with
        // no token to remove it.
        disconnect();
        m_registry = std::move(other.m_registry);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

Connection::~Connection() { disconnect(); }

void Connection::disconnect() {
    if (auto registry = m_registry.lock()) registry->detach(m_id);
    // With the registry dropped, a repeated call has nothing to lock.
    m_registry.reset();
    m_id = 0;
}

bool Connection::connected() const {
    auto registry = m_registry.lock();
    return registry && registry->attached(m_id);
}

}  // namespace rl::ads
