/*
 * Keeps delayed calls and coroutine sequences and wakes both from runDue. A sequence enters
 * through start and runs at once; a wait inside it goes through WaitAwaiter to suspend, which
 * writes the wake time into the sequence's record, and runDue later resumes the record's leaf, the
 * innermost coroutine. Nested coroutines share one record and move its leaf as they begin and end.
 * Cancelling and stopping set flags, and collect frees frames and records once nothing on the
 * stack uses them.
 */
#include "platform/engine/scheduler.h"

#include "platform/engine/behaviour.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hook_guard.h"

#include <algorithm>
#include <stdexcept>

namespace rl {
namespace {
// A wake time within this of now counts as reached (floating sums of frame deltas).
constexpr double kDueEpsilon = 1e-9;
}  // namespace

void WaitAwaiter::await_suspend(Task::Handle handle) const {
    SequenceRecord* record = handle.promise().record;
    record->leaf = handle;
    record->scheduler->suspend(*record, seconds, unscaled);
}

// Rethrows the current exception to sort it by type. Control then reaches the final suspend point,
// so a failed nested sequence still hands back to the one awaiting it, which continues as if the
// inner one had finished.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::exception(e.what(), record && record->owner ? record->owner->gameObject().name()
                                 : record                ? record->name
                                                         : "");
    } catch (...) {
        Log::exception("unknown failure", record ? record->name : "");
    }
}

// The inner coroutine needs the shared record before it runs, because its own waits reach the
// scheduler through it. Returning its handle starts it directly, without going back through
// Scheduler::resume.
std::coroutine_handle<> Task::NestedAwaiter::await_suspend(Task::Handle outer) noexcept {
    inner.promise().record = outer.promise().record;
    inner.promise().continuation = outer;
    outer.promise().record->leaf = inner;
    return inner;
}

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(Task::Handle h) noexcept {
    if (Handle next = h.promise().continuation) {
        h.promise().record->leaf = next;
        return next;
    }
    // This is the outermost coroutine. Control returns to Scheduler::resume, and the frame stays
    // at its final suspend point, where done() is true and collect can destroy it.
    return std::noop_coroutine();
}

Scheduler::~Scheduler() {
    for (auto& record : m_sequences)
        if (record->handle) record->handle.destroy();
}

void Scheduler::invoke(Behaviour& owner, std::string name, double delay) {
    // Checked now so that a bad name fails at the caller. The arity must be zero because runDue
    // passes no arguments.
    const OperationInfo* op = owner.type().findOperation(name);
    if (!op || op->arity != 0)
        throw std::invalid_argument(owner.type().name + " has no operation '" + name + "' to call later");
    m_calls.push_back(
        DelayedCall{Handle<Behaviour>(&owner), &owner, std::move(name), m_time.time + delay, m_nextOrder++});
}

// Only flags the calls, as runDue may be in the middle of the list; they are erased at the end of
// that step. Matching by address does not need the owner's handle to resolve.
void Scheduler::cancelInvoke(const Behaviour& owner, const std::string& name) {
    for (auto& call : m_calls)
        if (call.ownerAddress == &owner && (name.empty() || call.name == name)) call.cancelled = true;
}

bool Scheduler::isInvoking(const Behaviour& owner, const std::string& name) const {
    for (const auto& call : m_calls)
        if (!call.cancelled && call.ownerAddress == &owner && (name.empty() || call.name == name))
            return true;
    return false;
}

std::vector<PendingWork> Scheduler::pending() const {
    auto ownerName = [](const Handle<Behaviour>& owner) {
        const Behaviour* b = owner.get();
        return b ? b->gameObject().name() : std::string();
    };
    std::vector<PendingWork> out;
    for (const auto& call : m_calls)
        if (!call.cancelled) out.push_back({ownerName(call.owner), call.name, call.dueAt, false, false});
    for (const auto& record : m_sequences)
        if (record->handle && !record->stopped && !record->handle.done())
            out.push_back({ownerName(record->owner), record->name, record->wakeAt, record->unscaled, true});
    std::stable_sort(out.begin(), out.end(),
                     [](const PendingWork& a, const PendingWork& b) { return a.dueAt < b.dueAt; });
    return out;
}

void Scheduler::start(Behaviour& owner, std::string name, Task task) {
    auto record = std::make_unique<SequenceRecord>();
    record->handle = task.release();
    record->leaf = record->handle;
    record->owner = Handle<Behaviour>(&owner);
    record->name = std::move(name);
    record->scheduler = this;
    record->order = m_nextOrder++;
    record->handle.promise().record = record.get();
    record->base = m_time.time;
    // Taken before the move below empties the unique_ptr. The record is on the heap, so its
    // address, also kept in the promise, survives growth of the list.
    SequenceRecord& ref = *record;
    m_sequences.push_back(std::move(record));
    resume(ref);
}

void Scheduler::suspend(SequenceRecord& record, double seconds, bool unscaled) {
    const double now = unscaled ? m_time.unscaledTime : m_time.time;
    // Chained waits of the same clock continue from the last wake time; a switch of clock starts now.
    const double base = (record.unscaled == unscaled) ? record.base : now;
    record.unscaled = unscaled;
    // A negative wait counts as zero. Example: a sequence due at 1.5 but woken in a frame at 1.52
    // has base 1.5, so a further wait of 1.0 is due at 2.5, not 2.52.
    record.wakeAt = base + std::max(0.0, seconds);
    record.suspendedInFrame = m_time.frameCount;
}

void Scheduler::stop(const Behaviour& owner, const std::string& name) {
    for (auto& record : m_sequences)
        if (record->owner.get() == &owner && (name.empty() || record->name == name)) record->stopped = true;
    collect();
}

std::size_t Scheduler::runningCount(const Behaviour& owner, const std::string& name) const {
    std::size_t n = 0;
    for (const auto& record : m_sequences)
        if (!record->stopped && record->handle && record->owner.get() == &owner &&
            (name.empty() || record->name == name))
            ++n;
    return n;
}

void Scheduler::forget(const Behaviour& owner, bool sequences, bool calls) {
    if (calls)
        for (auto& call : m_calls)
            if (call.ownerAddress == &owner) call.cancelled = true;
    if (sequences) {
        // Sequences whose owner no longer resolves are swept up too, whoever that owner was.
        for (auto& record : m_sequences)
            if (record->owner.get() == &owner || record->owner.get() == nullptr) record->stopped = true;
        collect();
    }
}

bool Scheduler::due(double wakeAt, bool unscaled, std::int64_t madeInFrame) const {
    const double now = unscaled ? m_time.unscaledTime : m_time.time;
    // The frame test makes even a zero wait last until a later frame. The tolerance covers
    // rounding: ten steps of 0.1 add up to just under 1.0, yet a wait until 1.0 is met.
    return m_time.frameCount > madeInFrame && now >= wakeAt - kDueEpsilon;
}

// While on the running stack, a record is skipped by collect. It is popped first so that a
// sequence that just ended or stopped itself can be freed, which means the record may be gone on
// return.
void Scheduler::resume(SequenceRecord& record) {
    m_running.push_back(&record);
    record.leaf.resume();
    m_running.pop_back();
    collect();
}

// Destroys finished and stopped sequences, except those executing right now (a sequence that
// starts another is still on the stack); records are erased only outside any step that holds them.
void Scheduler::collect() {
    for (auto& record : m_sequences) {
        if (!record->handle) continue;
        if (std::find(m_running.begin(), m_running.end(), record.get()) != m_running.end()) continue;
        if (record->stopped || record->handle.done()) {
            record->handle.destroy();
            record->handle = {};
        }
    }
    if (m_running.empty() && !m_inRunDue)
        std::erase_if(m_sequences, [](const auto& r) { return !r->handle; });
}

void Scheduler::runDue() {
    struct Due {
        double at;
        std::uint64_t order;
        bool isCall;
        std::size_t index;
        SequenceRecord* record;
    };
    // Due work is gathered before any of it runs, so a call scheduled by an item of this step
    // waits for the next step even with zero delay.
    std::vector<Due> ready;
    for (std::size_t i = 0; i < m_calls.size(); ++i) {
        const auto& call = m_calls[i];
        if (!call.cancelled && m_time.time >= call.dueAt - kDueEpsilon)
            ready.push_back({call.dueAt, call.order, true, i, nullptr});
        (void)i;
    }
    for (auto& record : m_sequences)
        if (record->handle && !record->stopped &&
            due(record->wakeAt, record->unscaled, record->suspendedInFrame))
            ready.push_back({record->wakeAt, record->order, false, 0, record.get()});
    // Calls and sequences draw their order from one counter, so at equal times the one made first
    // runs first, whichever kind it is.
    std::sort(ready.begin(), ready.end(),
              [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });

    m_inRunDue = true;
    for (const auto& d : ready) {
        if (d.isCall) {
            // Found again by its order: an earlier item of this step may have cancelled it, and
            // calls scheduled meanwhile may have moved the list.
            auto it = std::find_if(m_calls.begin(), m_calls.end(),
                                   [&](const DelayedCall& c) { return c.order == d.order; });
            if (it == m_calls.end() || it->cancelled) continue;
            it->cancelled = true;  // consumed
            // Copied out because the operation may schedule further calls, and growing the list
            // would invalidate the iterator.
            Handle<Behaviour> owner = it->owner;
            std::string name = it->name;
            if (Behaviour* b = owner.get())
                if (const OperationInfo* op = b->type().findOperation(name))
                    guardHook(*b, [op, b] { op->call(static_cast<Component*>(b), {}); });
        } else {
            SequenceRecord* record = d.record;
            // It may have been stopped or destroyed by an earlier item of this step.
            auto alive = std::find_if(m_sequences.begin(), m_sequences.end(),
                                      [record](const auto& r) { return r.get() == record; });
            if (alive == m_sequences.end() || !record->handle || record->stopped) continue;
            if (!record->owner) {
                record->stopped = true;
                continue;
            }
            record->base = record->wakeAt;
            resume(*record);
        }
    }
    m_inRunDue = false;
    std::erase_if(m_calls, [](const DelayedCall& c) { return c.cancelled; });
    collect();
}

}  // namespace rl
