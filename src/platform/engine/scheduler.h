#pragma once
// Delayed calls of an operation by name and timed sequences, both owned by a behaviour and both
// woken in the frame's scheduler step on scaled (or, for unscaled waits, real) time.

#include "platform/engine/handle.h"
#include "platform/engine/task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rl {

class Behaviour;
struct FrameTime;

struct SequenceRecord {
    Task::Handle handle;  // the outermost coroutine (owns the nested ones)
    Task::Handle leaf;    // the innermost one, where the sequence is suspended
    Handle<Behaviour> owner;
    std::string name;
    double base = 0.0;    // time the current wait is measured from
    double wakeAt = 0.0;  // due time of the current wait
    bool unscaled = false;
    std::int64_t suspendedInFrame = 0;
    bool stopped = false;     // stopped while running: destroyed at the next safe point
    std::uint64_t order = 0;  // start order, to wake same-time sequences in a stable order
    Scheduler* scheduler = nullptr;
};

// One piece of waiting work, as the scene explorer lists it.
struct PendingWork {
    std::string owner;   // the owning object's name ("" once it is gone)
    std::string name;    // the operation or sequence
    double dueAt = 0.0;  // scaled seconds (real seconds when unscaled)
    bool unscaled = false;
    bool sequence = false;  // a timed sequence at a wait; else a delayed call
};

class Scheduler {
public:
    explicit Scheduler(const FrameTime& time) : m_time(time) {}
    ~Scheduler();

    // Delayed call of the owner's operation `name` after `delay` seconds of scaled time.
    void invoke(Behaviour& owner, std::string name, double delay);
    void cancelInvoke(const Behaviour& owner, const std::string& name);  // name empty: all
    bool isInvoking(const Behaviour& owner, const std::string& name) const;

    // Starts a sequence: it runs at once up to its first wait.
    void start(Behaviour& owner, std::string name, Task task);
    // Stops the owner's sequences of that name (empty: all). A sequence that stops itself
    // keeps running to its next wait, then is destroyed.
    void stop(const Behaviour& owner, const std::string& name);
    std::size_t runningCount(const Behaviour& owner, const std::string& name) const;

    // Drops everything an owner has (it is being destroyed or deactivated).
    void forget(const Behaviour& owner, bool sequences, bool calls);

    // The frame's scheduler step: runs every call and resumes every sequence that is due.
    void runDue();

    std::size_t pendingCalls() const { return m_calls.size(); }
    std::size_t liveSequences() const { return m_sequences.size(); }
    // Every delayed call not cancelled and every sequence at a wait, soonest first.
    std::vector<PendingWork> pending() const;

    // Called by the awaiter of a suspending sequence.
    void suspend(SequenceRecord& record, double seconds, bool unscaled);

private:
    struct DelayedCall {
        Handle<Behaviour> owner;
        const Behaviour* ownerAddress;
        std::string name;
        double dueAt;
        std::uint64_t order;
        bool cancelled = false;
    };
    bool due(double wakeAt, bool unscaled, std::int64_t madeInFrame) const;
    void resume(SequenceRecord& record);
    void collect();

    const FrameTime& m_time;
    std::vector<DelayedCall> m_calls;
    std::vector<std::unique_ptr<SequenceRecord>> m_sequences;
    std::vector<SequenceRecord*> m_running;  // sequences executing now, innermost last
    bool m_inRunDue = false;
    std::uint64_t m_nextOrder = 1;
};

}  // namespace rl
