#pragma once
// Timed sequences are C++20 coroutines returning Task: `co_await wait(1.5)` resumes the sequence
// in the first frame whose scaled game time reaches the wake time; `co_await waitUnscaled(s)` uses
// real time. The scheduler owns every Task it starts and destroys it when it ends or is stopped.

#include <coroutine>
#include <exception>
#include <utility>

namespace rl {

class Scheduler;
struct SequenceRecord;

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        SequenceRecord* record = nullptr;  // set by the scheduler (or the awaiting sequence) before it runs
        Handle continuation;               // the sequence awaiting this one, if it is nested

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // A nested sequence hands control back to the one that awaited it.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // A failure inside a sequence ends it (logged); the frame goes on.
        void unhandled_exception();
    };

    // `co_await otherTask()` runs a nested sequence to its end, waits included.
    struct NestedAwaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{m_handle}; }

    Task() = default;
    explicit Task(Handle h) : m_handle(h) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (m_handle) m_handle.destroy();
    }

    Handle release() { return std::exchange(m_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(m_handle); }

private:
    Handle m_handle;
};

// What a sequence waits on. Waits are measured from the time the sequence was last woken (its
// scheduled wake time), so chained waits do not drift by a frame each.
struct WaitAwaiter {
    double seconds;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) const;
    void await_resume() const noexcept {}
};

// Wait `seconds` of scaled game time (at least until the next frame).
inline WaitAwaiter wait(double seconds) { return WaitAwaiter{seconds, false}; }
// Wait `seconds` of real (unscaled) time, for rules that run while the game is frozen.
inline WaitAwaiter waitUnscaled(double seconds) { return WaitAwaiter{seconds, true}; }

}  // namespace rl
