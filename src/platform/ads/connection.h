#pragma once
// The token a handler list returns for an attached handler. Destroying it (or calling disconnect)
// detaches the handler, so an owner that keeps its tokens as members can never be called back
// after it is gone. A token may outlive its list: it then does nothing.

#include <cstdint>
#include <memory>

namespace rl::ads {

namespace detail {
// The side of a handler list that a token talks to.
class HandlerRegistry {
public:
    virtual ~HandlerRegistry() = default;
    virtual void detach(std::uint64_t id) = 0;
    virtual bool attached(std::uint64_t id) const = 0;
};
}  // namespace detail

class Connection {
public:
    // An empty token, attached to nothing.
    Connection() = default;
    Connection(std::weak_ptr<detail::HandlerRegistry> registry, std::uint64_t id);
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Detaches the handler; safe to repeat, and after the list is gone.
    void disconnect();
    // True while the handler is attached to a list that still exists.
    bool connected() const;

private:
    std::weak_ptr<detail::HandlerRegistry> m_registry;
    std::uint64_t m_id = 0;
};

}  // namespace rl::ads
