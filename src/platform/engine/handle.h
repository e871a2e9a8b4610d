#pragma once
// A weak reference to a scene object or component, by value. It reads empty (null) once the
// object is destroyed, so statics such as `GameManager.instance` never dangle.

#include "platform/engine/object.h"

#include <type_traits>

namespace rl {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) { reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    void reset(T* object = nullptr) {
        if (object) {
            const Object* base = object;
            m_slot = base->slot();
            m_generation = base->generation();
        } else {
            m_slot = 0;
            m_generation = 0;
        }
    }

    T* get() const {
        Object* object = ObjectRegistry::lookup(m_slot, m_generation);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    // True if the handle was never set (as opposed to set and then destroyed).
    bool unset() const { return m_slot == 0; }

private:
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

}  // namespace rl
